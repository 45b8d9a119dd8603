#include "tools/koldatacheck/CaptionFitCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/core/resources/TextResources.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/graphics/Text.h"
#include "engine/render/ImageLoader.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"

namespace kol::impl {

namespace {

constexpr const char* kCaptionKey = "Caption";

// A look of a button, in which its caption may stand elsewhere or take
// another font; without them the look shows the caption as the normal one.
struct CaptionLook {
    const char* name;
    const char* positionKey;
    const char* fontKey;
};

const CaptionLook kLooks[] = {{"normal", "Position{ff}", "Source{ff}"},
                              {"mouse-over", "MouseOverPosition{ff}", "MouseOverFont{ff}"},
                              {"pressed", "PressedPosition{ff}", "PressedFont{ff}"},
                              {"grayed", "GrayedPosition{ff}", "GrayedFont{ff}"}};

const CaptionLook& FindLook(const std::string& name) {
    for (const CaptionLook& look : kLooks) {
        if (name == look.name) {
            return look;
        }
    }
    ThrowException("A button has no caption look \"" + name + "\".");
}

// The setting of the look's key, or of the normal look's key where the look
// has none (a pressed caption stands where the mouse-over one does, as
// TButton reads it); false when the look gives neither.
bool ReadLookSetting(const SettingsNode& caption, const CaptionLook& look, bool position,
                     std::string& value) {
    for (const CaptionLook* from : {&look, &kLooks[1], &kLooks[0]}) {
        if (from == &kLooks[1] && (!position || &look != &kLooks[2])) {
            continue;
        }
        bool missing = false;
        value = caption.GetString(position ? from->positionKey : from->fontKey, std::string(), &missing);
        if (!missing) {
            return from == &look;
        }
    }
    return false;
}

// The size of the image the engine loads under the name: a stored picture or
// a packed image of the index; empty when there is none.
IntSize FindImageSize(const std::string& name) {
    RefCounterPtr<Image> image;
    if (TryLoadImageResource(*ResourceLoader::GetInstance()->GetResourceRepository(), ResourceLocator(name),
                             image)) {
        return {image->GetWidth(), image->GetHeight()};
    }
    std::string rects;
    if (FindPackedImage(name, nullptr, &rects)) {
        const PackedImageRects packed(rects);
        return {packed.GetWidth(), packed.GetHeight()};
    }
    return {};
}

// The text that a text object's settings show, as TText reads it; false for
// a text that the code fills in ("Text" empty), one holding the player's
// name, whose length is the player's, and one missing in the language (the
// layout check reports it).
bool ReadShownText(const SettingsNode& settings, std::string& text) {
    bool noText = false;
    text = settings.GetString("Text{ff}", std::string(), &noText);
    if (!noText) {
        return !text.empty();
    }
    bool noId = false;
    const std::string id = settings.GetString("TextId{ff}", std::string(), &noId);
    bool found = false;
    text = GetTextByQualifiedId(noId ? settings.GetPath() : QualifyTextId(settings.GetPath(), id), &found);
    return found && text.find("{PlayerName}") == std::string::npos;
}

std::string Pixels(float value) {
    return std::to_string(static_cast<int>(std::ceil(value)));
}

// Measures texts in one language with fonts that draw nothing and reports
// those that do not fit.
class LanguageFit {
public:
    LanguageFit(std::string language, GameDataFailures& failures)
        : language_(std::move(language)), failures_(failures) {}

    void CheckLayout(SettingsNode& layout) { CheckObjectsOf(layout); }

    void CheckCodeCaption(const CodeCaption& caption, SettingsNode& layout) {
        const RefCounterPtr<SettingsNode> button = FindObjectSettings(layout, "TButton", caption.buttonId);
        RefCounterPtr<SettingsNode> captionSettings;
        // A button without a caption shows none of the code's texts.
        if (!button || !button->GetChild(kCaptionKey, false, captionSettings)) {
            return;
        }
        bool found = false;
        const std::string text = GetTextByQualifiedId(caption.textId, &found);
        if (found) {
            CheckCaptionLook(*button, *captionSettings, text, FindLook(caption.look));
        }
    }

    // Each text of the section that the box is given.
    void CheckCodeBoxTexts(const CodeBoxTexts& box, const TextSection& sectionTexts) {
        RefCounterPtr<SettingsNode> settings;
        // A layout without the box shows none of the code's texts.
        if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(box.boxPath, settings)) {
            return;
        }
        for (const auto& [id, text] : sectionTexts) {
            for (const auto& [prefix, suffix] : box.prefixesAndSuffixes) {
                if (id.starts_with(prefix) && id.ends_with(suffix)) {
                    CheckBoxText(*settings, text);
                }
            }
        }
    }

private:
    void CheckObjectsOf(SettingsNode& list) {
        WalkLayoutObjects(list, [this](const std::string& typeName, SettingsNode& object) {
            if (typeName == "TButton") {
                CheckButton(object);
            } else if (typeName == "TText") {
                CheckFixedBox(object);
            }
            if (HoldsTObjectList(typeName)) {
                CheckObjectsOf(object);
            }
        });
    }

    void CheckButton(SettingsNode& button) {
        RefCounterPtr<SettingsNode> caption;
        std::string text;
        if (button.GetChild(kCaptionKey, false, caption) && ReadShownText(*caption, text)) {
            for (const CaptionLook& look : kLooks) {
                std::string unused;
                const bool own = ReadLookSetting(*caption, look, true, unused) ||
                                 ReadLookSetting(*caption, look, false, unused);
                if (&look == &kLooks[0] || own) {
                    CheckCaptionLook(button, *caption, text, look);
                }
            }
        }
    }

    // The caption's box is laid out as TButton lays it out, in the look's
    // font; its letters must stay within the picture at the look's position.
    void CheckCaptionLook(const SettingsNode& button, const SettingsNode& caption, const std::string& text,
                          const CaptionLook& look) {
        const IntSize picture = FindImageSize(button.GetString("Source{ff}") + "_s");
        if (picture.width <= 0 || picture.height <= 0) {
            return;
        }
        const float boxWidth =
            ReadSettingFloatScaled(caption, "Width{ff}", static_cast<float>(picture.width));
        bool pictureHeight = false;
        const float boxHeight =
            ReadSettingFloatScaled(caption, "Height{ff}", static_cast<float>(picture.height), &pictureHeight);
        std::string font;
        const bool ownFont = ReadLookSetting(caption, look, false, font);
        // A button is drawn for one line of caption unless its caption's box is made higher.
        const RefCounterPtr<Text> laidOut = LayOut(caption, font, text, boxWidth, boxHeight, pictureHeight);
        // The box is told once for each font that lays the caption out.
        if (!laidOut->GetLayout().Fits()) {
            if (&look == &kLooks[0] || ownFont) {
                ReportBox(caption.GetPath(), *laidOut, look.name);
            }
            return;
        }
        std::string position;
        ReadLookSetting(caption, look, true, position);
        const FloatPoint offset = ParseAnchoredVector(position).offset;
        CheckInPicture(caption.GetPath(), text, look.name, laidOut->GetLayout().GetLettersRect(), offset,
                       picture);
    }

    void CheckInPicture(const std::string& where, const std::string& text, const std::string& look,
                        const FloatRect& letters, const FloatPoint& offset, const IntSize& picture) {
        const float left = letters.left + offset.x;
        const float right = letters.right + offset.x;
        const float top = letters.top + offset.y;
        const float bottom = letters.bottom + offset.y;
        const auto width = static_cast<float>(picture.width);
        const auto height = static_cast<float>(picture.height);
        if (left >= 0.0f && right <= width && top >= 0.0f && bottom <= height) {
            return;
        }
        Report(where, "\"" + text + "\" spans " + Pixels(left) + ".." + Pixels(right) + " x " + Pixels(top) +
                          ".." + Pixels(bottom) + " in the " + look + " look, past its button's picture of " +
                          std::to_string(picture.width) + " x " + std::to_string(picture.height));
    }

    void CheckFixedBox(const SettingsNode& object) {
        std::string text;
        if (ReadShownText(object, text)) {
            CheckBoxText(object, text);
        }
    }

    // A text whose box has a fixed height, or a single line of a fixed width.
    void CheckBoxText(const SettingsNode& object, const std::string& text) {
        bool noWidth = false;
        bool noHeight = false;
        const float width = ReadSettingFloatScaled(object, "Width{ff}", 0.0f, &noWidth);
        const float height = ReadSettingFloatScaled(object, "Height{ff}", 0.0f, &noHeight);
        const bool singleLine = !object.GetBool("WordWrap{ff}", true);
        if (noWidth || (noHeight && !singleLine)) {
            return;
        }
        const RefCounterPtr<Text> laidOut =
            LayOut(object, object.GetString("Source{ff}"), text, width, noHeight ? 0.0f : height);
        if (!laidOut->GetLayout().Fits()) {
            ReportBox(object.GetPath(), *laidOut, "");
        }
    }

    void ReportBox(const std::string& where, const Text& laidOut, const std::string& look) {
        const TextLayout& layout = laidOut.GetLayout();
        Report(where, "\"" + laidOut.GetText() + "\" needs " + Pixels(layout.GetWidth()) + " x " +
                          Pixels(layout.GetHeight()) + " in a box of " + Pixels(layout.GetBoxWidth()) +
                          " x " + Pixels(layout.GetBoxHeight()) +
                          (look.empty() ? "" : " in the " + look + " look"));
    }

    RefCounterPtr<Text> LayOut(const SettingsNode& settings, const std::string& fontSetting,
                               const std::string& text, float boxWidth, float boxHeight,
                               bool singleLine = false) {
        const RefCounterPtr<BitmapFont> font = CreateFontFromSetting(fonts_, fontSetting);
        const int flags = ReadTextLayoutFlags(settings) | (singleLine ? kTextSingleLine : 0);
        return MakeRef<Text>(boxWidth, boxHeight, font, text, false, flags,
                             ReadSettingFloatScaled(settings, "HOffset{ff}", 0.0f),
                             ReadSettingFloatScaled(settings, "VOffset{ff}", 0.0f));
    }

    void Report(const std::string& where, const std::string& detail) {
        failures_.push_back({GameDataRule::CaptionOverflows, where, detail + " (" + language_ + ")"});
    }

    const std::string language_;
    GameDataFailures& failures_;
    // Fonts that measure without a renderer.
    RefCounterPtr<BitmapFontImplManager> fonts_ = MakeRef<BitmapFontImplManager>(RefCounterPtr<Renderer>());
};

}  // namespace

std::vector<CodeCaption> ListCodeCaptions() {
    // The city's side panels gray out the build and upgrade buttons that the
    // stones do not pay for and say so beside the button's icon.
    constexpr const char* kCityControls = "project/Screens/ConstructionUI";
    constexpr const char* kNotEnoughStones = "project/Screens/ConstructionUI/NotEnoughStonesLabel";
    return {{kCityControls, "Build", kNotEnoughStones, "grayed"},
            {kCityControls, "Upgrade", kNotEnoughStones, "grayed"}};
}

std::vector<CodeBoxTexts> ListCodeBoxTexts() {
    // The city's side panels describe what a building gives now and after
    // its upgrade: a tool's benefit or a coin; a super building's own text
    // goes where it is built and complete.
    const std::pair<std::string, std::string> now{"Benefits/", "_normal"};
    const std::pair<std::string, std::string> upgraded{"Benefits/", "_upgrade"};
    const std::pair<std::string, std::string> coins{"Coins/", ""};
    const std::pair<std::string, std::string> superBuilding{"Buildings/", "/Benefit"};
    const std::string panels = "project/Screens/ConstructionUI/TPanel/";
    return {{panels + "BuildPanel/TText/BenefitDescription", {now, coins, superBuilding}},
            {panels + "UpgradePanel/TText/BenefitDescription", {now, coins}},
            {panels + "UpgradePanel/TText/UpgradeDescription", {upgraded, coins}},
            {panels + "DonePanel/TText/UpgradeDescription", {upgraded, coins, superBuilding}},
            // The records tell when each score was made.
            {"project/Screens/Records/TText/Time", {{"Date/", ""}}, "framework"}};
}

void CheckCaptionFitOf(const std::vector<std::string>& listPaths,
                       const std::vector<std::string>& singleLayoutPaths,
                       const std::vector<CodeCaption>& codeCaptions,
                       const std::vector<CodeBoxTexts>& codeBoxTexts, GameDataFailures& failures) {
    const auto layouts = ListLayouts(listPaths, singleLayoutPaths);
    for (const std::string& language : ReadOfferedLanguages()) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        LanguageFit fit(language, failures);
        for (const auto& layout : layouts) {
            try {
                fit.CheckLayout(*layout.second);
            } catch (const Exception&) {
                // The layout check reports a layout that cannot be walked or a font that is missing.
            }
        }
        for (const CodeCaption& caption : codeCaptions) {
            RefCounterPtr<SettingsNode> layout;
            if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(caption.layoutPath, layout)) {
                fit.CheckCodeCaption(caption, *layout);
            }
        }
        TextResources texts(language, ResourceLoader::GetInstance()->GetXmlResourceCache());
        for (const CodeBoxTexts& box : codeBoxTexts) {
            fit.CheckCodeBoxTexts(box, texts.LoadSection(box.section));
        }
    }
}

void CheckCaptionFit(GameDataFailures& failures) {
    CheckCaptionFitOf(GetLayoutListPaths(), GetSingleLayoutPaths(), ListCodeCaptions(), ListCodeBoxTexts(),
                      failures);
}

}  // namespace kol::impl
