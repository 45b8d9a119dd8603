/*
 * Keeps the available, standard and current languages and passes the chosen one to the resource
 * loader. Initialize runs once with a PersistLocale and picks the start language without notifying
 * anyone. SetLanguage, SelectRelativeLanguage and FinishTemporaryChange then change the loader's
 * language as a preview, or commit it as the current language. NotifyLanguageChanged tells the
 * early listeners first and then the other listeners. Language ids and system codes are converted
 * through one small table, read in both directions.
 */
#include "engine/core/app/Locale.h"

#include <algorithm>
#include <array>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

namespace {

struct SystemLanguageCode {
    const char* languageId;
    const char* systemCode;
};

constexpr std::array<SystemLanguageCode, 3> kSystemLanguageCodes = {{
    {"BR", "PTB"},
    {"JP", "JP"},
    {"SE", "SV"},
}};

ResourceLoader& Loader() {
    return *ResourceLoader::GetInstance();
}

}  // namespace

void Locale::Initialize(PersistLocale& persistence) {
    // Text flags are stored only for the available ids; any other id later gets the defaults from
    // GetLanguageTextFlags.
    persistence.ReadLanguageConfiguration(availableLanguages_, standardLanguage_, perPlayer_);
    for (const std::string& id : availableLanguages_) {
        LanguageTextFlags flags;
        persistence.ReadLanguageTextFlags(id, flags);
        textFlags_[id] = flags;
    }
    if (perPlayer_) {
        hasLanguage_ = persistence.RestorePlayerLanguage(currentLanguage_);
    }
    if (!hasLanguage_) {
        currentLanguage_ = FromSystemLanguage(SystemInfo::GetInstance()->GetSystemLanguage());
        // hasLanguage_ is true for any non-empty system code, even one that is not available; the
        // availability check below may still replace the language.
        hasLanguage_ = !currentLanguage_.empty();
        if (currentLanguage_.empty()) {
            currentLanguage_ = standardLanguage_;
        }
    }
    if (!IsAvailable(currentLanguage_)) {
        // For example, with EN and DE available and FR as the standard language, an unavailable
        // current language becomes EN, the first available id.
        currentLanguage_ = IsAvailable(standardLanguage_) || availableLanguages_.empty()
                               ? standardLanguage_
                               : availableLanguages_.front();
    }
    Loader().SetLanguageId(currentLanguage_);
    if (perPlayer_) {
        SystemInfo::GetInstance()->SetSystemLanguage(ToSystemLanguage(currentLanguage_));
    }
}

void Locale::SetLanguage(const std::string& id, bool temporary) {
    std::string chosen = id;
    if (!IsAvailable(id)) {
        // An unavailable id falls back to the current language, then to the first available one;
        // if both are empty the id is used as given.
        if (!currentLanguage_.empty()) {
            chosen = currentLanguage_;
        } else if (!availableLanguages_.empty()) {
            chosen = availableLanguages_.front();
        }
    }
    Loader().SetLanguageId(chosen);
    if (temporary) {
        NotifyLanguageChanged(true);
    } else {
        FinishTemporaryChange(false);
    }
}

void Locale::SelectRelativeLanguage(int32_t step) {
    if (availableLanguages_.empty()) {
        return;
    }
    const auto length = static_cast<uint32_t>(availableLanguages_.size());
    const auto found = std::ranges::find(availableLanguages_, Loader().GetLanguageId());
    const auto index = static_cast<uint32_t>(found - availableLanguages_.begin());
    // The arithmetic is unsigned and wraps modulo 2^32. With 3 languages at index 0 and step -1, 0
    // + 4294967295 + 3 wraps to 2, and 2 % 3 is 2, the last language. If the loader's language is
    // not in the list, the index is 3, so step 1 picks index 1.
    const uint32_t next = (index + static_cast<uint32_t>(step) + length) % length;
    SetLanguage(availableLanguages_[next], true);
}

void Locale::FinishTemporaryChange(bool revert) {
    if (revert) {
        Loader().SetLanguageId(currentLanguage_);
        NotifyLanguageChanged(true);
        return;
    }
    const std::string loaderLanguage = Loader().GetLanguageId();
    // A keep that changes nothing tells no listener and reports nothing to the system.
    if (hasLanguage_ && loaderLanguage == currentLanguage_) {
        return;
    }
    hasLanguage_ = true;
    currentLanguage_ = loaderLanguage;
    if (perPlayer_) {
        SystemInfo::GetInstance()->SetSystemLanguage(ToSystemLanguage(currentLanguage_));
    }
    NotifyLanguageChanged(false);
}

LanguageTextFlags Locale::GetLanguageTextFlags(const std::string& languageId) const {
    const auto found = textFlags_.find(languageId);
    return found != textFlags_.end() ? found->second : LanguageTextFlags{};
}

std::string Locale::ExpandLanguageWildcard(const std::string& text, const std::string& languageId) const {
    std::string expanded = text;
    ReplaceAll(expanded, "{lng}", languageId.empty() ? currentLanguage_ : languageId);
    return expanded;
}

std::string Locale::FromSystemLanguage(const std::string& code) {
    for (const SystemLanguageCode& row : kSystemLanguageCodes) {
        if (code.starts_with(row.systemCode)) {
            return row.languageId;
        }
    }
    // For example, "de-DE" gives "DE"; an empty code gives an empty id, which Initialize treats as
    // no system language.
    return ToUpperUtf8(code).substr(0, 2);
}

std::string Locale::ToSystemLanguage(const std::string& languageId) {
    for (const SystemLanguageCode& row : kSystemLanguageCodes) {
        if (languageId == row.languageId) {
            return row.systemCode;
        }
    }
    return languageId;
}

void Locale::NotifyLanguageChanged(bool temporary) {
    GetDebugLog(LogSeverityInfo) << "Language changed."
                                 << " Id: " << currentLanguage_ << " Temporary: " << (temporary ? 1 : 0);
    if (!temporary) {
        // Only final changes are logged as statistics events.
        ApplicationStatistics::GetInstance()->LogEvent("Language changed", {currentLanguage_});
    }
    earlyListeners_.Fire(&LocaleEventSink::OnLanguageChanged, *this, temporary);
    listeners_.Fire(&LocaleEventSink::OnLanguageChanged, *this, temporary);
}

bool Locale::IsAvailable(const std::string& id) const {
    return std::ranges::find(availableLanguages_, id) != availableLanguages_.end();
}

}  // namespace kol
