// The live highscores panel's lines: how they are built from the table, how
// they follow its change events, and how they slide and fade.
#include <algorithm>
#include <ranges>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/app/Locale.h"
#include "engine/core/base/Exception.h"
#include "game/modes/tests/HighscoresPanelTestBed.h"

namespace Ombrion {
namespace {

using ::testing::ElementsAreArray;
using testing::HighscoresPanel;
using testing::HighscoresPanelTestBed;

// 900, 800 ... 100.
const std::vector<int64_t> kNineScores = {900, 800, 700, 600, 500, 400, 300, 200, 100};

class HighscoresDrawerTest : public HighscoresPanelTestBed {
protected:
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> lines;
        // Shown(i) and Expected(i) come from the bed as "rank|player|score|style" strings;
        // comparing the two lists checks that the drawn lines match the table.
        for (int32_t i = 0; i < drawer->GetTable()->GetLineCount(); ++i) {
            lines.push_back(Shown(i));
        }
        return lines;
    }
    std::vector<std::string> ExpectedLines() const {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < drawer->GetTable()->GetLineCount(); ++i) {
            lines.push_back(Expected(i));
        }
        return lines;
    }
    // The vertical translation of the line's objects, one per object.
    static std::vector<float> Offsets(const HighscoresLineDrawer& line) {
        std::vector<float> offsets;
        for (const auto& object : line.GetObjects()) {
            // Reads the first translation's y of each object, which is how a line's slide shows
            // up.
            offsets.push_back(object->AsTObject()->GetGraphic()->GetPlacement().translations[0].y);
        }
        return offsets;
    }
    size_t EntriesObjectCount() const { return entries->GetChildList().GetObjects().size(); }
    // Whether every object of the line is drawn after every object of the other.
    bool IsDrawnOver(const HighscoresLineDrawer& line, const HighscoresLineDrawer& other) const {
        const kol::TObjectVector& list = entries->GetChildList().GetObjects();
        const auto index = [&](const kol::RefCounterPtr<kol::TObjectBase>& object) {
            // An object missing from the list gets an index equal to the list's size, which ranks
            // it after everything.
            return std::find(list.begin(), list.end(), object) - list.begin();
        };
        const auto lowest = std::ranges::min(line.GetObjects() | std::views::transform(index));
        const auto highest = std::ranges::max(other.GetObjects() | std::views::transform(index));
        // The line's earliest object must come after the other line's latest, so no object of the
        // two is interleaved.
        return lowest > highest;
    }
};

TEST_F(HighscoresDrawerTest, TheLinesShowTheTableInTheirStylesOneLineHeightApart) {
    // A score of 0 below two entries puts the player third, at base position 2; the remaining two
    // of the five lines are empty.
    MakeDrawer({900, 800}, 0);
    EXPECT_THAT(ShownLines(), ElementsAreArray({"1|P1|900|Normal", "2|P2|800|Normal", "3|Me|0|Current",
                                                "-|nobody||Empty", "-|nobody||Empty"}));
    ASSERT_EQ(drawer->GetLines().size(), 5u);
    for (const auto& line : drawer->GetLines()) {
        // For example, the line at base position 2 sits at 2 * kLineHeight, and all four of its
        // objects share that offset.
        const float y = kLineHeight * static_cast<float>(line->GetBasePosition());
        EXPECT_THAT(Offsets(*line), ElementsAreArray({y, y, y, y}));
        EXPECT_FALSE(line->IsAnimating());
        for (const auto& object : line->GetObjects()) {
            EXPECT_TRUE(object->AsTObject()->IsEnabled());
        }
    }
    ASSERT_NE(drawer->GetPlayerLine(), nullptr);
    EXPECT_EQ(drawer->GetPlayerLine()->GetBasePosition(), 2);
}

TEST_F(HighscoresDrawerTest, AnotherEntryOfTheActivePlayerHasTheBeforeStyle) {
    MakeScreen();
    // The entry carries the active-player flag but is not the current line, so it takes the Before
    // style; its first object is that style's background.
    const auto line = kol::MakeRef<HighscoresLineDrawer>(
        HighscoresEntry{4, "Anna", 300, 0, HighscoresEntry::kActivePlayer}, highscores, 1);
    EXPECT_EQ(line->GetStyle(), "Before");
    EXPECT_EQ(line->GetPlayerText()->GetTextGraphic().GetText(), "Anna");
    EXPECT_EQ(line->GetObjects().front()->GetId(), "ScoreBackBefore");
}

TEST_F(HighscoresDrawerTest, RanksAboveNineHundredNinetyNineAndUnknownRanksAreMarked) {
    MakeDrawer({900}, 0);
    HighscoresLineDrawer& line = *drawer->GetLines().front();
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "-"}, {1, "1"}, {999, "999"}, {1000, ">"}, {123456, ">"}};
    for (const auto& [rank, text] : cases) {
        line.SetRank(rank);
        EXPECT_EQ(line.GetRankText()->GetTextGraphic().GetText(), text) << rank;
    }
}

TEST_F(HighscoresDrawerTest, ALongNameIsShortenedToItsBox) {
    MakeScreen();
    const auto line = kol::MakeRef<HighscoresLineDrawer>(
        HighscoresEntry{1, "Bartholomew the Third", 300, 0, 0}, highscores, 0);
    // 120 pixels hold twelve characters of the Box font.
    EXPECT_EQ(line->GetPlayerText()->GetTextGraphic().GetText(), "Bartholom...");
}

// Over score sequences the drawer follows each change the table reports and,
// once the lines have stopped, shows exactly the table's lines.
TEST_F(HighscoresDrawerTest, AfterEachChangeTheLinesSettleOnTheTable) {
    struct Case {
        const char* name;
        bool scopes;
        std::vector<int64_t> sequence;
        std::vector<std::string> events;
    };
    // The drawer starts with nine scores from 900 down to 100 and the player at 0, on five lines.
    // Each case lists the events the recorder is expected to collect over its whole sequence.
    const std::vector<Case> cases = {
        {"passing the line above while last",
         false,
         {150, 250},
         {"score 4", "passed 4", "score 4", "passed 4"}},
        {"climbing through the top lines",
         false,
         {750, 850, 950},
         {"score 4", "changed", "score 2", "moved 2 1", "score 1", "moved 1 0"}},
        {"a jump over several lines", true, {950}, {"score 3", "moved 3 0"}},
        {"a score that passes nobody", false, {50, 60}, {"score 4", "score 4"}},
        {"entering the top from below", false, {750}, {"score 4", "changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new drawer, so its events and lines start fresh.
        MakeDrawer(kNineScores, 0, HighscoresPanel(), c.scopes);
        for (const int64_t score : c.sequence) {
            drawer->GetTable()->SetCurrentScore(score);
            Settle();
            EXPECT_THAT(ShownLines(), ElementsAreArray(ExpectedLines())) << score;
        }
        EXPECT_THAT(recorder->events, ElementsAreArray(c.events));
        const size_t lineCount = static_cast<size_t>(drawer->GetTable()->GetLineCount());
        EXPECT_EQ(drawer->GetLines().size(), lineCount);
        // Only the templates and the line objects (with the effects played) stay in the list.
        size_t effects = 0;
        for (const auto& line : drawer->GetLines()) {
            effects += (line->GetClimbEffect(false) ? 1 : 0) + (line->GetClimbEffect(true) ? 1 : 0);
            const float y = kLineHeight * static_cast<float>(line->GetBasePosition());
            EXPECT_THAT(Offsets(*line), ElementsAreArray({y, y, y, y}));
        }
        // 4 * 4 + 2 template objects, four objects per line, plus each climb effect still present.
        // For example, five lines with no effect give 18 + 20 = 38.
        EXPECT_EQ(EntriesObjectCount(), 4 * 4 + 2 + 4 * lineCount + effects);
        ASSERT_NE(drawer->GetPlayerLine(), nullptr);
        EXPECT_EQ(drawer->GetPlayerLine()->GetStyle(), "Current");
    }
}

TEST_F(HighscoresDrawerTest, ThePassedLineSlidesDownAndFadesWhileTheNewOneFadesInAfterIt) {
    MakeDrawer(kNineScores, 0);
    const kol::RefCounterPtr<HighscoresLineDrawer> player(drawer->FindLine(4));
    const kol::RefCounterPtr<HighscoresLineDrawer> passed(drawer->FindLine(3));
    // 150 beats the 100 of the line above. The passed entry becomes rank 10 and the player rank 9,
    // and a new drawer takes slot 3 while the old one leaves.
    drawer->GetTable()->SetCurrentScore(150);
    HighscoresLineDrawer* arriving = drawer->FindLine(3);
    ASSERT_NE(arriving, nullptr);
    ASSERT_NE(arriving, passed);
    EXPECT_EQ(drawer->FindLine(4), player.Get());
    EXPECT_TRUE(passed->IsRemoving());
    EXPECT_EQ(passed->GetRankText()->GetTextGraphic().GetText(), "10");
    EXPECT_EQ(player->GetRankText()->GetTextGraphic().GetText(), "9");
    EXPECT_EQ(arriving->GetFade(), 0.0f);
    // The new line stays invisible while it waits.
    for (const auto& object : arriving->GetObjects()) {
        const auto* graphic = dynamic_cast<kol::CapableGraphic*>(object->AsTObject()->GetGraphic());
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->GetAlpha(kol::kCombinedComponent), 0.0f) << object->GetId();
    }

    // Lines move one position a second: after 0.5 s both the player's line and the passed line are
    // halfway, at 3.5, and the passed line has not begun to fade.
    drawer->Update(0.5f);
    EXPECT_FLOAT_EQ(player->GetPosition(), 3.5f);
    EXPECT_FLOAT_EQ(passed->GetPosition(), 3.5f);
    EXPECT_EQ(passed->GetFade(), 1.0f);
    EXPECT_EQ(arriving->GetFade(), 0.0f);
    // The player's line is drawn over the line it passes.
    EXPECT_TRUE(IsDrawnOver(*player, *passed));
    EXPECT_TRUE(IsDrawnOver(*player, *arriving));
    // Once on its last move the passed line fades out as it goes.
    drawer->Update(0.5f);
    // At 1.0 s the passed line is on its last move, at 4, and half faded.
    EXPECT_FLOAT_EQ(player->GetPosition(), 3.0f);
    EXPECT_FLOAT_EQ(passed->GetPosition(), 4.0f);
    EXPECT_FLOAT_EQ(passed->GetFade(), 0.5f);
    drawer->Update(0.5f);
    // At 1.5 s the player's line is heading back from 3 to 4 and the passed line has fully faded
    // at 4.5. It is then dropped from the lines, and only now does the arriving line start fading
    // in.
    EXPECT_FLOAT_EQ(player->GetPosition(), 3.5f);
    EXPECT_FLOAT_EQ(passed->GetPosition(), 4.5f);
    EXPECT_FLOAT_EQ(passed->GetFade(), 0.0f);
    EXPECT_EQ(std::count(drawer->GetLines().begin(), drawer->GetLines().end(), passed), 0);
    EXPECT_FLOAT_EQ(arriving->GetFade(), 0.5f);
    drawer->Update(0.5f);
    EXPECT_FLOAT_EQ(player->GetPosition(), 4.0f);
    // At 2.0 s the player's line is back at 4 and the arriving line is fully shown.
    EXPECT_FLOAT_EQ(arriving->GetFade(), 1.0f);
}

TEST_F(HighscoresDrawerTest, AClimbToTheTopPlaysPlayerTopAndAnyOtherClimbPlayerUpOnceTheLineStops) {
    struct Case {
        int64_t score;
        bool top;
    };
    for (const Case c : {Case{850, false}, Case{950, true}}) {
        SCOPED_TRACE(c.score);
        // The player starts at 800 with scoping on. 850 climbs without reaching the top, so it
        // plays PlayerUp; 950 reaches the top, so it plays PlayerTop. Exactly one of the two
        // effects exists.
        MakeDrawer(kNineScores, 800, HighscoresPanel(), true);
        HighscoresLineDrawer* player = drawer->GetPlayerLine();
        ASSERT_NE(player, nullptr);
        drawer->GetTable()->SetCurrentScore(c.score);
        const auto& effect = player->GetClimbEffect(c.top);
        ASSERT_TRUE(effect);
        EXPECT_FALSE(player->GetClimbEffect(!c.top));
        EXPECT_EQ(effect->GetId(), c.top ? "PlayerTop" : "PlayerUp");
        drawer->Update(0.1f);
        // The effect waits, disabled, while the line still moves, and it is enabled only after
        // settling.
        EXPECT_FALSE(effect->IsEnabled());
        Settle();
        EXPECT_TRUE(effect->IsEnabled());
        const kol::FloatRect back = player->GetObjects().front()->AsTObject()->GetGraphic()->GetBounds(true);
        const kol::FloatPoint at = effect->GetEmitter().GetPlacement().positions[0];
        // The emitter is centred on the line's first object, its background.
        EXPECT_FLOAT_EQ(at.y, (back.top + back.bottom) / 2);
        EXPECT_FLOAT_EQ(at.x, (back.left + back.right) / 2);
    }
}

TEST_F(HighscoresDrawerTest, AnInsertedEntryPushesTheLinesBelowItDown) {
    MakeDrawer(kNineScores, 0);
    const kol::RefCounterPtr<HighscoresLineDrawer> pushed(drawer->FindLine(3));
    const kol::RefCounterPtr<HighscoresLineDrawer> leaving(drawer->FindLine(4));
    // The insert is fired directly, without a table change. The line at 3 is pushed to 4, the line
    // at 4 leaves with rank 11, and a fresh line fades in at 3.
    drawer->OnLineInserted(*drawer->GetTable(), 3);
    EXPECT_EQ(drawer->FindLine(4), pushed.Get());
    EXPECT_TRUE(leaving->IsRemoving());
    EXPECT_EQ(leaving->GetRankText()->GetTextGraphic().GetText(), "11");
    EXPECT_EQ(pushed->GetRankText()->GetTextGraphic().GetText(), "10");
    HighscoresLineDrawer* inserted = drawer->FindLine(3);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetFade(), 0.0f);
    EXPECT_TRUE(IsDrawnOver(*pushed, *leaving));
    EXPECT_TRUE(IsDrawnOver(*pushed, *inserted));
    Settle();
    EXPECT_EQ(drawer->GetLines().size(), 5u);
    EXPECT_FLOAT_EQ(pushed->GetPosition(), 4.0f);
}

TEST_F(HighscoresDrawerTest, AnEventAboutAMissingLineRebuildsEveryLine) {
    MakeDrawer(kNineScores, 0);
    const std::vector<kol::RefCounterPtr<HighscoresLineDrawer>> before = drawer->GetLines();
    // A move from 7 to 6 names lines outside the five drawn. All five old lines start leaving and
    // five new ones join, ten in all, until settling leaves five.
    drawer->OnCurrentLineMoved(*drawer->GetTable(), 7, 6);
    ASSERT_EQ(drawer->GetLines().size(), 10u);
    for (const auto& line : before) {
        EXPECT_TRUE(line->IsRemoving());
    }
    Settle();
    EXPECT_EQ(drawer->GetLines().size(), 5u);
    EXPECT_THAT(ShownLines(), ElementsAreArray(ExpectedLines()));
}

TEST_F(HighscoresDrawerTest, WithAChangeTimeOfHalfASecondLinesMoveTwoLinesASecond) {
    // With a change time of 0.5 s, the player's line moves half a line every 0.25 s: from 2 it
    // reaches 1.5, then 1.0, and after 0.5 s more it reaches 0 and stops.
    MakeDrawer(kNineScores, 800, HighscoresPanel("<ChangeTime>0.5</ChangeTime>"), true);
    drawer->GetTable()->SetCurrentScore(950);
    HighscoresLineDrawer* player = drawer->GetPlayerLine();
    drawer->Update(0.25f);
    EXPECT_FLOAT_EQ(player->GetPosition(), 1.5f);
    drawer->Update(0.25f);
    EXPECT_FLOAT_EQ(player->GetPosition(), 1.0f);
    drawer->Update(0.5f);
    EXPECT_FLOAT_EQ(player->GetPosition(), 0.0f);
    EXPECT_FALSE(player->IsAnimating());

    // A rebuild's new lines fade in within half a second.
    drawer->OnTableChanged(*drawer->GetTable());
    HighscoresLineDrawer* fresh = drawer->FindLine(0);
    drawer->Update(0.25f);
    EXPECT_FLOAT_EQ(fresh->GetFade(), 0.5f);
    drawer->Update(0.25f);
    EXPECT_FLOAT_EQ(fresh->GetFade(), 1.0f);
}

TEST_F(HighscoresDrawerTest, ALastingLanguageChangeRebuildsTheLinesWithNewTexts) {
    MakeDrawer({900}, 0);
    EXPECT_EQ(Shown(2), "-|nobody||Empty");
    bed.GetEnvironment().GetData().WriteGameData(
        "xml/text_project.xml",
        "<Texts>" + testing::EnglishProjectText("EmptyHighscoresEntry", "niemand") + "</Texts>");
    // The cache is cleared so the new text file is read on rebuild.
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::Locale& locale = *kol::Locale::GetInstance();
    // With the flag true the lines keep the old text. With it false they rebuild and show the
    // reloaded text, and settling then leaves only the five new lines.
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, true);
    drawer->Update(0.0f);
    EXPECT_EQ(Shown(2), "-|nobody||Empty");
    locale.GetListeners().Fire(&kol::LocaleEventSink::OnLanguageChanged, locale, false);
    drawer->Update(0.0f);
    EXPECT_EQ(Shown(2), "-|niemand||Empty");
    Settle();
    EXPECT_EQ(drawer->GetLines().size(), 5u);
}

TEST_F(HighscoresDrawerTest, LinesTakeTheirObjectsWithThemWhenTheyGo) {
    MakeDrawer(kNineScores, 0);
    // The panel's templates, which stay whatever the drawer does; with five lines of four objects
    // the list holds 38.
    const size_t templates = 4 * 4 + 2;
    EXPECT_EQ(EntriesObjectCount(), templates + 5 * 4);
    drawer.Reset();
    recorderSubscription = {};
    EXPECT_EQ(EntriesObjectCount(), templates);
}

TEST_F(HighscoresDrawerTest, MissingObjectsAndABadChangeTimeAreReported) {
    struct Case {
        std::string panel;
        std::string message;
    };
    const std::vector<Case> cases = {
        {HighscoresPanel("<ChangeTime>1</ChangeTime>", {"Entries"}), "ObjectName = Entries"},
        {HighscoresPanel("<ChangeTime>1</ChangeTime>", {"ScoreBackEmpty"}), "ObjectName = ScoreBackEmpty"},
        {HighscoresPanel("<ChangeTime>1</ChangeTime>", {"PlayerCurrent"}), "ObjectName = PlayerCurrent"},
        {HighscoresPanel("<ChangeTime>0</ChangeTime>"), "ChangeTime must be a positive number"},
        {HighscoresPanel("<ChangeTime>-2</ChangeTime>"), "ChangeTime must be a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // Reaching the next line means no exception was thrown, which fails the case.
            MakeDrawer({900}, 0, c.panel);
            ADD_FAILURE() << "no error";
        } catch (const kol::Exception& e) {
            EXPECT_THAT(e.GetMessage(), ::testing::HasSubstr(c.message));
        }
    }
}

TEST_F(HighscoresDrawerTest, TheDrawerRunsTheTablesRetryWhileDataIsMissing) {
    MakeScreen();
    // A source that never answers: the table asks again after 30 seconds.
    class SilentSource : public testing::FixedListSource {
    public:
        SilentSource() : FixedListSource({}) {}
        void RequestCount() override { ++counts; }
        void RequestRange(int32_t, int32_t) override {}
        int counts = 0;
    };
    const auto silent = kol::MakeRef<SilentSource>();
    drawer = kol::MakeRef<HighscoresDrawer>(highscores, silent, 5, 0);
    // Counted after construction, so any request made while building is left out. 29 s stays below
    // the wait, and 1.5 s more crosses it exactly once.
    const int before = silent->counts;
    drawer->Update(29.0f);
    EXPECT_EQ(silent->counts, before);
    drawer->Update(1.5f);
    EXPECT_EQ(silent->counts, before + 1);
}

}  // namespace
}  // namespace Ombrion
