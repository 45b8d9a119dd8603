#pragma once

namespace kol {

class Locale;

// Told when the language changes: temporarily while a language is previewed,
// or finally.
class LocaleEventSink {
public:
    virtual void OnLanguageChanged(Locale& locale, bool temporary) = 0;

protected:
    ~LocaleEventSink() = default;
};

}  // namespace kol
