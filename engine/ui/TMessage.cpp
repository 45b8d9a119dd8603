/*
 * Builds message descriptions from a screen's settings and keeps their texts in step with the
 * language. A factory creates them under the type name "TMessage".
 */
#include "engine/ui/TMessage.h"

#include <string>

#include "engine/core/app/Locale.h"
#include "engine/ui/ImageSettings.h"

namespace kol {
namespace {

class TMessageFactory : public TObjectFactory {
public:
    const std::string& GetTypeName() const override { return typeName_; }
    RefCounterPtr<TObjectBase> Create(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                      TParentObjectLink* /*parent*/,
                                      ProgressInfo& /*progress*/) const override {
        // The parent link and progress are ignored, because a message has no placement or
        // children.
        return MakeRef<TMessage>(screen, settings);
    }

private:
    // Kept as a member because GetTypeName returns a reference.
    std::string typeName_ = "TMessage";
};

}  // namespace

TMessage::TMessage(Screen& screen, const RefCounterPtr<SettingsNode>& settings)
    : TObjectBase(screen, settings), localeSubscription_(Locale::GetInstance()->GetListeners(), this) {
    MessageDescription::ReadSettings(description_, *settings, &screen);
}

void TMessage::OnLanguageChanged(Locale& /*locale*/, bool temporary) {
    if (temporary) {
        return;
    }
    MessageDescription::ReadTexts(description_, *GetSettings());
    // Texts are read again on every lasting change. The whole description, image included, is read
    // again only when "SourceImage" names a language-dependent source.
    if (IsLanguageDependentSource(GetSettings()->GetString("SourceImage"))) {
        MessageDescription::ReadSettings(description_, *GetSettings(), &GetScreen());
    }
}

std::unique_ptr<TObjectFactory> MakeTMessageFactory() {
    return std::make_unique<TMessageFactory>();
}

}  // namespace kol
