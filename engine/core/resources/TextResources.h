#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/XmlResourceCache.h"

namespace kol {

// The texts of one section in one language, by their text path
// ("Date/HoursAgo"), compared exactly.
using TextSection = std::map<std::string, std::string>;

// The texts of one language, read section by section on demand from the text
// tables "xml/text_<section>.xml". A table holds every language side by side:
// below its root, element names form the text path, and at the end of a path
// stands one element per language, named with the language id, and maybe an
// element "ALL" that serves every language.
//
// The resource loader keeps the object of its current language and drops it
// when the language changes. Sections are loaded once and never change, so
// lookups from several threads are safe.
class TextResources : public RefCounter {
public:
    TextResources(std::string languageId, RefCounterPtr<XmlResourceCache> cache);

    const std::string& GetLanguageId() const { return languageId_; }

    const TextSection& GetProjectSection() { return LoadSection("project"); }
    const TextSection& GetFrameworkSection() { return LoadSection("framework"); }
    // The section, loaded on first use; names that differ in letter case
    // share it. Throws "Text resource language is not selected." without a
    // language, and the resource-not-found error without the file.
    const TextSection& LoadSection(const std::string& name);

    // The text of the first key the section holds: the id with "_" and the
    // form factor's name, with "_mobile" (not on "PC"), with "_" and the
    // operating system's name, then the id itself. "?<id>?" when none is
    // there; the found flag tells which.
    std::string GetText(const std::string& section, const std::string& id, bool* found = nullptr);

private:
    const std::string languageId_;
    const RefCounterPtr<XmlResourceCache> cache_;
    // Guards the map; never held while a table loads.
    std::mutex lock_;
    std::map<std::string, std::unique_ptr<const TextSection>> sections_;
};

namespace impl {

// The texts of one language below a table's element (see TextResources).
// Within one element a child named like the language ends the level, so it
// wins over an "ALL" wherever that stands; an element with child elements is
// always a path level.
void CollectTexts(const XmlNode& element, const std::string& languageId, const std::string& prefix,
                  TextSection& out);

// The keys of a text lookup, in the order they are tried, for the form factor
// and operating-system suffixes of XML key variants ("_PC", "_Windows").
std::vector<std::string> MakeTextKeys(const std::string& id, const std::string& formFactorSuffix,
                                      const std::string& operatingSystemSuffix);

}  // namespace impl

}  // namespace kol
