/*
 * A clickable control: TButtonCore holds the state, input and animation, and TButton reads the
 * settings into it, subscribes to its events and turns them into TButtonEventSink events. An
 * optional caption TText has its own placement and font for each look. The look switches on every
 * state change, and while the core fades an old copy of the caption fades out under the new one.
 * An optional underline follows the caption's letters each update. When a caption exists,
 * GetGraphic returns the composition of the button animation and the caption.
 */
#include "engine/ui/TButton.h"

#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/ImageSettings.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

namespace {

// The underline's top edge lies this far above the bottom of the letters.
constexpr float kUnderlineRise = 5.0f;

// The caption look of a state: normal, mouse over, pressed, grayed.
size_t GetCaptionLookIndex(int state) {
    switch (state) {
        case kButtonStateMouseOver:
            return 1;
        case kButtonStatePressed:
            return 2;
        case kButtonStateGrayed:
            return 3;
        default:
            // Normal and any unknown state use look 0.
            return 0;
    }
}

// The placement with the anchors and position of the key's anchored vector,
// or the fallback placement without the key.
ObjectPlacement ReadCaptionPlacement(const SettingsNode& settings, const std::string& key,
                                     const ObjectPlacement& fallback) {
    // The missing flag tells an absent key from an empty one.
    bool missing = false;
    const std::string text = settings.GetString(key, std::string(), &missing);
    if (missing) {
        return fallback;
    }
    // Only the anchors and the first position change; everything else is kept from the fallback.
    ObjectPlacement placement = fallback;
    const AnchoredVector vector = ParseAnchoredVector(text);
    placement.horizontalAnchor = vector.horizontalAnchor;
    placement.verticalAnchor = vector.verticalAnchor;
    placement.positions[0] = vector.offset;
    return placement;
}

}  // namespace

TButton::TButton(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TControl(screen, settings, parent) {
    const SettingsNode& node = *settings;
    const RefCounterPtr<impl::TButtonTheme> theme =
        impl::TButtonTheme::ReadTheme(node, std::string(), screen);
    // The mask is sized to the first frame of the normal texture.
    const IntSize size = impl::GetFirstFrameSize(theme->GetNormalTexture().Get());
    const RefCounterPtr<impl::TControlMask> mask =
        impl::ReadControlMask(node, std::string(), size.width, size.height, false);
    core_ = MakeRef<impl::TButtonCore>(GetId(), "TButton", screen, *this, GetMouseRelay(), GetTouchRelay(),
                                       theme, mask);
    impl::TButtonAnimation& animation = core_->GetAnimation();
    ReadPlacementSettings(animation.GetPlacement(), node);
    ApplyChangeCenter(node, animation);
    animation.GetPlacement().anchorProvider = this;
    animation.Rebuild(false);
    animation.SetAlpha(node.GetFloat("Alpha", 1.0f), 0);
    const bool grayed = node.GetBool("Grayed", false);
    const bool depressed = node.GetBool("Depressed", false);
    core_->SetGrayed(grayed);
    core_->SetDepressed(depressed);
    // The state at the cursor is recomputed only when one of the flags is set.
    if (grayed || depressed) {
        core_->UpdateStateAtCursor();
    }
    core_->SetSounds(impl::ReadButtonSounds(settings, screen));
    // This subscription comes before the caption exists, which is fine because ApplyCaptionLook
    // returns early without a caption.
    coreSubscription_ = EventSubscription(*core_, static_cast<impl::TButtonCoreEventSink*>(this));
    RefCounterPtr<SettingsNode> captionSettings;
    if (settings->GetChild("Caption", false, captionSettings)) {
        ReadCaption(captionSettings);
    }
}

TButton::~TButton() {
    ObjectPlacement& placement = core_->GetAnimation().GetPlacement();
    // Cleared only if it still points here, since another provider may have replaced it.
    if (placement.anchorProvider == this) {
        placement.anchorProvider = nullptr;
    }
}

void TButton::ReadCaption(const RefCounterPtr<SettingsNode>& captionSettings) {
    const SettingsNode& node = *captionSettings;
    caption_ = MakeRef<TText>(GetScreen(), captionSettings, this);
    const IntSize themeSize = core_->GetAnimation().GetTheme()->GetSize();
    // The box defaults to the theme's size.
    const float width = ReadSettingFloatScaled(node, "Width{ff}", static_cast<float>(themeSize.width));
    const float height = ReadSettingFloatScaled(node, "Height{ff}", static_cast<float>(themeSize.height));
    caption_->GetTextGraphic().SetBoxSize(width, height);

    const ObjectPlacement& normal = caption_->GetTextGraphic().GetPlacement();
    captionPlacements_[0] = normal;
    captionPlacements_[1] = ReadCaptionPlacement(node, "MouseOverPosition{ff}", normal);
    // Pressed falls back to mouse-over, which falls back to normal; grayed falls back straight to
    // normal.
    captionPlacements_[2] = ReadCaptionPlacement(node, "PressedPosition{ff}", captionPlacements_[1]);
    captionPlacements_[3] = ReadCaptionPlacement(node, "GrayedPosition{ff}", normal);
    ReadCaptionFonts(node);
    ApplyCaptionLook(false);
    if (node.GetBool("HyperlinkStyle", false)) {
        underline_ = MakeRef<FillRect>(GetScreen().GetContext().GetRenderer(), 0.0f, 0.0f, Color{});
        ObjectPlacement& placement = underline_->GetPlacement();
        placement.horizontalAnchor = kAnchorNone;
        placement.verticalAnchor = kAnchorNone;
        placement.center = {0.5f, 0.0f};
    }
    composed_ =
        MakeRef<CapableGraphicComposition>(RefCounterPtr<CapableGraphic>(&core_->GetAnimation()),
                                           RefCounterPtr<CapableGraphic>(&caption_->GetTextGraphic()));
}

void TButton::ReadCaptionFonts(const SettingsNode& captionSettings) {
    const RefCounterPtr<impl::BitmapFontImplManager>& manager = GetScreen().GetContext().GetFontManager();
    const std::string normalSetting = captionSettings.GetString("Source{ff}");
    captionFonts_[0] = CreateFontFromSetting(manager, normalSetting);
    const char* keys[] = {"MouseOverFont{ff}", "PressedFont{ff}", "GrayedFont{ff}"};
    for (size_t look = 1; look < kCaptionLookCount; ++look) {
        const std::string setting = captionSettings.GetString(keys[look - 1]);
        // An empty or unchanged setting shares the normal font object instead of making a new one.
        captionFonts_[look] = setting.empty() || setting == normalSetting
                                  ? captionFonts_[0]
                                  : CreateFontFromSetting(manager, setting);
    }
}

void TButton::ApplyCaptionLook(bool fade) {
    if (!caption_) {
        return;
    }
    const impl::TButtonAnimation& animation = core_->GetAnimation();
    // A copy is kept only while the core fades, so the old look can fade out.
    if (fade && animation.IsFading()) {
        oldCaption_ = MakeRef<TText>(*caption_);
        oldCaption_->SetParentLink(this);
    }
    const size_t look = GetCaptionLookIndex(animation.GetState());
    Text& text = caption_->GetTextGraphic();
    // The whole placement is replaced, which is why each look stores a full copy.
    text.GetPlacement() = captionPlacements_[look];
    text.SetFont(captionFonts_[look]);
    UpdateCaptionAlpha();
}

void TButton::UpdateCaptionAlpha() {
    const impl::TButtonAnimation& animation = core_->GetAnimation();
    // Progress is 0 when the core is not fading.
    const float progress = animation.IsFading() ? animation.GetFadeProgress() : 0.0f;
    if (oldCaption_) {
        oldCaption_->GetTextGraphic().SetAlpha(1.0f - progress, 0);
    }
    // At progress 0.3, the old caption is at 0.7 and the new one at 0.3. Once the fade ends, the
    // old copy is dropped and the caption follows the button's combined alpha.
    if (oldCaption_ && animation.IsFading()) {
        caption_->GetTextGraphic().SetAlpha(progress, 0);
        return;
    }
    oldCaption_.Reset();
    caption_->GetTextGraphic().SetAlpha(animation.GetAlpha(kCombinedComponent), 0);
}

void TButton::Reload() {
    const SettingsNode& node = *GetSettings();
    // Theme and mask are reread only for a language-dependent source.
    if (IsLanguageDependentSource(node.GetString("Source{ff}"))) {
        const RefCounterPtr<impl::TButtonTheme> theme =
            impl::TButtonTheme::ReadTheme(node, std::string(), GetScreen());
        const IntSize size = impl::GetFirstFrameSize(theme->GetNormalTexture().Get());
        core_->SetDefaultMask(impl::ReadControlMask(node, std::string(), size.width, size.height, false));
        core_->GetAnimation().SetTheme(theme);
        core_->GetAnimation().Rebuild(false);
    }
    if (!caption_) {
        return;
    }
    RefCounterPtr<SettingsNode> captionSettings;
    if (GetSettings()->GetChild("Caption", false, captionSettings)) {
        // Fonts are reread, but placements are not.
        ReadCaptionFonts(*captionSettings);
    }
    caption_->Reload();
    if (oldCaption_) {
        oldCaption_->Reload();
    }
    ApplyCaptionLook(false);
}

RefCounterPtr<TObject> TButton::Clone() {
    // The clone is built from the same settings and parent, not from the current state.
    return MakeRef<TButton>(GetScreen(), GetSettings(), GetParentLink());
}

void TButton::Update(float seconds) {
    core_->Update(seconds);
    if (caption_) {
        caption_->Update(seconds);
        // Runs every frame, because the fade progress changes over time.
        UpdateCaptionAlpha();
    }
    if (underline_) {
        UpdateUnderline();
    }
}

void TButton::UpdateUnderline() {
    const Text& text = caption_->GetTextGraphic();
    const TextLayout& layout = text.GetLayout();
    const FloatRect letters = layout.GetLettersRect();
    const FloatRect bounds = text.GetBounds(true);
    underline_->SetSize(layout.GetWidth(), 1.0f);
    ObjectPlacement& placement = underline_->GetPlacement();
    // The underline is centred on the letters' midpoint: letters spanning 2 to 40 put it at
    // bounds.left + 21, with its top at the bounds' top plus letters.bottom minus 5.
    placement.positions[0] = {bounds.left + (letters.left + letters.right) * 0.5f, bounds.top};
    placement.translations[0] = {0.0f, letters.bottom - kUnderlineRise};
    Color color = text.GetColor();
    // A colour alpha of 200 at combined alpha 0.5 gives 100.
    color.alpha = static_cast<uint8_t>(static_cast<float>(color.alpha) * text.GetAlpha(kCombinedComponent));
    underline_->SetFillColor(color);
}

void TButton::Draw() {
    core_->GetAnimation().Draw();
    // The old caption is drawn first, so the new one lies on top.
    for (TText* caption : {oldCaption_.Get(), caption_.Get()}) {
        if (caption != nullptr && caption->IsEnabled()) {
            caption->Draw();
        }
    }
    if (underline_) {
        underline_->Draw();
    }
}

Graphic* TButton::GetGraphic() {
    if (composed_) {
        return composed_.Get();
    }
    return &core_->GetAnimation();
}

EventSubscription TButton::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(events_, static_cast<TButtonEventSink*>(&sink));
}

void TButton::OnCoreStateChanged(impl::TButtonCore& /*core*/, int state) {
    ApplyCaptionLook(true);
    if (IsEnabled()) {
        // Held, because listeners may release the button.
        const RefCounterPtr<TButton> keepAlive(this);
        events_.Fire(&TButtonEventSink::OnButtonStateChanged, *this, state);
    }
}

void TButton::OnCoreClick(impl::TButtonCore& core, const MouseButtonEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    {
        // The scope ends the log line before any event fires.
        LogLine line = GetDebugLog(LogSeverityInfo);
        line << "TButton click. Mouse: " << GetMouseButtonName(event.button);
        if (core.IsGrayed()) {
            line << ". Grayed";
        }
        line << ". Id: " << GetSettingsPath();
    }
    const RefCounterPtr<TButton> keepAlive(this);
    // The mouse-click event fires even when grayed; click and right-click fire only when not
    // grayed, and other buttons get only the mouse-click event.
    events_.Fire(&TButtonEventSink::OnButtonMouseClick, *this, static_cast<int>(event.button));
    if (core.IsGrayed()) {
        return;
    }
    if (event.button == kMouseButtonLeft) {
        events_.Fire(&TButtonEventSink::OnButtonClick, *this);
    } else if (event.button == kMouseButtonRight) {
        events_.Fire(&TButtonEventSink::OnButtonRightClick, *this);
    }
}

void TButton::OnCoreLongPress(impl::TButtonCore& /*core*/) {
    const RefCounterPtr<TButton> keepAlive(this);
    events_.Fire(&TButtonEventSink::OnButtonLongPress, *this);
}

}  // namespace kol
