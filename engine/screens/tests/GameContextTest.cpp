/*
 * Tests how a GameContext turns the "GameContext" element of the framework settings, and the
 * active player's stored settings, into its window, video mode, renderer options, frame limit,
 * sound and world projection. They also cover which startup problem it reports, and how the title,
 * pausing, reloading, the cursor manager and the input allow list behave later. Table tests make a
 * fresh GameContextTestEnvironment for each case, so files and singletons start over. Fixture
 * tests use the fixture's WriteSettings, then MakeContext, and work on context_. In every test the
 * settings and player files are written before the context is made, because creation and
 * ReloadSettings are the points where they are read.
 */
#include "engine/screens/GameContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/Sound.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/screens/tests/GameContextFixture.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;
using testing::GameContextFixture;
using testing::HasPlayerFile;
using testing::MakeActivePlayer;
using testing::ReadPlayerSetting;
using testing::RecordingRenderer;
using testing::WindowAcceptingEveryMode;
using testing::WritePlayerFile;
using testing::WritePlayerSettings;

class GameContextTest : public GameContextFixture {
protected:
    // The static_cast holds only while the context's renderer is a RecordingRenderer, as the
    // "(Debug, Recording)" title of the fixture's contexts shows.
    RecordingRenderer& GetRecordingRenderer() const {
        return static_cast<RecordingRenderer&>(*context_->GetRenderer());
    }
};

// "no section" gives the defaults: full screen, no vertical sync, no renderer options, Frames
// graphics, no frame limit and sound on. "every key" shows that UseGL selects both the OpenGL
// option and OpenGL window graphics, and that Sound/Disable turns sound off. The third case shows
// that MultiThreadSafe also accepts "1", and that UseGL false leaves the graphics at Frames.
TEST(GameContextSettings, TheSettingsSectionChoosesWindowRendererFrameLimitAndSound) {
    const struct {
        const char* what;
        const char* section;
        bool fullScreen;
        bool verticalSync;
        // The set the devices were asked to build the renderer with; it is compared whole, so an
        // extra option fails the case as surely as a missing one.
        std::set<int> rendererOptions;
        host::win::WindowGraphics windowGraphics;
        bool frameRateLimited;
        bool soundOn;
    } cases[] = {
        {"no section", nullptr, true, false, {}, host::win::WindowGraphics::Frames, false, true},
        {"every key",
         "<Window><Fullscreen>false</Fullscreen></Window>"
         "<Renderer><UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL><MultiThreadSafe>true</"
         "MultiThreadSafe><VerticalSync>true</VerticalSync>"
         "<LimitFrameRate>true</LimitFrameRate></Renderer><Sound><Disable>true</Disable></Sound>",
         false,
         true,
         {kRendererOptionOpenGL, kRendererOptionThreadSafe, kRendererOptionSoftwareOpenGL},
         host::win::WindowGraphics::OpenGL,
         true,
         false},
        {"only the thread-safe renderer",
         "<Renderer><UseGL>false</UseGL><MultiThreadSafe>1</MultiThreadSafe></Renderer>",
         true,
         false,
         {kRendererOptionThreadSafe},
         host::win::WindowGraphics::Frames,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::GameContextTestEnvironment environment;
        // Without a section no settings file is written at all, which is a different input from an
        // empty GameContext element.
        if (c.section != nullptr) {
            environment.GetData().WriteFrameworkSettings(std::string("<GameContext>") + c.section +
                                                         "</GameContext>");
        }
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        // The context takes the environment's window rather than making its own, so both pointers
        // are the same object.
        EXPECT_EQ(context->GetWindow().Get(), environment.GetWindow().Get());
        EXPECT_EQ(context->GetWindow()->IsFullScreen(), c.fullScreen);
        EXPECT_EQ(static_cast<RecordingRenderer&>(*context->GetRenderer()).verticalSync, c.verticalSync);
        EXPECT_EQ(environment.GetRendererOptions(), c.rendererOptions);
        EXPECT_EQ(environment.GetWindowGraphics(), c.windowGraphics);
        EXPECT_EQ(context->IsFrameRateLimited(), c.frameRateLimited);
        EXPECT_EQ(Sound::GetInstance()->IsSoundOn(), c.soundOn);
        // These last checks do not depend on the section: every fresh context runs, is unpaused,
        // has Auto effects and cursor modes, and reports no startup problem.
        EXPECT_TRUE(context->IsRunning());
        EXPECT_FALSE(context->IsPaused());
        EXPECT_EQ(context->GetEffectsMode(), EffectsMode::Auto);
        EXPECT_EQ(context->GetCursorMode(), CursorMode::Auto);
        EXPECT_EQ(context->GetStartupProblem(), StartupProblem::None);
    }
}

// The modes a player may choose carry the colour depth of the rules: the
// monitor's own unless "Window/ColorBits" says otherwise. The monitor's first
// mode keeps its own depth.
TEST(GameContextSettings, TheRulesTakeTheMonitorsColourDepthUnlessTheSectionGivesOne) {
    const struct {
        const char* colorBits;
        int expected;
    } cases[] = {{"", 32}, {"<ColorBits>16</ColorBits>", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorBits);
        testing::GameContextTestEnvironment environment;
        environment.GetData().WriteFrameworkSettings("<GameContext>" + WindowAcceptingEveryMode(c.colorBits) +
                                                     "</GameContext>");
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        // The comparison is ordered, so the list must also keep the monitor's order. With
        // ColorBits 16 it reads 800x600x32, 1024x768x16, 1280x1024x16.
        EXPECT_EQ(
            context->GetWindowModeController().GetAvailableVideoModes(),
            (std::vector<VideoMode>{{800, 600, 32}, {1024, 768, c.expected}, {1280, 1024, c.expected}}));
    }
}

TEST(GameContextSettings, ThePlayersStoredWindowChoiceWinsOverTheSection) {
    const struct {
        const char* what;
        const char* sectionFullScreen;
        const char* player;
        bool fullScreen;
        // The window's mode after creation. In the last case the player stored 800x600x16, yet the
        // window keeps 32 bits.
        VideoMode mode;
    } cases[] = {
        // A window is fitted into the monitor's largest client area.
        {"player windowed", "true", "<Fullscreen>false</Fullscreen>", false, {1225, 980, 32}},
        {"player full screen", "false", "<Fullscreen>true</Fullscreen>", true, {1280, 1024, 32}},
        {"player without a choice", "false", "", false, {1225, 980, 32}},
        {"player's mode", "true", "<VideoMode>1024x768x32</VideoMode>", true, {1024, 768, 32}},
        {"player's mode in a window",
         "true",
         "<Fullscreen>false</Fullscreen><VideoMode>800x600x16</VideoMode>",
         false,
         {800, 600, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::GameContextTestEnvironment environment;
        environment.GetData().WriteFrameworkSettings(
            "<GameContext>" +
            WindowAcceptingEveryMode(std::string("<Fullscreen>") + c.sectionFullScreen + "</Fullscreen>") +
            "</GameContext>");
        // The player is made active before the context exists, so creation reads Anna's stored
        // choice rather than the section's alone.
        WritePlayerSettings(*MakeActivePlayer("Anna"), c.player);
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        EXPECT_EQ(context->GetWindow()->IsFullScreen(), c.fullScreen);
        EXPECT_EQ(context->GetWindow()->GetVideoMode(), c.mode);
    }
}

// A monitor that is gone and a mode the monitor does not offer, as a player's
// file may hold them after the hardware changed or a hand edit.
TEST(GameContextSettings, AStoredMonitorOrModeThatIsNotThereFallsBack) {
    // Each string breaks a stored mode in its own way: larger than any monitor mode, a zero
    // height, a negative width, no depth, no numbers, a width beyond a 32-bit int (11 digits), and
    // empty.
    const char* const modes[] = {"4000x3000x32",       "1024x0x32", "-1024x768x32", "1024x768", "wide",
                                 "99999999999x768x32", ""};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        testing::GameContextTestEnvironment environment;
        environment.GetData().WriteFrameworkSettings("<GameContext>" + WindowAcceptingEveryMode("") +
                                                     "</GameContext>");
        const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
        WritePlayerSettings(*anna,
                            std::string("<MonitorId>Gone</MonitorId><VideoMode>") + mode + "</VideoMode>");
        RefCounterPtr<GameContext> context;
        // ASSERT rather than EXPECT: if creation threw, context would stay null and the checks
        // below would dereference it.
        ASSERT_NO_THROW(context = environment.CreateContext());
        const std::vector<VideoMode> offered = context->GetWindowModeController().GetAvailableVideoModes();
        // The chosen mode must be one the controller offers; on failure the streamed text prints
        // the mode that was taken.
        EXPECT_NE(std::find(offered.begin(), offered.end(), context->GetWindow()->GetVideoMode()),
                  offered.end())
            << FormatVideoMode(context->GetWindow()->GetVideoMode());
        // Saving writes the monitor actually used back into the player's file, replacing "Gone"
        // with "Primary".
        SaveFrameworkUserSettings(*context);
        EXPECT_EQ(ReadPlayerSetting(anna, "MonitorId"), "Primary");
    }
}

// An unreadable player file counts before a damaged player list.
TEST(GameContextSettings, AnUnreadablePlayerFileWinsOverADamagedPlayerList) {
    const struct {
        const char* what;
        bool listDamaged;
        bool playerFileUnreadable;
        StartupProblem expected;
    } cases[] = {
        {"nothing wrong", false, false, StartupProblem::None},
        {"damaged list", true, false, StartupProblem::PlayerListDamaged},
        {"unreadable player file", false, true, StartupProblem::PlayerSettingsUnreadable},
        {"both", true, true, StartupProblem::PlayerSettingsUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::GameContextTestEnvironment environment;
        PlayerManager& players = *PlayerManager::GetInstance();
        if (c.listDamaged) {
            // create_directories does nothing when the folder exists, so the damaged list can be
            // written either way.
            std::filesystem::create_directories(players.GetUserDataFolder());
            // The truncated XML cannot be parsed; LoadPlayers reads it again so the manager marks
            // its list damaged before the context is made.
            testing::WriteFileText(players.GetUserDataFolder() + "/PlayerManager.xml", "<Players><Player");
            players.LoadPlayers();
            ASSERT_TRUE(players.IsPlayerListDamaged());
        }
        // Taken after LoadPlayers, so it is the player the context will find active.
        const RefCounterPtr<Player> active = players.GetActivePlayer();
        if (c.playerFileUnreadable) {
            WritePlayerFile(*active, "<framework><Fullscreen>");
        }
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        EXPECT_EQ(context->GetStartupProblem(), c.expected);
        // The unreadable file made way for an empty one.
        EXPECT_FALSE(c.playerFileUnreadable && HasPlayerFile(*active));
    }
}

// Sets the debug switch for a test and clears it again.
class DebugSwitch {
public:
    // The second argument stays false in both calls; the destructor clears the switch on every way
    // out of the scope, ASSERT returns included.
    explicit DebugSwitch(bool on) { InitializeRuntimeEnvironment(on, false); }
    ~DebugSwitch() { InitializeRuntimeEnvironment(false, false); }
    // A copy's destructor would clear the switch while the original is still in scope.
    DebugSwitch(const DebugSwitch&) = delete;
    DebugSwitch& operator=(const DebugSwitch&) = delete;
};

// With the switch off the title is the game's name alone; with it on, "(Debug, <renderer>)"
// follows, naming the renderer the context was made with.
TEST(GameContextSettings, TheDebugSwitchAddsTheRendererToTheTitle) {
    const struct {
        bool debug;
        testing::TestRenderer renderer;
        const char* title;
    } cases[] = {
        {false, testing::TestRenderer::Recording, "Ombrion Test"},
        {true, testing::TestRenderer::Recording, "Ombrion Test (Debug, Recording)"},
        {true, testing::TestRenderer::SoftwareDirect3D8, "Ombrion Test (Debug, Direct3D8)"},
    };
    for (const auto& c : cases) {
        // Declared before the environment, so the switch is set when the context builds its title,
        // and cleared only after the context is gone.
        const DebugSwitch debug(c.debug);
        testing::GameContextTestEnvironment environment;
        const RefCounterPtr<GameContext> context = environment.CreateContext(c.renderer);
        EXPECT_EQ(context->GetWindow()->GetTitle(), c.title);
    }
}

TEST_F(GameContextTest, OnlyALastingLanguageChangeRebuildsTheTitle) {
    const DebugSwitch debug(true);
    // Two languages are declared so that switching to DE has a text to switch to.
    WriteSettings("", "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    environment_.GetData().WriteFrameworkTexts(
        "<GameTitle><EN>Ombrion</EN><DE>Ombrion auf Deutsch</DE></GameTitle>");
    MakeContext();
    Window& window = *context_->GetWindow();
    ASSERT_EQ(window.GetTitle(), "Ombrion (Debug, Recording)");

    // With true as the second argument the title stays as it was; with false it is rebuilt in
    // German and keeps the debug suffix.
    Locale::GetInstance()->SetLanguage("DE", true);
    EXPECT_EQ(window.GetTitle(), "Ombrion (Debug, Recording)");
    Locale::GetInstance()->SetLanguage("DE", false);
    EXPECT_EQ(window.GetTitle(), "Ombrion auf Deutsch (Debug, Recording)");
}

TEST_F(GameContextTest, PausingStopsEveryRendererClockAndResumingLetsThemRunOn) {
    testing::FakeClock time;
    MakeContext();
    Renderer& renderer = *context_->GetRenderer();
    const RefCounterPtr<RendererClock> screenClock = renderer.CreateClock();
    auto present = [&] {
        time.time += 0.02;
        renderer.Present();
    };
    // Two presents are needed: the first present a new clock sees only starts it, so only the
    // second moves screenClock past zero.
    present();
    present();
    ASSERT_GT(screenClock->time, 0.0f);
    // Capture starts after the presents, so only what pausing and resuming log is counted below.
    CapturingLogBackend log;

    context_->SetPaused(true);
    EXPECT_TRUE(context_->IsPaused());
    // The pause reaches every clock the renderer lists, not only the one made here: each has a
    // zero delta, a pause count of 1 and skip set.
    for (const RefCounterPtr<RendererClock>& clock : renderer.GetClocks()) {
        EXPECT_EQ(clock->delta, 0.0f);
        EXPECT_EQ(clock->pauseCount, 1);
        EXPECT_TRUE(clock->skip);
    }
    // The second pause changes nothing.
    context_->SetPaused(true);
    EXPECT_EQ(screenClock->pauseCount, 1);
    const float pausedAt = screenClock->time;
    // A present while paused advances the fake time by 0.02 s but leaves the clock where it
    // stopped.
    present();
    EXPECT_EQ(screenClock->time, pausedAt);

    context_->SetPaused(false);
    EXPECT_FALSE(context_->IsPaused());
    for (const RefCounterPtr<RendererClock>& clock : renderer.GetClocks()) {
        EXPECT_EQ(clock->pauseCount, 0);
    }
    // The first frame after the pause does not count the paused time.
    present();
    EXPECT_EQ(screenClock->time, pausedAt);
    // The second present after resuming adds its 0.02 s, so both this clock and the default clock
    // move past pausedAt.
    present();
    EXPECT_GT(screenClock->time, pausedAt);
    EXPECT_GT(renderer.GetDefaultClock()->time, pausedAt);

    // Resuming again never takes a pause a clock's owner asked for.
    screenClock->pauseCount = 1;
    // The context is no longer paused, so this second resume has no pause of its own to take back,
    // and the clock keeps the count its owner set.
    context_->SetPaused(false);
    EXPECT_EQ(screenClock->pauseCount, 1);

    // Two pauses and two resumes each log a single message, so a repeated call logs nothing.
    const std::vector<std::string> messages = testing::Messages(log, LogSeverityInfo);
    EXPECT_EQ(testing::Count(messages, "Game paused."), 1);
    EXPECT_EQ(testing::Count(messages, "Game resumed."), 1);
}

TEST_F(GameContextTest, ReloadingReadsTheSectionAgain) {
    WriteSettings(
        "<Window><Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
        "<Renderer><LimitFrameRate>false</LimitFrameRate></Renderer>"
        "<GameWorld><Width>1024</Width><Height>768</Height></GameWorld>");
    MakeContext();
    ASSERT_EQ(context_->GetWindow()->GetVideoMode(), (VideoMode{800, 600, 32}));
    // Kept to compare identities: which objects a reload replaces and which it keeps.
    const RefCounterPtr<GraphicCache> cache = context_->GetGraphicCache();
    const RefCounterPtr<impl::BitmapFontImplManager> fonts = context_->GetFontManager();
    const RefCounterPtr<WorldProjection> firstWorld = context_->GetWorldProjection();

    WriteSettings(
        "<Window><Resolutions><FixedModes>1024x768</FixedModes></Resolutions></Window>"
        "<Renderer><LimitFrameRate>true</LimitFrameRate><VerticalSync>true</VerticalSync></Renderer>"
        "<Sound><Disable>true</Disable></Sound>"
        "<GameWorld><Width>2048</Width><Height>1536</Height></GameWorld>");
    // Drops what the loader holds, so ReloadSettings sees the rewritten settings.
    ResourceLoader::GetInstance()->ClearCache();
    // With true the graphics are kept: the same cache and font manager survive, while the window
    // mode, frame limit, vertical sync, sound and world projection follow the new section.
    context_->ReloadSettings(true);

    EXPECT_EQ(context_->GetWindow()->GetVideoMode(), (VideoMode{1024, 768, 32}));
    EXPECT_TRUE(context_->IsFrameRateLimited());
    EXPECT_TRUE(GetRecordingRenderer().verticalSync);
    EXPECT_FALSE(Sound::GetInstance()->IsSoundOn());
    // A new world size yields a new projection object, and the renderer is given that same object.
    EXPECT_NE(context_->GetWorldProjection(), firstWorld);
    EXPECT_EQ(context_->GetWorldProjection()->GetWorldView().GetWorldRect(), (FloatRect{0, 0, 2048, 1536}));
    EXPECT_EQ(context_->GetRenderer()->GetWorldProjection(), context_->GetWorldProjection());
    // Graphics kept: the same cache and font manager.
    EXPECT_EQ(context_->GetGraphicCache(), cache);
    EXPECT_EQ(context_->GetFontManager(), fonts);

    // With false the cache and font manager are rebuilt, and the new cache is bound to the
    // context's renderer.
    context_->ReloadSettings(false);
    EXPECT_NE(context_->GetGraphicCache(), cache);
    EXPECT_NE(context_->GetFontManager(), fonts);
    EXPECT_EQ(context_->GetGraphicCache()->GetRenderer(), context_->GetRenderer());
}

TEST(GameContextSettings, TheWorldProjectionOfTheGameWorldIsTheRenderersOwn) {
    const struct {
        const char* world;
        FloatRect rect;
    } cases[] = {
        {"", {0, 0, 1024, 768}},
        {"<GameWorld/>", {0, 0, 1024, 768}},
        {"<GameWorld><Width>1600</Width><Height>900</Height></GameWorld>", {0, 0, 1600, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        testing::GameContextTestEnvironment environment;
        environment.GetData().WriteFrameworkSettings(std::string("<GameContext>") + c.world +
                                                     "</GameContext>");
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        // A missing GameWorld element and an empty one both give the 1024x768 default.
        EXPECT_EQ(context->GetWorldProjection()->GetWorldView().GetWorldRect(), c.rect);
        EXPECT_EQ(context->GetRenderer()->GetWorldProjection(), context->GetWorldProjection());
    }
}

// The desktop offers 800x600, 1024x768 and 1280x1024, none within the ranges:
// the game takes the largest size they allow in its world's shape, and a
// window of it fitted to the desktop's 1256x980 client area.
TEST(GameContextSettings, WithoutAnAcceptableModeTheLargestAllowedSizeTakesTheGameWorldsShape) {
    // Traced for the default 1024x768 world (4:3): the widest allowed width is 1600, giving a
    // height of 1600*3/4 = 1200, which is within 700..1200. The window is then scaled to the
    // 1256-wide client area: 1256*1200/1600 = 942. For 1600x900 the numbers are 1600x900, and
    // 1256*900/1600 = 706.5, stored as 706.
    const struct {
        const char* world;
        VideoMode chosen;
        VideoMode window;
    } cases[] = {
        {"", {1600, 1200, 32}, {1256, 942, 32}},
        {"<GameWorld><Width>1600</Width><Height>900</Height></GameWorld>", {1600, 900, 32}, {1256, 706, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        testing::GameContextTestEnvironment environment;
        environment.GetData().WriteFrameworkSettings(
            std::string("<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><RangeX>1300x1600</"
                        "RangeX><RangeY>700x1200</RangeY></Resolutions></Window>") +
            c.world + "</GameContext>");
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        EXPECT_EQ(context->GetWindowModeController().GetVideoMode(), c.chosen);
        EXPECT_EQ(context->GetWindow()->GetVideoMode(), c.window);
    }
}

// AddressSanitizer sees any call into the released context.
TEST_F(GameContextTest, AReleasedContextHearsNoLanguageOrPlayerChange) {
    // Two languages, so that SetLanguage("DE", false) would rebuild a live context's title.
    WriteSettings("", "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    MakeContext();
    const RefCounterPtr<testing::TestWindow> window = environment_.GetWindow();
    // Only the context goes; the window, the locale and the player manager live on and still fire
    // their changes.
    context_.Reset();

    Locale::GetInstance()->SetLanguage("DE", false);
    // A live context would rebuild the title in German here; the title keeps its creation text
    // instead.
    EXPECT_EQ(window->GetTitle(), "Ombrion Test");
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player> bob = players.CreatePlayer("Bob");
    players.SetActivePlayer(bob);
    // Neither player gets a file: nothing saved settings when the active player changed.
    EXPECT_FALSE(HasPlayerFile(*anna));
    EXPECT_FALSE(HasPlayerFile(*bob));
}

// Does nothing; the context only needs an object whose address it can keep and compare.
class FakeCursorManager : public impl::CursorManagerImpl {
public:
    void SetCursorVisible(bool /*visible*/) override {}
    bool IsCursorVisible() const override { return true; }
    bool IsCustomCursorShown() const override { return false; }
    bool SetCursor(const std::string& /*name*/, bool /*systemCursor*/) override { return true; }
};

TEST_F(GameContextTest, ACursorManagerIsClearedOnlyByItself) {
    MakeContext();
    // A new context has no cursor manager until one is set.
    EXPECT_EQ(context_->GetCursorManager(), nullptr);
    // Both are cleared again before the test ends, so the context holds no pointer to these locals
    // once they go out of scope.
    FakeCursorManager first;
    FakeCursorManager second;
    context_->SetCursorManager(&first);
    context_->SetCursorManager(&second);
    // The first one goes after the second took its place.
    context_->ClearCursorManager(&first);
    EXPECT_EQ(context_->GetCursorManager(), &second);
    // Clearing with the manager that is current removes it, so none is left.
    context_->ClearCursorManager(&second);
    EXPECT_EQ(context_->GetCursorManager(), nullptr);
}

// An identity that carries only an id, so the allow list can be checked by name.
class NamedObject : public TObjectIdentity {
public:
    explicit NamedObject(std::string id) : id_(std::move(id)) {}
    std::string GetId() const override { return id_; }
    bool IsPanel() const override { return false; }

private:
    std::string id_;
};

// A tutorial that points at one button locks every other control out, unless
// the context lets all input through.
TEST_F(GameContextTest, TheContextOwnsTheScreensInputAllowList) {
    MakeContext();
    InputAllowList& list = context_->GetInputAllowList();
    const NamedObject play("Play");
    const NamedObject quit("Quit");
    // A list that is not enabled excludes nothing.
    EXPECT_FALSE(CheckTObjectAgainstExclusionList(quit, list));

    list.enabled = true;
    list.names = {"Play"};
    EXPECT_FALSE(CheckTObjectAgainstExclusionList(play, list));
    // Once enabled, every object whose id is not among the names is excluded (true), and the named
    // one passes.
    EXPECT_TRUE(CheckTObjectAgainstExclusionList(quit, list));
    // Passing all input overrides the list even while it is enabled.
    context_->SetPassingAllInput(true);
    EXPECT_FALSE(CheckTObjectAgainstExclusionList(quit, list));
}

}  // namespace
}  // namespace kol
