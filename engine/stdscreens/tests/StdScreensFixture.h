#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/testing/TestTObject.h"
#include "engine/ui/testing/TestTObjectTypes.h"

namespace kol::testing {

// A context without a display over the recording renderer, the test
// T-object types, a clock that stands still until the test moves it, and
// the screen layouts of the test in the settings document "screens".
class StdScreensFixture : public ::testing::Test {
protected:
    StdScreensFixture() {
        environment.GetData().WriteFrameworkSettings("");
        RegisterTestTObjectTypes(&objects);
    }
    ~StdScreensFixture() override { context.Reset(); }

    // The elements go below the root of "framework"; drops what was read before.
    void WriteFramework(const std::string& elements) const {
        environment.GetData().WriteFrameworkSettings(elements);
        ResourceLoader::GetInstance()->ClearCache();
    }
    // The elements go below the root of the document "screens".
    void WriteScreens(const std::string& elements) const {
        environment.GetData().WriteGameData("xml/screens.xml", "<screens>" + elements + "</screens>");
        ResourceLoader::GetInstance()->ClearCache();
    }
    GameContext& MakeContext(TestRenderer renderer = TestRenderer::Recording) {
        context = environment.CreateContext(renderer);
        return *context;
    }
    RecordingRenderer& Recorder() const { return static_cast<RecordingRenderer&>(*context->GetRenderer()); }
    ScreenDescription Describe(const std::string& name, ScreenKind kind = ScreenKind::Screen) const {
        return ScreenDescription::Find("screens/" + name, kind, nullptr);
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const CapturingLogBackend::Entry& entry : log.Entries()) {
            if (entry.severity == LogSeverityInfo) {
                lines.push_back(entry.message);
            }
        }
        return lines;
    }

    // A window of 800 x 600 over a world of the same size, as the picture
    // tests want it: the device draws straight into its back buffer.
    static constexpr const char* kWindowed800x600 =
        "<GameContext><Window><Fullscreen>false</Fullscreen>"
        "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
        "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>";

    FakeClock clock;
    CapturingLogBackend log;
    GameContextTestEnvironment environment;
    TObjectJournal objects;
    RefCounterPtr<GameContext> context;
};

}  // namespace kol::testing
