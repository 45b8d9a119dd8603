#include "engine/core/app/PersistLocale.h"

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/LanguageId.h"

namespace kol {

namespace {

constexpr const char* kDataFileName = "framework";
constexpr const char* kLanguageKey = "Language";

}  // namespace

// Any Exception from opening or reading the player's file counts as no stored language. The out
// value is written only when the stored id is valid.
bool PersistLocale::ReadPlayerLanguage(const RefCounterPtr<Player>& player, std::string& language) {
    try {
        const PlayerDataFile file(player, kDataFileName);
        RefCounterPtr<XmlNode> element;
        if (!file.GetRoot()->FindChild(kLanguageKey, element)) {
            return false;
        }
        const std::string stored = element->GetText();
        if (!IsValidLanguageId(stored)) {
            GetDebugLog(LogSeverityWarning) << "Stored language id ignored: \"" << stored << "\"";
            return false;
        }
        language = stored;
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void PersistLocale::WritePlayerLanguage(const RefCounterPtr<Player>& player, const std::string& languageId) {
    try {
        const PlayerDataFile file(player, kDataFileName);
        file.GetRoot()->SetString(kLanguageKey, languageId);
        // The language is first set in the loaded root, and then the whole root is saved back to
        // the player's "framework" file.
        SavePlayerData(*player, *file.GetRoot(), kDataFileName);
    } catch (const Exception&) {
        // The exception has logged itself; the language stays unsaved.
    }
}

}  // namespace kol
