#pragma once

#include <string>
#include <vector>

#include "engine/core/app/Player.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

// How a language is shown: in capitals only, and in which direction.
struct LanguageTextFlags {
    bool onlyCapitals = false;
    bool leftToRight = true;
};

// Where the locale reads its configuration and the players' languages from.
// A player's language is the element "Language" below the root of the
// player's "framework" data file.
class PersistLocale {
public:
    virtual ~PersistLocale() = default;

    virtual void ReadLanguageConfiguration(std::vector<std::string>& availableLanguages,
                                           std::string& standardLanguage, bool& perPlayer) = 0;
    // The active player's language; false when none is stored.
    virtual bool RestorePlayerLanguage(std::string& language) = 0;
    virtual void ReadLanguageTextFlags(const std::string& languageId, LanguageTextFlags& flags) = 0;

    // False when the file cannot be read or holds no valid language id.
    static bool ReadPlayerLanguage(const RefCounterPtr<Player>& player, std::string& language);
    // Stores the id in the player's file; a failure is logged and otherwise
    // ignored.
    static void WritePlayerLanguage(const RefCounterPtr<Player>& player, const std::string& languageId);
};

}  // namespace kol
