/*
 * Supplies the desktop's placeholder services. The ads centre's constructor decides once whether
 * ads run, from the settings store's list of operating systems.
 */
#include "engine/platform/PlatformServices.h"

#include <algorithm>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

namespace {

std::string ReadAdsOperatingSystems() {
    try {
        RefCounterPtr<SettingsNode> settings;
        // A missing node and a thrown Exception both end in the empty answer below.
        if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode("framework/Ads", settings)) {
            return settings->GetString("OperatingSystem");
        }
    } catch (const Exception&) {
        // Without readable settings ads do not run.
    }
    return {};
}

}  // namespace

GameSocialCenter* GameSocialCenter::GetInstance() {
    return GetFrameworkSingleton<GameSocialCenterDummyImpl>();
}

Facebook* Facebook::GetInstance() {
    return GetFrameworkSingleton<FacebookDummyImpl>();
}

Reachability* Reachability::GetInstance() {
    return GetFrameworkSingleton<ReachabilityDummyImpl>();
}

AdsCenter* AdsCenter::GetInstance() {
    return GetFrameworkSingleton<AdsCenter>();
}

AdsCenter::AdsCenter() {
    const std::string current =
        PlatformSingleton::GetOperatingSystemName(PlatformSingleton::GetCurrentOperatingSystem());
    const std::vector<std::string> names = SplitString(ReadAdsOperatingSystems(), ',');
    // An entry counts only when it equals the current system's name: with a list "A,B" and the
    // current name "B", ads run.
    running_ = std::find(names.begin(), names.end(), current) != names.end();
}

bool AdsCenter::SuspendAds() {
    // With nested pauses the outer suspend answers true and the inner one false. The inner
    // ResumeAds(false) leaves ads stopped, and only the outer ResumeAds(true) restarts them.
    const bool wasRunning = running_;
    running_ = false;
    return wasRunning;
}

void AdsCenter::ResumeAds(bool wasRunning) {
    if (wasRunning) {
        running_ = true;
    }
}

AdsPause::~AdsPause() {
    if (AdsCenter* ads = FindFrameworkSingleton<AdsCenter>()) {
        ads->ResumeAds(wasRunning_);
    }
}

InfoMailCenter* InfoMailCenter::GetInstance() {
    return GetFrameworkSingleton<InfoMailCenter>();
}

}  // namespace kol
