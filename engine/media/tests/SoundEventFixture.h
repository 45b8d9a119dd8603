#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundLibrary.h"
#include "engine/media/testing/FakeAudio.h"

namespace kol::testing {

// A sound-event document in a data folder and a factory of fake players.
class SoundEventFixture : public ::testing::Test {
protected:
    // The elements go below the document's root.
    void WriteEvents(const std::string& elements) {
        data.WriteGameData("xml/sfx.xml", "<sfx>" + elements + "</sfx>");
    }

    CadiSoundLibrary MakeLibrary() { return CadiSoundLibrary(factory); }

    LoaderDataFolder data;
    CapturingLogBackend log;
    RefCounterPtr<FakeAudioFactory> factory = MakeRef<FakeAudioFactory>();
};

}  // namespace kol::testing
