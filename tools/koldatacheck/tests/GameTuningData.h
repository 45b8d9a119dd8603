#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/io/testing/DataFolder.h"
#include "game/state/ToolRecord.h"
#include "game/state/TutorialIds.h"
#include "game/state/testing/TestGameState.h"
#include "host/particles/testing/PtcSamples.h"
#include "tools/koldatacheck/GameTextCheck.h"
#include "tools/koldatacheck/SoundEventCheck.h"

namespace kol::testing {

inline std::string Elements(const std::vector<std::string>& names) {
    std::string elements;
    for (const std::string& name : names) {
        elements += "<" + name + "/>";
    }
    return elements;
}

// The adventure screen's tools panel as the shipped one holds it: every
// tool's images, emitters, price and price background inside "MainPart".
inline std::string AdventureToolsPanel() {
    std::vector<std::string> images = {"TimeDisabled"};
    std::vector<std::string> emitters = {"CostP"};
    std::vector<std::string> prices;
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        const std::string name = Ombrion::GetToolName(kind);
        for (const char* look : {"A", "I", "G", "UpgradeA", "UpgradeI", "UpgradeG", "BC"}) {
            images.push_back(name + look);
        }
        emitters.push_back(name + "L");
        emitters.push_back(name + "F");
        prices.push_back(name + "C");
    }
    return "<Tools><TPanel><MainPart><TImage>" + Elements(images) + "</TImage><TParticleEmitter>" +
           Elements(emitters) + "</TParticleEmitter><TText>" + Elements(prices) +
           "</TText></MainPart></TPanel></Tools>";
}

// A complete adventure screen, shaped as the shipped one: the resource
// targets inside the side panel, the bonus account's, the time bar's and the
// stone's objects in their panels, the backdrops "gfx/backdrop_1" to
// "gfx/backdrop_10". Each part can be replaced to plant a fault.
struct AdventureScreenParts {
    std::string fieldAnimations =
        "<FieldAppears/><MinigameFieldAppears/><FieldSolvedDisappears/><FieldLostDisappears/>";
    std::string backdrop =
        "<TObjects><BackgroundSample><Source>gfx/backdrop_</Source></BackgroundSample></TObjects>";
    std::string resources =
        "<Resources><TImage><ResourceProgress1/><ResourceProgress2/><ResourceProgress3/><ResourceDone1/>"
        "<ResourceDone2/><ResourceDone3/><MinigameProgress/></TImage><ResourceIconSample/>"
        "<MinigameResourceIcon/></Resources>";
    std::string time =
        "<Time><TImage><TimeProgress/><ExtraTimeProgress/></TImage>"
        "<TParticleEmitter><BonusTime/><BonusTimeUp/></TParticleEmitter></Time>";
    std::string bonusAccount =
        "<BonusAccount><TImage><Coin/><TimeLock/></TImage><TText><BonusMoney/></TText>"
        "<TParticleEmitter><CoinG/><NotEnoughMoney/></TParticleEmitter></BonusAccount>";
    std::string tools = AdventureToolsPanel();
    std::string tileAwards = "<TileAwards><TImage><Stone/></TImage></TileAwards>";
    std::string screenObjects =
        "<TButton><Menu/></TButton><TText><LevelIndex/></TText>"
        "<TParticleEmitter><SymbolTrail/><BonusTrail/><MatchHelp/></TParticleEmitter>";

    std::string Layout() const {
        return "<Adventure><Properties>" + fieldAnimations + backdrop + "</Properties><TPanel><UI><TPanel>" +
               resources + "</TPanel></UI>" + time + bonusAccount + tools + tileAwards + "</TPanel>" +
               screenObjects + "</Adventure>";
    }
};

// A complete tournament screen and its end popup, shaped as the shipped ones:
// the highscores panel inside the side panel, the adventure's time bar,
// bonus account and tools, the backdrops "gfx/backdrop_1" to
// "gfx/backdrop_10". Each part can be replaced to plant a fault.
// A highscores panel with the lines' templates: "Entries" and each style's back and texts.
inline std::string HighscoresPanelWithLines() {
    std::vector<std::string> backs;
    std::vector<std::string> texts;
    for (const std::string style : {"Current", "Before", "Normal", "Empty"}) {
        backs.push_back("ScoreBack" + style);
        for (const char* text : {"Rank", "Player", "Score"}) {
            texts.push_back(text + style);
        }
    }
    return "<Highscores><TPanel><Entries><TPackedImage>" + Elements(backs) + "</TPackedImage><TText>" +
           Elements(texts) + "</TText></Entries></TPanel></Highscores>";
}

struct TournamentScreenParts {
    std::string fieldAnimations = "<FieldAppears/><FieldSolvedDisappears/><FieldLostDisappears/>";
    std::string backdrop =
        "<TObjects><BackgroundSample><Source>gfx/backdrop_</Source></BackgroundSample></TObjects>";
    std::string highscores = HighscoresPanelWithLines();
    std::string screenObjects =
        "<TButton><Menu/></TButton><TParticleEmitter><SymbolTrail/><BonusTrail/></TParticleEmitter>";
    std::string popup = "<TournamentEnd><TPanel>" + HighscoresPanelWithLines() +
                        "</TPanel><TText><Score/></TText></TournamentEnd>";
    std::string records =
        "<Records><TPackedImage><Item/><ItemActive/><ItemBefore/></TPackedImage><TText><Rank/><Name/><Score/>"
        "</TText></Records>";

    std::string Layout() const {
        const AdventureScreenParts adventure;
        return "<Tournament><Properties>" + fieldAnimations + backdrop + "</Properties><TPanel><UI><TPanel>" +
               highscores + "</TPanel></UI>" + adventure.time + adventure.bonusAccount +
               AdventureToolsPanel() + "</TPanel>" + screenObjects + "</Tournament>";
    }
};

// The tools' effects among the match screen's particle emitters, the
// upgraded ones with "Up" (the crown, the wave and the meteor have one form only).
inline std::string MatchScreenToolEffects() {
    std::vector<std::string> names = {"ToolCrown", "ToolCrownTrail", "ToolWave1",
                                      "ToolWave2", "ToolBigMeteor",  "ToolSmallMeteor"};
    for (const char* name : {"ToolBreaktile", "ToolBreakmany", "ToolBoltStart", "ToolBoltMarker",
                             "ToolBoltLink1", "ToolBoltLink2", "ToolSlingshotSpeed"}) {
        names.push_back(name);
        names.push_back(std::string(name) + "Up");
    }
    return Elements(names);
}

// What the match screen holds for every board beside the hint's emitter: the
// tile marker, the remaining tiles' glitter and the tools' effects.
inline const std::string kMatchScreenParts =
    "<TImage><TileMarker/><ToolSlingshotPegs/><ToolSlingshotRopes/></"
    "TImage><TParticleEmitter><RemainingTiles/>" +
    MatchScreenToolEffects() + "</TParticleEmitter>";

// The city of the checked tuning's two buildings (one normal one giving the
// hammer, one super building): the map with both places, its templates of
// one frame each and its patterns, and the controls with their panels, the
// chooser's samples and the side panels' objects. Their pictures are
// kCheckedCityPictures, found in the graphics set's folder; their animations
// kCheckedCityAnimations.
inline const std::string kCheckedCityScreens =
    "<Construction><Properties><BuildingPositions><Building_1>0,0</Building_1><Building_2>200,0</Building_2>"
    "</BuildingPositions></Properties><BuildingTemplate><Source>gfx/city_</Source></BuildingTemplate>"
    "<BuildingGoldTemplate><Source>gfx/city_</Source></BuildingGoldTemplate><BuildingAniTemplate><Frames>1"
    "</Frames><FrameTemplate><Source>gfx/city_rising</Source></FrameTemplate></BuildingAniTemplate>"
    "<BuilderAniTemplate><Frames>1</Frames><FrameTemplate><Source>gfx/city_builder</Source></FrameTemplate>"
    "</BuilderAniTemplate><TPanel><FireworkPanel/></TPanel><TParticleEmitter><BuildingBuilt/>"
    "<BuildingMouseover/></TParticleEmitter></Construction>"
    "<ConstructionUI><TPanel><DisplaySelection><Move/><TButton><Up/><Down/></TButton><Samples><TImage>" +
    Elements({"BluePrint", "Build", "BuildUnavailable", "Upgrade", "UpgradeUnavailable", "AllDone", "Overlay",
              "Lock", "Marker"}) +
    "</TImage><TText><TextOverlay/></TText><TParticleEmitter><Effect/></TParticleEmitter></Samples>"
    "<SelectionBuildingSample><Source>gfx/city_thumb</Source></SelectionBuildingSample></DisplaySelection>"
    "<ResourceAmountPanel><Move/><TText><BalanceText/></TText><TParticleEmitter><StonesPE/></"
    "TParticleEmitter>"
    "</ResourceAmountPanel><MenuPanel><Move/><TButton><Menu/><Zoom/><Play/></TButton></MenuPanel>"
    "<DescriptionPanel><TText><BuildingName/><Description/></TText></DescriptionPanel>"
    "<BlueprintPanel><TButton><GetBlueprint/></TButton></BlueprintPanel>"
    "<BuildPanel><TText><BenefitDescription/><CostValue/><CostValueTooExpensive/></TText><TButton><Build/>"
    "</TButton><TParticleEmitter><BuildPE/></TParticleEmitter><BenefitIconSample><Source>gfx/city_icon_"
    "</Source></BenefitIconSample></BuildPanel>"
    "<UpgradePanel><TText><BenefitDescription/><UpgradeDescription/><CostValue/><CostValueTooExpensive/>"
    "</TText><TButton><Upgrade/></TButton><TParticleEmitter><UpgradePE/></"
    "TParticleEmitter><BenefitIconSample>"
    "<Source>gfx/city_icon_</Source></BenefitIconSample><UpgradedBenefitIconSample><Source>gfx/city_icon_"
    "</Source></UpgradedBenefitIconSample></UpgradePanel>"
    "<DonePanel><TText><UpgradeDescription/></TText><UpgradedBenefitIconSample><Source>gfx/city_icon_</"
    "Source>"
    "</UpgradedBenefitIconSample></DonePanel></TPanel><TParticleEmitter><Unlock/><UseStone/></"
    "TParticleEmitter>"
    "</ConstructionUI>";

inline const std::vector<std::string> kCheckedCityPictures = {"city_1_built",
                                                              "city_2_built",
                                                              "city_1_gold",
                                                              "city_rising1/0",
                                                              "city_rising2/0",
                                                              "city_builder/0",
                                                              "city_thumb1",
                                                              "city_thumb1_blueprint",
                                                              "city_thumb1_gold",
                                                              "city_thumb2",
                                                              "city_thumb2_blueprint",
                                                              "city_icon_tool1",
                                                              "city_icon_tool1_upgrade",
                                                              "city_icon_building2"};

inline const std::string kCheckedCityAnimations = [] {
    std::string animations = "<City><ScreenName>project/Screens/ConstructionUI</ScreenName>";
    const std::vector<std::pair<std::string, std::string>> started = {{"open_DownButton", "popupbuttons"},
                                                                      {"open_PlayButton", "popupbuttons"},
                                                                      {"showdescription", "showdescription"},
                                                                      {"hidedescription", "hidedescription"}};
    for (const auto& [name, condition] : started) {
        animations += "<Animation><Name>" + name +
                      "</Name><Object>Play</Object><StartCondition>Code"
                      "</StartCondition><StartConditionParam>" +
                      condition + "</StartConditionParam></Animation>";
    }
    return animations + "</City>";
}();

// The freeplay chooser with the sample images it draws at every slot.
inline const std::string kCheckedFreeplayScreen =
    "<Freeplay><Samples><TImage><Thumb/><ThumbLocked/><BulletAvailable/><BulletBlocked/><Tile0/></TImage>"
    "</Samples></Freeplay>";

// The screens of "project" that the checked game data holds: the match
// screen with the objects that boards under one tile layer look up when it
// is built, a complete adventure and tournament screen, the city and the
// freeplay chooser.
inline const std::string kCheckedScreens =
    "<Match><Wave/><TImage><Tile0/><Tile1/></TImage><TParticleEmitter><Help/></TParticleEmitter>" +
    kMatchScreenParts + "</Match>" + AdventureScreenParts().Layout() + TournamentScreenParts().Layout() +
    TournamentScreenParts().records + kCheckedCityScreens + kCheckedFreeplayScreen;

// The main menu that the checked game data holds, for "framework/Screens": its
// mode buttons; with the animation that ends its opening (in the tools'
// animations), its tooltip (in "project/Tooltips") and the tooltips' texts.
inline const std::string kCheckedMenuLayout =
    "<MainMenu><TButton><Adventure/><Tournament/><Freeplay/></TButton></MainMenu>";
inline const std::string kCheckedMenuAnimations =
    "<MainMenu><ScreenName>framework/Screens/MainMenu</ScreenName><Animation><Name>open_BottomLeftPanel</"
    "Name>"
    "<Object>Adventure</Object></Animation></MainMenu>";
inline const std::string kCheckedMenuTooltip =
    "<Tooltips><TooltipGame><TImage><Body/><Right/><Bottom/><Corner/></TImage><TText><Text/></TText>"
    "</TooltipGame></Tooltips>";
inline const std::vector<std::string> kCheckedMenuTexts = {
    "OtherTooltips/Menu/Adventure", "OtherTooltips/Menu/Tournament", "OtherTooltips/Menu/Freeplay"};

// The play-mode objects the game looks up: the settings popup's mode panel
// (a framework popup) and the play-mode question (a popup of "project").
inline const std::string kCheckedSettingsPopup =
    "<Settings><Properties><KnownButtons>TimedMode,ZenMode</KnownButtons></Properties><TPanel><ModePanel>"
    "<TImage><ModeBackgroundTimed/><ModeBackgroundZen/></TImage><TButton><TimedMode/><ZenMode/></TButton>"
    "</ModePanel></TPanel><ResolutionDropdown><Properties><UseScroll>true</UseScroll></Properties><TPanel>"
    "<Resolution><TText><Dropdown/></TText><TCheckBox><Dropdown/></TCheckBox><TButton><ScrollUp/>"
    "<ScrollDown/></TButton><TSlider><Slider/></TSlider></Resolution></TPanel></ResolutionDropdown>"
    "</Settings>";

// The popups of "project" whose objects the game's code looks up, each with
// them in the list the code searches.
inline const std::string kCheckedProjectPopups =
    "<AdventureLevelSolved><Properties><ResourceIconSample/></Properties><TImage><Star1/><Star2/><Star3/>"
    "<TimeProgress/></TImage><TPackedImage><ExtraTimeProgress/></TPackedImage><TParticleEmitter><Bonusstar1/>"
    "<Bonusstar2/><Bonusstar3/></TParticleEmitter><TText><BonusMoney/></TText></AdventureLevelSolved>"
    "<AdventureLevelLost><TCheckBox><MoreTime/></TCheckBox></AdventureLevelLost>"
    "<Story><TText><Message/></TText></Story>"
    "<Tutorial><TText><Message/></TText><TImage>" +
    Elements({"ArrowMM", "ArrowM0", "ArrowMP", "Arrow0M", "Arrow0P", "ArrowPM", "ArrowP0", "ArrowPP"}) +
    "</TImage></Tutorial>"
    "<PauseMenu><TPanel><Buttons><TButton><Settings/><Instructions/><Restart/><Exit/></TButton></Buttons>"
    "</TPanel></PauseMenu>"
    "<GameExit><TButton><MainMenu/><CloseProgram/></TButton></GameExit>"
    "<TextInputPopup><TText><Caption/></TText><TEdit><Edit/></TEdit></TextInputPopup>";

// The popups and pages of "framework" whose objects the game's code looks up
// (the resolution list is part of kCheckedSettingsPopup).
inline const std::string kCheckedFrameworkPopups =
    "<Message><TText><Message/></TText><TButton><OK/><Yes/><No/></TButton></Message>"
    "<NewPlayer><TEdit><Edit/></TEdit><TButton><OK/></TButton></NewPlayer>"
    "<SelectPlayer><TCheckBox><Entry/></TCheckBox><TText><Entry/></TText></SelectPlayer>";
inline const std::string kCheckedFrameworkScreens =
    "<Instructions><SlideScreens><OpenTransition/><First/></SlideScreens><TButton><Close/><Back/><Forward/>"
    "</TButton></Instructions><Credits/>";
inline const std::string kCheckedPlayModeQuestion =
    "<TimedMode><TButton><Timed/><Zen/></TButton></TimedMode>";

// A text document's elements written from paths: each path's last name
// holds the languages, so that texts of one section share one element.
struct TextTree {
    std::map<std::string, TextTree> children;
    std::string languages;

    void Add(const std::string& path, const std::string& texts) {
        const size_t slash = path.find('/');
        if (slash == std::string::npos) {
            children[path].languages = texts;
            return;
        }
        children[path.substr(0, slash)].Add(path.substr(slash + 1), texts);
    }

    std::string Write() const {
        std::string xml = languages;
        for (const auto& [name, child] : children) {
            xml += "<" + name + ">" + child.Write() + "</" + name + ">";
        }
        return xml;
    }
};

// The events of "xml/sfx", each playing a file of its name.
inline std::string SoundEvents(const std::vector<std::string>& names) {
    std::string events;
    for (const std::string& sound : names) {
        events += "<" + sound + "><File>" + sound + ".ogg</File></" + sound + ">";
    }
    return events;
}

// What the tools name outside the layouts: their sound events, the hammer's
// blast wave and their texts in English and German. Each part can be
// replaced to plant a fault.
struct ToolDataParts {
    std::vector<std::string> sounds = {"tool_activate",      "tool_inactive",       "tool_disabled",
                                       "tool_1_normal",      "tool_1_upgrade",      "tool_2_zen_normal",
                                       "tool_2_zen_upgrade", "tool_2_timed_normal", "tool_2_timed_upgrade",
                                       "tool_3_normal",      "tool_3_upgrade",      "tool_4_normal",
                                       "tool_4_upgrade",     "tool_5_normal",       "tool_5_upgrade",
                                       "tool_5_elastic",     "tool_5_shoot",        "tool_6_normal",
                                       "tool_6_upgrade",     "tool_7_normal",       "tool_7_upgrade",
                                       "tool_8_move",        "tool_8_normal",       "tool_8_upgrade",
                                       "dead_res1",          "dead_res2",           "dead_res3",
                                       "dead_res4"};
    std::string animations =
        "<Animations><Match><ScreenName>development/Screens/MatchAnimations</ScreenName><Animation>"
        "<Name>bonus_1_blastwave</Name><TimelineAnimation><FrameCount>2</FrameCount><ObjectAnimation>"
        "<ObjectId>TimelineSprite</ObjectId><KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>1,1</Scale>"
        "</KeyFrame></ObjectAnimation></TimelineAnimation></Animation></Match>" +
        kCheckedCityAnimations + kCheckedMenuAnimations + "</Animations>";
    std::vector<std::string> tooltips = {"Tool1", "Tool2_timed", "Tool2_zen", "Tool3", "Tool4",
                                         "Tool5", "Tool6",       "Tool7",     "Tool8"};
    std::vector<std::string> tutorials = {"howtoplay_laterboni",          "howtoplay_tool1_normal",
                                          "howtoplay_tool2_timed_normal", "howtoplay_tool2_zen_normal",
                                          "howtoplay_tool3_normal",       "howtoplay_tool4_normal",
                                          "howtoplay_tool5_normal",       "howtoplay_tool6_normal",
                                          "howtoplay_tool7_normal",       "howtoplay_tool8_normal"};
    std::string languages = "<EN>a</EN><DE>b</DE>";

    std::string SoundElements() const { return SoundEvents(sounds); }

    void AddTexts(TextTree& tree) const {
        for (const std::string& tool : tooltips) {
            for (const char* level : {"_normal", "_upgrade", "_normal_inuse", "_upgrade_inuse"}) {
                tree.Add("ToolTooltips/" + tool + level, languages);
            }
        }
        for (const std::string& id : tutorials) {
            tree.Add("Tutorial/" + id, languages);
        }
    }

    // The sound and text documents of the tools alone, and the animations.
    void Write(const DataFolder& data) const {
        data.WriteGameData("xml/sfx.xml", "<sfx>" + SoundElements() + "</sfx>");
        data.WriteGameData("xml/animations.xml", animations);
        TextTree tree;
        AddTexts(tree);
        data.WriteGameData("xml/text_project.xml", "<Texts>" + tree.Write() + "</Texts>");
    }
};

// What the city names outside the layouts: its sound events, its texts in
// English and German for a tuning of the given buildings (normal and super),
// the side panels' benefit keys of its tools and its bonus crystals (their
// coins asked for only when a building gives "Gold"), and the stories of
// "project/StoryData". Each part can be changed to plant a fault.
struct ConstructionDataParts {
    std::vector<std::string> sounds = {"newstone",
                                       "constr_building",
                                       "building_complete",
                                       "zoomout",
                                       "interface_movein",
                                       "interface_moveout",
                                       "buildingside_unlock",
                                       "buildingside_lastbuilding_unlock",
                                       "construction_upgrade",
                                       "building_locked",
                                       "click"};
    std::vector<std::string> texts = {"Screens/ConstructionUI/NotEnoughStonesLabel",
                                      "Tutorial/howtoplay_map",
                                      "Tutorial/howtoplay_map_unlock",
                                      "Tutorial/howtoplay_map_upgrade",
                                      "StoryData/Intro",
                                      "StoryData/IntroConstruct",
                                      "StoryData/LastBuilding",
                                      "StoryData/Outro"};
    // Story id and its "TextId"; an empty one is left out.
    std::map<std::string, std::string> stories = {{"Intro", "Intro"},
                                                  {"Intro_construct", "IntroConstruct"},
                                                  {"LastBuilding", "LastBuilding"},
                                                  {"Outro", "Outro"}};
    // Story id and its "VoiceOver"; an empty one is left out.
    std::map<std::string, std::string> voiceOvers = {{"Intro", "story_intro"},
                                                     {"Intro_construct", "story_intro_construct"},
                                                     {"LastBuilding", "story_lastbuilding"},
                                                     {"Outro", "story_outro"}};
    // The languages of every text, unless a text has its own here.
    std::string languages = "<EN>a</EN><DE>b</DE>";
    std::map<std::string, std::string> languagesOf;

    ConstructionDataParts(int buildings, const std::vector<std::string>& benefitKeys, int coins) {
        for (int number = 1; number <= buildings; ++number) {
            for (const char* part : {"/Name", "/Description", "/Benefit"}) {
                texts.push_back("Buildings/building" + std::to_string(number) + part);
            }
        }
        for (const std::string& key : benefitKeys) {
            texts.push_back("Benefits/Benefit_" + key + "_normal");
            texts.push_back("Benefits/Benefit_" + key + "_upgrade");
        }
        for (int coin = 1; coin <= coins; ++coin) {
            texts.push_back("Coins/Coin" + std::to_string(coin));
        }
        if (coins > 0) {
            texts.push_back("Coins/Coin_Upgrade");
        }
    }

    // For Ombrion::testing::MakeTestTuning: buildings 1 "Gold", 2 "Tool2",
    // 3 "Tool3", 4 the super building; three crystals.
    static ConstructionDataParts ForTestTuning() {
        return ConstructionDataParts(4, {"Tool2_timed", "Tool2_zen", "Tool3"}, 3);
    }

    // For WriteCheckedGameData's city: one building of "Tool1" and the super building.
    static ConstructionDataParts ForCheckedCity() { return ConstructionDataParts(2, {"Tool1"}, 0); }

    std::string SoundElements() const { return SoundEvents(sounds); }

    // The sound events the how-to-play popups play under their ids, and the
    // stories' voice-overs.
    std::vector<std::string> VoiceOverEvents() const {
        std::vector<std::string> events = Ombrion::ListAllTutorialIds(true);
        for (const auto& [story, voiceOver] : voiceOvers) {
            events.push_back(voiceOver);
        }
        return events;
    }

    void AddTexts(TextTree& tree) const {
        for (const std::string& id : texts) {
            const auto own = languagesOf.find(id);
            tree.Add(id, own == languagesOf.end() ? languages : own->second);
        }
    }

    std::string StoryData() const {
        std::string elements;
        for (const auto& [story, textId] : stories) {
            std::string keys = textId.empty() ? std::string() : "<TextId>" + textId + "</TextId>";
            const auto voiceOver = voiceOvers.find(story);
            if (voiceOver != voiceOvers.end() && !voiceOver->second.empty()) {
                keys += "<VoiceOver>" + voiceOver->second + "</VoiceOver>";
            }
            elements += "<" + story + ">" + keys + "</" + story + ">";
        }
        return "<StoryData>" + elements + "</StoryData>";
    }
};

// The sound events that the game's code plays beside the tools' and the city's.
inline std::vector<std::string> CodeSoundEvents() {
    std::vector<std::string> events;
    for (const impl::SoundEventUse& use : impl::ListCodeSoundEvents()) {
        events.push_back(use.event);
    }
    return events;
}

// A ".ptc" effects file holding an emitter of each name, the emitters at the
// top and in a folder alternately.
inline std::string MakeEffectsFile(const std::vector<std::string>& emitters) {
    host::particles::PtcFolder root;
    host::particles::PtcFolder folder;
    for (size_t index = 0; index < emitters.size(); ++index) {
        const host::particles::PtcEntry entry =
            EmitterEntry(emitters[index], SampleEmitter(SampleType(10.0f, 1.0f, {255, 255, 255, 255})));
        (index % 2 == 0 ? root : folder).entries.push_back(entry);
    }
    if (!folder.entries.empty()) {
        root.entries.push_back(FolderEntry("Folder", folder.entries));
    }
    return host::particles::WritePtcFile(root);
}

// The effects file that every particle emitter of the checked data names
// through its type's defaults in the framework settings (an emitter that names
// none plays the file's last one).
inline const char* const kCheckedEffectsFile = "fx/checked.ptc";
inline const std::string kCheckedEmitterDefaults =
    std::string("<TParticleEmitter><Source>") + kCheckedEffectsFile + "</Source></TParticleEmitter>";

// A sound file below "sfx/common" for every event of the sound elements, as
// SoundEvents names them.
inline void WriteSoundFiles(const DataFolder& data, const std::vector<std::string>& events) {
    for (const std::string& event : events) {
        data.WriteGameData("sfx/common/" + event + ".ogg", "ogg");
    }
}

// The tools', the city's and the game's code's sound events and texts in one
// sound and one text document with the main menu's texts, their sound files,
// and the tools' animations.
inline void WriteToolAndCityData(const DataFolder& data, const ToolDataParts& tools,
                                 const ConstructionDataParts& city) {
    tools.Write(data);
    data.WriteGameData("xml/sfx.xml", "<sfx>" + tools.SoundElements() + city.SoundElements() +
                                          SoundEvents(CodeSoundEvents()) +
                                          SoundEvents(city.VoiceOverEvents()) + "</sfx>");
    WriteSoundFiles(data, tools.sounds);
    WriteSoundFiles(data, city.sounds);
    WriteSoundFiles(data, CodeSoundEvents());
    WriteSoundFiles(data, city.VoiceOverEvents());
    TextTree tree;
    tools.AddTexts(tree);
    city.AddTexts(tree);
    for (const std::string& id : kCheckedMenuTexts) {
        tree.Add(id, tools.languages);
    }
    for (const std::string& id : kol::impl::ListGameProjectTexts()) {
        tree.Add(id, tools.languages);
    }
    data.WriteGameData("xml/text_project.xml", "<Texts>" + tree.Write() + "</Texts>");
}

// The engine's texts that the game's code shows, in both languages, and
// the further ones given with their languages, as elements of the engine's
// text document.
inline std::string CheckedFrameworkTextElements(const std::map<std::string, std::string>& more = {}) {
    TextTree tree;
    for (const auto& [id, languages] : more) {
        tree.Add(id, languages);
    }
    for (const std::string& id : kol::impl::ListGameFrameworkTexts()) {
        tree.Add(id, "<EN>text</EN><DE>Text</DE>");
    }
    return tree.Write();
}

// The keys the Wave's drawer requires: its path and its four waves' emitter offsets.
inline std::string WaveTuning(const std::vector<std::string>& waves) {
    std::string tuning = "<StartPos>left,bottom</StartPos><EndPos>right,bottom</EndPos>";
    for (const std::string& wave : waves) {
        tuning += "<" + wave + "><TopEmitterOffset>0,0</TopEmitterOffset><BottomEmitterOffset>0,0" +
                  "</BottomEmitterOffset></" + wave + ">";
    }
    return tuning;
}
inline const std::string kCheckedWaveTuning =
    WaveTuning({"NormalWaveFront", "NormalWaveBack", "UpgradeWaveFront", "UpgradeWaveBack"});

// The smallest tuning the game reads: no adventure levels, one board (the
// minigame's), one crystal, the nine tools, four coloured symbols, no
// buildings, the given children of "project/Screens" and the city's stories.
// Children of "project/Game" given in front take the place of those of the
// same name.
inline void WriteGameTuning(const DataFolder& data, const std::string& inFront = std::string(),
                            const std::string& screens = kCheckedScreens) {
    std::string tools;
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        const std::string name = Ombrion::GetToolName(kind);
        tools += "<" + name + ">" + (name == "Wave" ? kCheckedWaveTuning : std::string()) + "</" + name + ">";
    }
    data.WriteGameData(
        "xml/project.xml",
        "<project><Game>" + inFront +
            "<LevelCount>0</LevelCount><InitialCredits/>"
            "<BonusCrystals><Crystal1><SymbolValue>5</SymbolValue></Crystal1></BonusCrystals><Tools>" +
            tools +
            "</Tools><ResourceSymbolCount>4</ResourceSymbolCount><BuildingCost/><UpgradingCost/>"
            "<BuildingBenefit/><DefaultStates/></Game><Screens>" +
            screens + "</Screens><Popups>" + TournamentScreenParts().popup + kCheckedPlayModeQuestion +
            kCheckedProjectPopups + "</Popups>" + kCheckedMenuTooltip +
            ConstructionDataParts::ForCheckedCity().StoryData() + "</project>");
    data.WriteGameData("xml/levels/Level_001.xml", Ombrion::testing::MakeLevelDocument(6, 6, 0, true));
}

// A level document drawn in rows of characters, the first row y = 1: "." a
// cell, "g" a generator, "t" a cell and "T" a generator under one tile layer,
// "#" a hole. A minigame board when asked.
inline std::string DrawLevel(const std::vector<std::string>& rows, bool minigame = false) {
    std::string cells;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char mark = rows[y][x];
            if (mark == '#') {
                continue;
            }
            cells += "<Cell x=\"" + std::to_string(x + 1) + "\" y=\"" + std::to_string(y + 1) + "\"";
            cells += mark == 'g' || mark == 'T' ? " type=\"GENERATOR\">" : ">";
            cells += mark == 't' || mark == 'T' ? "<Group tile=\"2\"/></Cell>" : "</Cell>";
        }
    }
    const size_t width = rows.empty() ? 0 : rows.front().size();
    return "<Level><Field field_width=\"" + std::to_string(width) + "\" field_height=\"" +
           std::to_string(rows.size()) + "\">" + cells + "</Field>" +
           (minigame ? "<State minigame=\"1\"/>" : "") + "</Level>";
}

// The keys that WriteCheckedGameData puts in front of WriteGameTuning's.
inline const char* const kCheckedCityTuning =
    "<LevelCount>2</LevelCount><BuildingsCount>1</BuildingsCount><SuperBuildingsCount>1</SuperBuildingsCount>"
    "<BuildingCost>1,1</BuildingCost><UpgradingCost>0</UpgradingCost><BuildingBenefit>Tool1</BuildingBenefit>"
    "<DefaultStates>1,0</DefaultStates>";

// The joker thresholds that WriteCheckedGameData puts in front: a line of four
// earns the bomb joker, five cells the rainbow joker.
inline const char* const kCheckedJokerCombo = "<JokerCombo><Joker1>4</Joker1><Joker2>5</Joker2></JokerCombo>";

// Game data that the data checker passes: the joker thresholds of
// kCheckedJokerCombo; two adventure levels of 6 × 6 cells
// under one tile layer and a 6 × 6 minigame board, the top rows generating;
// one building and one super building costing a stone each, the first
// unlocked; the tools', the city's and the code's sounds and texts, the tools' animation, the effects file of
// kCheckedEmitterDefaults; the screens of kCheckedScreens
// unless others are given. Children of "project/Game" given in front take the place of these and of those of
// WriteGameTuning.
inline void WriteCheckedGameData(const DataFolder& data, const std::string& inFront = std::string(),
                                 const std::string& screens = kCheckedScreens) {
    WriteGameTuning(data, inFront + kCheckedJokerCombo + kCheckedCityTuning, screens);
    WriteToolAndCityData(data, ToolDataParts(), ConstructionDataParts::ForCheckedCity());
    data.WriteGameData("xml/levels/Level_001.xml", Ombrion::testing::MakeLevelDocument(6, 6, 1));
    data.WriteGameData("xml/levels/Level_002.xml", Ombrion::testing::MakeLevelDocument(6, 6, 1));
    data.WriteGameData("xml/levels/Level_003.xml", Ombrion::testing::MakeLevelDocument(6, 6, 0, true));
    data.WriteGameData(kCheckedEffectsFile, MakeEffectsFile({"Glow"}));
}

}  // namespace kol::testing
