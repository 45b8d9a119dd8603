#pragma once

#include <string>
#include <vector>

namespace kol::impl {

// What the shipped game data must hold beyond what the game itself refuses
// while it loads, so that every level can be played and won and the city
// can be completed.
enum class GameDataRule {
    // The game's own read of the tuning and level files refuses them; the
    // detail is the game's message, naming the key.
    GameRefusesTuning,
    LevelCountBelowOne,
    LevelFileMissing,
    LevelFileNameCase,
    LastBoardNotMinigame,
    AdventureBoardIsMinigame,
    MinigameDangerRowsUnreached,
    AdventureBoardWithoutTiles,
    AdventureBoardWithoutStoneWay,
    BoardCellOutOfReach,
    BoardWithoutStartingMove,
    TooFewBonusCrystals,
    NoSuperBuilding,
    NoBuildingUnlocked,
    CostsExceedLevelCount,
    // Every matching swap would earn a joker, or none would earn the bomb
    // joker that the how-to-play texts promise for bigger matches.
    JokerForEveryLine,
    BombJokerNeverEarned,
    // The match screen would throw while it is built for the board, naming
    // the T-object it looks up.
    BoardTileImageMissing,
    MatchScreenObjectMissing,
    MatchScreenUnreadable,
    // The adventure screen would throw while it is made or a level starts,
    // or play a level without a trail, hint or backdrop it needs.
    AdventureScreenObjectMissing,
    AdventureFieldAnimationMissing,
    AdventureBackdropMissing,
    AdventureScreenUnreadable,
    // The tournament screen, its end popup or the records screen would throw
    // while it is made or a level starts, or play a level without a trail or
    // backdrop it needs.
    TournamentScreenObjectMissing,
    TournamentFieldAnimationMissing,
    TournamentBackdropMissing,
    TournamentScreenUnreadable,
    // The freeplay chooser would throw while it is made, or draw no board.
    FreeplayScreenObjectMissing,
    FreeplayScreenUnreadable,
    // A tool would play no sound, shake nothing or show no text where the
    // tools panel, the launcher or a tool's drawer asks for it by name.
    ToolSoundMissing,
    ToolAnimationMissing,
    ToolTextMissing,
    // The Wave tool's drawer would throw when it is dropped.
    ToolWaveSettingMissing,
    // The city would play no sound or show an empty text where its screens,
    // side panels, chooser, stories or how-to-play popups ask for it by name.
    ConstructionSoundMissing,
    ConstructionTextMissing,
    // The city's map or its controls would throw while they are made or a
    // building is selected, built or upgraded, show a building or benefit
    // without its picture, or never open a story or how-to-play popup.
    ConstructionScreenObjectMissing,
    ConstructionLayoutSettingMissing,
    ConstructionPictureMissing,
    ConstructionAnimationMissing,
    ConstructionScreenUnreadable,
    // A screen that names one of the game's stylers would throw while it is
    // made, or show its decoration without the glints; a screen that names
    // another styler would be shown without decoration.
    StylerDecorationMissing,
    StylerAnimationMissing,
    StylerDecorationUnreadable,
    StylerNotRegistered,
    // The main menu would never end its opening (no tooltip, no start-up
    // notice), keep its walls or its effect hidden, lack a way into a mode,
    // or show no tooltip over a mode button.
    MenuScreenObjectMissing,
    MenuAnimationMissing,
    MenuTextMissing,
    MenuScreenUnreadable,
    // The settings popup would throw when the game runs it for lack of its
    // play-mode panel, or close on a play-mode button; the play-mode question
    // would offer no way to answer.
    PlayModeObjectMissing,
    PlayModeButtonClosesSettings,
    PlayModeLayoutUnreadable,
    // A popup or page opened over a level or from the menu would throw while
    // it is made, show nothing, or leave the player no way on, for lack of
    // an object or section its code looks up.
    PopupObjectMissing,
    PopupLayoutUnreadable,
    // The game's code would show an empty tooltip, popup or caption for lack
    // of a text it looks up by name.
    GameTextMissing,
    // An animation or the game's code would play a sound event that the
    // sound events lack, or an event would play a sound file that is not
    // there; a screen would throw while it is made for a particle emitter
    // whose effect the build did not make; a file the game asks for is stored
    // under a name of another letter case, which a file system that tells
    // letter case apart does not find.
    SoundEventMissing,
    SoundFileMissing,
    ParticleEffectMissing,
    ResourceNameCase,
    // A how-to-play popup or a story would open without its voice-over.
    VoiceOverMissing,
    // A layout's sound or music object, a button's, a sprite animation's, an
    // emitter's or a text input's sound would play nothing.
    LayoutSoundEventMissing,
    // A button's caption or a fixed box's text, in one of the offered
    // languages, reaches past its box or its button's picture.
    CaptionOverflows,
};

// One refusal: the rule, the file or key it names, and what was found there.
struct GameDataFailure {
    GameDataRule rule;
    std::string where;
    std::string detail;
};

using GameDataFailures = std::vector<GameDataFailure>;

// What the rule asks for, in a few words.
std::string DescribeRule(GameDataRule rule);

// "<where>: <rule> (<detail>)", the detail left out when empty.
std::string DescribeFailure(const GameDataFailure& failure);

}  // namespace kol::impl
