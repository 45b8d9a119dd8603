#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

class Window;

// Services that other platforms offer and a desktop build does not have. On
// this platform each is a placeholder whose answers switch the features that
// use it off: not available, not connected, no provider. They fire no events
// and never fail.

struct GameSocialCenterScore {
    std::string playerAlias;
    int64_t score = 0;
};

class GameSocialCenterEventSink {
public:
    virtual ~GameSocialCenterEventSink() = default;
    virtual void OnPlayerChanged() {}
    virtual void OnScoreReported(int /*status*/) {}
    virtual void OnScoresLoaded(const std::vector<GameSocialCenterScore>& /*scores*/) {}
};

// The platform's game centre: the signed-in player and the leaderboards.
class GameSocialCenter : public FrameworkSingleton, public EventSourceT<GameSocialCenterEventSink> {
public:
    static GameSocialCenter* GetInstance();

    virtual bool IsAvailable() const = 0;
    virtual std::string GetPlayerAlias() const = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;
    // The answer arrives through OnScoresLoaded.
    virtual void RequestScores(int timeScope, int playerScope) = 0;
};

class GameSocialCenterDummyImpl : public GameSocialCenter {
public:
    bool IsAvailable() const override { return false; }
    std::string GetPlayerAlias() const override { return {}; }
    void ReportScore(const std::string& /*leaderboardId*/, int64_t /*score*/) override {}
    void RequestScores(int /*timeScope*/, int /*playerScope*/) override {}
};

class FacebookEventSink {
public:
    virtual ~FacebookEventSink() = default;
    virtual void OnFacebookLoggedIn() {}
    virtual void OnFacebookLoggedOut() {}
};

// The social network login.
class Facebook : public FrameworkSingleton, public EventSourceT<FacebookEventSink> {
public:
    static Facebook* GetInstance();

    virtual bool IsConnected() const = 0;
    // Whether a login could be started; its end is told through the sinks.
    virtual bool Connect(Window* window) = 0;
    virtual void Disconnect() = 0;
};

class FacebookDummyImpl : public Facebook {
public:
    bool IsConnected() const override { return false; }
    bool Connect(Window* /*window*/) override { return false; }
    void Disconnect() override {}
};

// Whether the network can be reached.
class Reachability : public FrameworkSingleton {
public:
    static Reachability* GetInstance();

    virtual bool IsReachable() const = 0;
};

class ReachabilityDummyImpl : public Reachability {
public:
    bool IsReachable() const override { return true; }
};

// Whether ads are shown. Ads run on the operating systems that the settings
// "framework/Ads" "OperatingSystem" list, separated by commas.
class AdsCenter : public FrameworkSingleton {
public:
    static AdsCenter* GetInstance();

    AdsCenter();

    bool IsRunning() const { return running_; }
    // Stops ads for a scope and answers whether they were running; the scope
    // ends with ResumeAds given that answer, so only the outermost scope
    // restarts them.
    bool SuspendAds();
    void ResumeAds(bool wasRunning);

private:
    bool running_ = false;
};

// Ads stay away while it lives: a screen that must not show them runs in its
// scope. Of nested pauses only the outermost lets them run again.
class AdsPause {
public:
    AdsPause() : wasRunning_(AdsCenter::GetInstance()->SuspendAds()) {}
    // Resumes through the ads centre only while it exists: a pause that ends
    // after the shut-down makes no new centre.
    ~AdsPause();
    AdsPause(const AdsPause&) = delete;
    AdsPause& operator=(const AdsPause&) = delete;

private:
    bool wasRunning_;
};

// Promotional mail and the rating: asked whether the rate-game buttons are
// to be disabled, and to open the review page for the window.
class InfoMailProvider : public RefCounter {
public:
    virtual bool IsRateGameDisabled() const = 0;
    virtual void OpenReviewPage(Window* window) = 0;
};

// Promotional pages: the newsletter and the more-games page, the named
// information pages ("NewsLetter", "Feedback") and the external pages
// ("support", "privacy", "terms"), each opened for the window.
class InfoPageProvider : public RefCounter {
public:
    virtual bool IsNewsletterDisabled() const = 0;
    virtual void OpenMoreGamesPage() = 0;
    virtual void OpenInfoPage(Window* window, const std::string& name) = 0;
    virtual void OpenExternalPage(Window* window, const std::string& name) = 0;
};

// The providers of promotional mail and pages. This platform has none; a
// platform that has them sets them. The callers skip what they would ask of
// an absent one.
class InfoMailCenter : public FrameworkSingleton {
public:
    static InfoMailCenter* GetInstance();

    InfoMailProvider* GetMailProvider() const { return mailProvider_.Get(); }
    InfoPageProvider* GetPageProvider() const { return pageProvider_.Get(); }
    void SetMailProvider(const RefCounterPtr<InfoMailProvider>& provider) { mailProvider_ = provider; }
    void SetPageProvider(const RefCounterPtr<InfoPageProvider>& provider) { pageProvider_ = provider; }

private:
    RefCounterPtr<InfoMailProvider> mailProvider_;
    RefCounterPtr<InfoPageProvider> pageProvider_;
};

}  // namespace kol
