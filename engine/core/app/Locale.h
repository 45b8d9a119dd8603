#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/PersistLocale.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"

namespace kol {

// The languages the game offers, the current one, and how each is shown. The
// current language drives the resource loader's language, which selects the
// text tables and language-dependent resources.
//
// A temporary change (a language previewed on the language screen) changes
// only the resource loader's language; the current language changes only with
// a final one. Listeners are told of both, the early listeners first. Main
// thread only.
class Locale : public FrameworkSingleton {
public:
    static Locale* GetInstance() { return GetFrameworkSingleton<Locale>(); }

    const std::string& GetCurrentLanguage() const { return currentLanguage_; }
    const std::string& GetStandardLanguage() const { return standardLanguage_; }
    const std::vector<std::string>& GetAvailableLanguages() const { return availableLanguages_; }
    // Whether the language is restored from the active player and reported to
    // the system.
    bool IsPerPlayer() const { return perPlayer_; }
    // Whether the current language came from a stored, system or final choice.
    bool HasLanguage() const { return hasLanguage_; }

    EventSourceT<LocaleEventSink>& GetListeners() { return listeners_; }
    // Told before the other listeners, so that what depends on the language
    // is dropped before anyone loads it again.
    EventSourceT<LocaleEventSink>& GetEarlyListeners() { return earlyListeners_; }

    // Chooses the language at start-up: the active player's, else the
    // system's, else the standard language; one that is not available gives
    // way to the standard language (when available or nothing is) or the first
    // available one. Tells no listener.
    void Initialize(PersistLocale& persistence);

    // An available id, else the current language, else the first available
    // one, else the id itself, becomes the resource loader's language. A
    // temporary change tells the listeners; a final one ends like
    // FinishTemporaryChange(false).
    void SetLanguage(const std::string& id, bool temporary);
    // Previews the language the step away from the resource loader's one in
    // the available list, wrapping around at both ends.
    void SelectRelativeLanguage(int32_t step);
    // Revert gives the resource loader the current language back; keep makes
    // the resource loader's language the current one (nothing happens when it
    // already is).
    void FinishTemporaryChange(bool revert);

    // Only capitals false and left to right true for an id without settings.
    LanguageTextFlags GetLanguageTextFlags(const std::string& languageId) const;
    // The text with every "{lng}" replaced by the id, or by the current
    // language for an empty id.
    std::string ExpandLanguageWildcard(const std::string& text, const std::string& languageId) const;

    // The conversions between language ids and the system's language codes:
    // "BR" is "PTB", "JP" is "JP", "SE" is "SV"; another code gives its first
    // two letters in upper case, another id itself.
    static std::string FromSystemLanguage(const std::string& code);
    static std::string ToSystemLanguage(const std::string& languageId);

private:
    void NotifyLanguageChanged(bool temporary);
    bool IsAvailable(const std::string& id) const;

    std::string currentLanguage_;
    std::string standardLanguage_;
    std::vector<std::string> availableLanguages_;
    bool perPlayer_ = false;
    bool hasLanguage_ = false;
    EventSourceT<LocaleEventSink> listeners_;
    EventSourceT<LocaleEventSink> earlyListeners_;
    std::map<std::string, LanguageTextFlags> textFlags_;
};

}  // namespace kol
