/*
 * Implements PersistLocale on a settings node found at a path given at construction, and on the
 * player manager's active player. Configured ids are checked with IsValidLanguageId; an invalid
 * one is warned about and dropped. If the standard language is invalid, "EN" is used instead.
 */
#include "engine/core/app/PersistLocaleImpl.h"

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/LanguageId.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

namespace {

constexpr const char* kFallbackLanguage = "EN";

bool IsUsableLanguageId(const std::string& id) {
    if (IsValidLanguageId(id)) {
        return true;
    }
    GetDebugLog(LogSeverityWarning) << "Configured language id ignored: \"" << id << "\"";
    return false;
}

}  // namespace

void PersistLocaleImpl::ReadLanguageConfiguration(std::vector<std::string>& availableLanguages,
                                                  std::string& standardLanguage, bool& perPlayer) {
    try {
        const RefCounterPtr<SettingsNode> node =
            ResourceLoader::GetInstance()->GetSettingsStore()->GetNodeRequired(settingsPath_);
        perPlayer = node->GetBool("Active{ff}", true);
        standardLanguage = node->GetString("StandardLanguage", kFallbackLanguage);
        if (!IsUsableLanguageId(standardLanguage)) {
            standardLanguage = kFallbackLanguage;
        }
        availableLanguages.clear();
        for (const std::string& id : SplitString(node->GetString("Languages"), ',')) {
            if (IsUsableLanguageId(id)) {
                availableLanguages.push_back(id);
            }
        }
    } catch (const Exception&) {
        // A standard language is always set, even when the node could not be read.
        standardLanguage = kFallbackLanguage;
    }
}

bool PersistLocaleImpl::RestorePlayerLanguage(std::string& language) {
    return ReadPlayerLanguage(PlayerManager::GetInstance()->GetActivePlayer(), language);
}

void PersistLocaleImpl::ReadLanguageTextFlags(const std::string& languageId, LanguageTextFlags& flags) {
    RefCounterPtr<SettingsNode> node;
    RefCounterPtr<SettingsNode> settings;
    // A missing node or a missing "Settings/<id>" child gives the default flags instead of
    // failing.
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(settingsPath_, node) ||
        !node->GetChild("Settings/" + languageId, true, settings)) {
        flags = LanguageTextFlags{};
        return;
    }
    // Each key read falls back separately, so a language that sets only "OnlyCapitals" still reads
    // left to right.
    flags.onlyCapitals = settings->GetBool("OnlyCapitals", false);
    flags.leftToRight = settings->GetBool("LeftToRight", true);
}

}  // namespace kol
