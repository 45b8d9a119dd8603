#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"

namespace kol::testing {

// What the picture tests share: a windowed game world of 800 x 600, the art
// of the graphics set "desktop", and one frame drawn on the software device.

inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

inline void WritePictureWindowSettings(const LoaderDataFolder& data) {
    data.WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>false</Fullscreen>"
        "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
        "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
}

// The first settings read chooses the edition's graphics set once; it happens
// here, before the set of the generated art is made current.
inline void UseDesktopGraphicsSet() {
    PlatformSingleton::GetInstance()->DetectFromEditionOnce();
    GraphicsSet desktop;
    desktop.name = "Desktop";
    desktop.source = "desktop";
    SetCurrentGraphicsSet(desktop);
}

// A screen as large as the picture.
inline RefCounterPtr<TestScreen> MakePictureScreen(const RefCounterPtr<GameContext>& context) {
    auto screen = MakeRef<TestScreen>(context);
    screen->bounds = {0.0f, 0.0f, static_cast<float>(kPictureWidth), static_cast<float>(kPictureHeight)};
    return screen;
}

// Draws the list on a frame cleared to a dark blue and compares the back
// buffer with the reference PNG.
inline void ExpectListPicture(GameContext& context, TObjectList& list, const std::string& reference) {
    auto& renderer = static_cast<impl::DXRenderer&>(*context.GetRenderer());
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear({36, 40, 52, 255});
    list.Draw();
    renderer.EndFrame();
    ExpectReferencePicture(reference, ReadDXBackBuffer(renderer));
}

}  // namespace kol::testing
