/*
 * Loads per-language text tables on demand and answers text lookups. LoadSection reads
 * "xml/text_<name>.xml" through the XML cache without storing the document there. CollectTexts
 * flattens the document into a path-to-text map for the language, which is kept under the
 * lower-cased name in a map whose mutex is released while loading. GetText tries the keys from
 * MakeTextKeys in order against that map.
 */
#include "engine/core/resources/TextResources.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLocator.h"

namespace kol {

namespace {

constexpr const char* kAllLanguages = "ALL";

bool HasChildElements(const XmlNode& element) {
    return element.GetFirstChildElement() != nullptr;
}

std::string MakeMissingText(const std::string& id) {
    return "?" + id + "?";
}

}  // namespace

TextResources::TextResources(std::string languageId, RefCounterPtr<XmlResourceCache> cache)
    : languageId_(std::move(languageId)), cache_(std::move(cache)) {}

const TextSection& TextResources::LoadSection(const std::string& name) {
    // The key is lower-cased, but the file name below uses the name as given.
    const std::string key = ToLowerUtf8(name);
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto loaded = sections_.find(key);
        if (loaded != sections_.end()) {
            return *loaded->second;
        }
    }
    if (languageId_.empty()) {
        ThrowException("Text resource language is not selected.");
    }
    const RefCounterPtr<XmlNode> root =
        cache_->LoadDocument(ResourceLocator("xml/text_" + name + ".xml"), false);
    auto section = std::make_unique<TextSection>();
    impl::CollectTexts(*root, languageId_, "", *section);
    // Two threads that read the same table both get the section kept first.
    std::lock_guard<std::mutex> lock(lock_);
    return *sections_.emplace(key, std::move(section)).first->second;
}

std::string TextResources::GetText(const std::string& section, const std::string& id, bool* found) {
    const TextSection& texts = LoadSection(section);
    const KeyVariantSuffixes& suffixes = GetKeyVariantSuffixes();
    for (const std::string& key :
         impl::MakeTextKeys(id, suffixes.GetFormFactorSuffix(), suffixes.GetOperatingSystemSuffix())) {
        const auto text = texts.find(key);
        if (text != texts.end()) {
            if (found != nullptr) {
                *found = true;
            }
            return text->second;
        }
    }
    if (found != nullptr) {
        *found = false;
    }
    // The placeholder makes a missing text visible, as in "?Date/Today?".
    return MakeMissingText(id);
}

namespace impl {

void CollectTexts(const XmlNode& element, const std::string& languageId, const std::string& prefix,
                  TextSection& out) {
    for (RefCounterPtr<XmlNode> child = element.GetFirstChildElement(); child != nullptr;
         child = child->GetNextSiblingElement()) {
        const std::string& name = child->GetName();
        if (!HasChildElements(*child)) {
            // The return ends this whole level. For <Title><ALL>a</ALL><en>b</en></Title> and
            // "en", "Title" becomes "a" and is then overwritten by "b". With <en> first, the <ALL>
            // is never read.
            if (name == languageId) {
                out[prefix] = child->GetText();
                return;
            }
            if (name == kAllLanguages) {
                out[prefix] = child->GetText();
                continue;
            }
        }
        // A childless element with any other name recurses and adds nothing. Prefixes join with
        // "/": "Date" then "HoursAgo" gives "Date/HoursAgo".
        CollectTexts(*child, languageId, prefix.empty() ? name : prefix + "/" + name, out);
    }
}

std::vector<std::string> MakeTextKeys(const std::string& id, const std::string& formFactorSuffix,
                                      const std::string& operatingSystemSuffix) {
    std::vector<std::string> keys = {id + formFactorSuffix};
    // "_mobile" is tried only when the form factor suffix differs from that of form factor 0. For
    // "Title", "_PC" and "_Windows", the keys are "Title_PC", "Title_Windows" and "Title".
    if (formFactorSuffix != PlatformSingleton::GetFormFactorSuffix(0)) {
        keys.push_back(id + "_mobile");
    }
    keys.push_back(id + operatingSystemSuffix);
    keys.push_back(id);
    return keys;
}

}  // namespace impl

}  // namespace kol
