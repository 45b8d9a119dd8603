/*
 * Maps each GameDataRule to a sentence for reports, and formats a failure as its location, that
 * sentence and, when present, its detail in parentheses.
 */
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

std::string DescribeRule(GameDataRule rule) {
    switch (rule) {
        // Used both for the game's refusal of its tuning and for any engine Exception escaping
        // CheckGameData, located at project/Game.
        case GameDataRule::GameRefusesTuning:
            return "the game refuses to load it";
        // Reported when project/Game's LevelCount is below 1, with the value as the detail, for
        // example "is 0".
        case GameDataRule::LevelCountBelowOne:
            return "the adventure needs at least one level";
        // The range ends at LevelCount + 1 because, as LastBoardNotMinigame's text says, the last
        // file is the minigame's board.
        case GameDataRule::LevelFileMissing:
            return "a level file from 1 to \"LevelCount\" + 1 is missing";
        // Shares its text with ResourceNameCase, so a report tells the two apart only by where the
        // failure points.
        case GameDataRule::LevelFileNameCase:
            return "the stored name differs in letter case from the name the game asks for";
        case GameDataRule::LastBoardNotMinigame:
            return "the last level file is the minigame's board and needs <State minigame=\"1\"/>";
        case GameDataRule::AdventureBoardIsMinigame:
            return "an adventure level file must not carry the minigame state";
        case GameDataRule::MinigameDangerRowsUnreached:
            return "the minigame's generators must reach rows 2 and 3 of one column";
        case GameDataRule::AdventureBoardWithoutTiles:
            return "an adventure board needs a tile layer (a \"Group\" of tile 2 or more)";
        case GameDataRule::AdventureBoardWithoutStoneWay:
            return "no generator can drop the stone on its way to a cell with no real cell below";
        case GameDataRule::BoardCellOutOfReach:
            return "no generator's fall reaches a real cell, straight or diagonally, even without chains and "
                   "building stones: it would stay empty, its tiles never cleared";
        case GameDataRule::BoardWithoutStartingMove:
            return "no starting fill of the board leaves a legal move";
        case GameDataRule::TooFewBonusCrystals:
            // The count follows the buildings tuning's "Gold" benefits: 2 of them need 1 + 2 x 2 =
            // 5 crystals.
            return "needs 1 + 2 x the \"Gold\" benefits crystals";
        case GameDataRule::NoSuperBuilding:
            return "the city needs a super building";
        case GameDataRule::NoBuildingUnlocked:
            return "a new game needs a building unlocked";
        case GameDataRule::CostsExceedLevelCount:
            return "building and upgrading costs more stones than the levels give";
        case GameDataRule::JokerForEveryLine:
            return "a line of three, the shortest match, must earn no joker: both thresholds must be above 3";
        case GameDataRule::BombJokerNeverEarned:
            return "\"Joker2\" must be above \"Joker1\", or no swap earns the bomb joker (401)";
        case GameDataRule::BoardTileImageMissing:
            return "the match screen needs the image \"Tile<n>\" of each tile level from 0 to the board's "
                   "highest";
        case GameDataRule::MatchScreenObjectMissing:
            return "the match screen needs an object that its drawers look up when it is built";
        case GameDataRule::MatchScreenUnreadable:
            return "the engine cannot load the match screen's layout";
        case GameDataRule::AdventureScreenObjectMissing:
            return "the adventure screen needs an object that it or its panels look up";
        case GameDataRule::AdventureFieldAnimationMissing:
            return "the adventure screen needs the sections of the board's build-up and take-down";
        case GameDataRule::AdventureBackdropMissing:
            return "the adventure screen needs its backdrop sample and the ten backdrops it names";
        case GameDataRule::AdventureScreenUnreadable:
            return "the engine cannot load the adventure screen's layout";
        case GameDataRule::TournamentScreenObjectMissing:
            return "the tournament screen, its end popup or the records screen needs an object that it or "
                   "its panels look up";
        case GameDataRule::TournamentFieldAnimationMissing:
            return "the tournament screen needs the sections of the board's build-up and take-down";
        case GameDataRule::TournamentBackdropMissing:
            return "the tournament screen needs its backdrop sample and the ten backdrops it names";
        case GameDataRule::TournamentScreenUnreadable:
            return "the engine cannot load the layout of the tournament screen, its end popup or the records "
                   "screen";
        // Also used when the freeplay layout or its Samples child is missing.
        case GameDataRule::FreeplayScreenObjectMissing:
            return "the freeplay chooser needs the sample images it draws at every slot";
        // Covers any engine Exception while checking the freeplay layout.
        case GameDataRule::FreeplayScreenUnreadable:
            return "the engine cannot load the freeplay chooser's layout";
        case GameDataRule::ToolSoundMissing:
            return "the tools need their sound events";
        case GameDataRule::ToolAnimationMissing:
            return "the tools need their animations in the board's animation library";
        case GameDataRule::ToolTextMissing:
            return "the tools need their tooltips and how-to-play texts in every offered language";
        case GameDataRule::ToolWaveSettingMissing:
            return "the Wave tool needs its path, each wave's emitter offsets and the match screen's wave "
                   "template";
        case GameDataRule::ConstructionSoundMissing:
            return "the city needs its sound events";
        case GameDataRule::ConstructionTextMissing:
            return "the city needs its buildings', panels', stories' and how-to-play texts in every offered "
                   "language";
        // Also used when a city layout is missing entirely, with the detail "no such layout".
        case GameDataRule::ConstructionScreenObjectMissing:
            return "the city's map or its controls need an object that they, the chooser or the side panels "
                   "look up";
        // Raised by FindSetting, by a missing building place and by a frame animation whose Frames
        // is below 1.
        case GameDataRule::ConstructionLayoutSettingMissing:
            return "the city's map or its controls need a template, sample, slide or building place of their "
                   "layout";
        // Each such failure names the missing picture in its detail.
        case GameDataRule::ConstructionPictureMissing:
            return "the city needs the pictures of every building, frame, thumbnail and benefit icon its "
                   "layouts name";
        // Also covers an animation library that throws while loading; its message becomes the
        // detail.
        case GameDataRule::ConstructionAnimationMissing:
            return "the city's controls need the screen animations that their code starts and waits for";
        // Raised once for each city layout whose check throws, while the other layout is still
        // checked.
        case GameDataRule::ConstructionScreenUnreadable:
            return "the engine cannot load the layout of the city's map or its controls";
        case GameDataRule::StylerDecorationMissing:
            return "a screen styler's decoration needs its background picture";
        case GameDataRule::StylerAnimationMissing:
            return "a screen styler's glints need their animation among the popup animations";
        case GameDataRule::StylerDecorationUnreadable:
            return "the engine cannot load a screen styler's decoration";
        case GameDataRule::StylerNotRegistered:
            return "a screen's styler must be one the game registers, \"BackgroundStyler\" or "
                   "\"TutorialBackgroundStyler\"";
        case GameDataRule::MenuScreenObjectMissing:
            return "the main menu needs its mode buttons, and its tooltip its text and pieces";
        case GameDataRule::MenuAnimationMissing:
            return "the main menu needs the screen animations whose ends open it, take its walls away and "
                   "show its effect";
        case GameDataRule::MenuTextMissing:
            return "the main menu needs the tooltips of its mode buttons in every offered language";
        case GameDataRule::MenuScreenUnreadable:
            return "the engine cannot load the layout of the main menu or its tooltip";
        case GameDataRule::PlayModeObjectMissing:
            return "the settings popup needs its play-mode panel with both buttons and backgrounds, and the "
                   "play-mode question its two buttons";
        case GameDataRule::PlayModeButtonClosesSettings:
            return "the settings popup must list the play-mode buttons among its known buttons";
        case GameDataRule::PlayModeLayoutUnreadable:
            return "the engine cannot load the layout of the settings popup or the play-mode question";
        case GameDataRule::PopupObjectMissing:
            return "a popup or page the game opens needs an object or section that its code looks up";
        case GameDataRule::PopupLayoutUnreadable:
            return "the engine cannot load the layout of a popup or page the game opens";
        case GameDataRule::GameTextMissing:
            return "the game's screens, popups and tutorials need the texts their code shows in every "
                   "offered "
                   "language";
        case GameDataRule::SoundEventMissing:
            return "the animations and the game's code need the sound events they play";
        case GameDataRule::SoundFileMissing:
            return "a sound event needs the sound files it plays below \"sfx/common\"";
        case GameDataRule::ParticleEffectMissing:
            return "a particle emitter needs its effects file and its emitter in it";
        case GameDataRule::ResourceNameCase:
            return "the stored name differs in letter case from the name the game asks for";
        case GameDataRule::LayoutSoundEventMissing:
            return "a layout's sound, music, button, sprite animation, emitter or text input needs the sound "
                   "event it names";
        case GameDataRule::VoiceOverMissing:
            return "every how-to-play popup needs the sound event of its id, and every story a \"VoiceOver\" "
                   "event";
        case GameDataRule::CaptionOverflows:
            return "the text must fit its box and its button in every offered language";
    }
    // Reached only for a value that matches no case, such as an integer cast to the enum. The
    // switch has no default, so an enumerator without a case also lands here.
    return "unknown rule";
}

std::string DescribeFailure(const GameDataFailure& failure) {
    // For example, "project/Game/LevelCount" with detail "is 0" gives "project/Game/LevelCount:
    // the adventure needs at least one level (is 0)".
    std::string text = failure.where + ": " + DescribeRule(failure.rule);
    // An empty detail adds no parentheses.
    if (!failure.detail.empty()) {
        text += " (" + failure.detail + ")";
    }
    return text;
}

}  // namespace kol::impl
