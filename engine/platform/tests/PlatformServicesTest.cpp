/*
 * Checks the platform's social, reachability, mail and ads services. The social services report
 * themselves unavailable and fire no events. Ads run only when the framework settings list this
 * system by its exact name. SuspendAds, ResumeAds and AdsPause nest, and only the outermost one
 * restarts ads. An AdsPause that ends after ResetFrameworkSingletons must not create the ads
 * centre again.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

// Appends one word per callback, so an empty list means no callback fired from either service.
class SocialEventRecorder : public GameSocialCenterEventSink, public FacebookEventSink {
public:
    void OnPlayerChanged() override { events.push_back("player"); }
    void OnScoreReported(int) override { events.push_back("reported"); }
    void OnScoresLoaded(const std::vector<GameSocialCenterScore>&) override { events.push_back("loaded"); }
    void OnFacebookLoggedIn() override { events.push_back("in"); }
    void OnFacebookLoggedOut() override { events.push_back("out"); }
    std::vector<std::string> events;
};

TEST(PlatformServices, TheSocialServicesAreUnavailableAndFireNothing) {
    const testing::LoaderDataFolder data;
    GameSocialCenter& center = *GameSocialCenter::GetInstance();
    Facebook& facebook = *Facebook::GetInstance();
    SocialEventRecorder recorder;
    EventSubscription centerSubscription(center, &recorder);
    EventSubscription facebookSubscription(facebook, &recorder);

    EXPECT_FALSE(center.IsAvailable());
    EXPECT_EQ(center.GetPlayerAlias(), "");
    center.ReportScore("Board", 1200);
    center.RequestScores(0, 0);
    EXPECT_FALSE(facebook.IsConnected());
    EXPECT_FALSE(facebook.Connect(nullptr));
    facebook.Disconnect();
    EXPECT_FALSE(facebook.IsConnected());

    // The list is checked only after both subscriptions end, so ending them must fire nothing
    // either.
    centerSubscription.Reset();
    facebookSubscription.Reset();
    EXPECT_TRUE(recorder.events.empty());
    // Reachability answers true, and neither mail provider is set.
    EXPECT_TRUE(Reachability::GetInstance()->IsReachable());
    EXPECT_EQ(InfoMailCenter::GetInstance()->GetMailProvider(), nullptr);
    EXPECT_EQ(InfoMailCenter::GetInstance()->GetPageProvider(), nullptr);
}

// The list is split on commas with no trimming and compared case-sensitively. So "iOS, Windows"
// fails on the space, "windows" on the case, and "Win" on being a prefix. Empty or missing
// settings leave ads off.
TEST(PlatformServices, AdsRunOnlyWhereTheSettingsListThisOperatingSystemExactly) {
    const struct {
        const char* settings;
        bool running;
    } cases[] = {
        {"", false},
        {"<Ads/>", false},
        {"<Ads><OperatingSystem></OperatingSystem></Ads>", false},
        {"<Ads><OperatingSystem>Windows</OperatingSystem></Ads>", true},
        {"<Ads><OperatingSystem>iOS,Android,Windows</OperatingSystem></Ads>", true},
        {"<Ads><OperatingSystem>iOS,Android</OperatingSystem></Ads>", false},
        {"<Ads><OperatingSystem>windows</OperatingSystem></Ads>", false},
        {"<Ads><OperatingSystem>iOS, Windows</OperatingSystem></Ads>", false},
        {"<Ads><OperatingSystem>Win</OperatingSystem></Ads>", false},
    };
    for (const auto& c : cases) {
        // Each case writes its settings into a fresh data folder.
        const testing::LoaderDataFolder data;
        data.WriteFrameworkSettings(c.settings);
        EXPECT_EQ(AdsCenter::GetInstance()->IsRunning(), c.running) << c.settings;
    }
}

// SuspendAds returns whether ads were running, and ResumeAds restarts them only when given true.
// With Windows listed, the outer suspend returns true and the nested one returns false. Resuming
// with false leaves ads off, and resuming with true turns them on again. With iOS both suspends
// return false, and ads stay off throughout.
TEST(PlatformServices, OnlyTheOutermostSuspendScopeRestartsAds) {
    const struct {
        const char* systems;
        bool runningAtStart;
    } cases[] = {{"Windows", true}, {"iOS", false}};
    for (const auto& c : cases) {
        const testing::LoaderDataFolder data;
        data.WriteFrameworkSettings(std::string("<Ads><OperatingSystem>") + c.systems +
                                    "</OperatingSystem></Ads>");
        AdsCenter& ads = *AdsCenter::GetInstance();
        const bool outer = ads.SuspendAds();
        EXPECT_EQ(outer, c.runningAtStart) << c.systems;
        EXPECT_FALSE(ads.IsRunning());
        const bool inner = ads.SuspendAds();
        EXPECT_FALSE(inner);
        ads.ResumeAds(inner);
        EXPECT_FALSE(ads.IsRunning()) << c.systems;
        ads.ResumeAds(outer);
        EXPECT_EQ(ads.IsRunning(), c.runningAtStart) << c.systems;
    }
}

// Nested AdsPause scopes keep ads off until the outer pause is destroyed.
TEST(PlatformServices, APauseKeepsAdsAwayUntilTheOutermostPauseEnds) {
    const testing::LoaderDataFolder data;
    data.WriteFrameworkSettings("<Ads><OperatingSystem>Windows</OperatingSystem></Ads>");
    const AdsCenter& ads = *AdsCenter::GetInstance();
    {
        const AdsPause outer;
        {
            const AdsPause inner;
            EXPECT_FALSE(ads.IsRunning());
        }
        EXPECT_FALSE(ads.IsRunning());
    }
    EXPECT_TRUE(ads.IsRunning());
}

// The shut-down lets go of the singletons; a pause that ends afterwards
// must not make the ads centre again.
TEST(PlatformServices, APauseThatEndsAfterTheShutDownMakesNoAdsCentre) {
    // The pause ends after the reset has dropped the singletons. FindFrameworkSingleton, unlike
    // GetInstance, creates nothing, so a null result means the pause's end made no new centre.
    const testing::LoaderDataFolder data;
    data.WriteFrameworkSettings("<Ads><OperatingSystem>Windows</OperatingSystem></Ads>");
    {
        const AdsPause pause;
        ResetFrameworkSingletons();
    }
    EXPECT_EQ(FindFrameworkSingleton<AdsCenter>(), nullptr);
}

}  // namespace
}  // namespace kol
