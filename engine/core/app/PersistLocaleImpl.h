#pragma once

#include <string>
#include <vector>

#include "engine/core/app/PersistLocale.h"

namespace kol {

// The locale's configuration from a settings node ("framework/Locale"):
// "Languages" (comma-separated ids), "StandardLanguage" (default "EN"),
// "Active{ff}" (whether the language belongs to the player, default true) and
// "Settings/<id>" with "OnlyCapitals" and "LeftToRight"; the language of the
// player manager's active player.
class PersistLocaleImpl : public PersistLocale {
public:
    explicit PersistLocaleImpl(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {}

    // Without the node only the standard language is set, to "EN". Ids that
    // are no valid language ids (IsValidLanguageId) are left out of the list
    // and give "EN" as the standard language.
    void ReadLanguageConfiguration(std::vector<std::string>& availableLanguages,
                                   std::string& standardLanguage, bool& perPlayer) override;
    bool RestorePlayerLanguage(std::string& language) override;
    void ReadLanguageTextFlags(const std::string& languageId, LanguageTextFlags& flags) override;

private:
    const std::string settingsPath_;
};

}  // namespace kol
