#pragma once

#include <string>
#include <vector>

#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/testing/TestArt.h"
#include "host/sound/testing/SoundFiles.h"

namespace kol::testing {

// The element "Message" of the layout, for a test that writes more popups beside it.
inline std::string MessageLayout(const std::string& keys, const std::string& buttonKeys = "") {
    return "<Message><Width>600</Width><Position>center,center</Position><Center>0.5,0.5</Center>" + keys +
           "<TText><Header><Source>Box</Source><Width>500</Width><Position>center,top+10</Position>"
           "<Center>0.5,0</Center></Header>"
           "<Message><Source>Box</Source><Width>400</Width><Position>center,top+40</Position>"
           "<Center>0.5,0</Center></Message></TText>"
           "<TButton><OK><Source>gfx/ok</Source></OK><Yes><Source>gfx/yes</Source></Yes>"
           "<No><Source>gfx/no</Source></No><Cancel><Source>gfx/cancel</Source>" +
           buttonKeys + "</Cancel></TButton></Message>";
}

// The message box layout "framework/Popups/Message" of a test, 600 wide and
// centred: a header and a message in the font "Box" (characters 10 wide,
// lines 10 high), the four standard buttons of 100 x 30 in the row, and the
// layout's own further keys. The sound event "Ding" plays a long tone.
class MessageScreenFixture : public StdScreensFixture {
protected:
    MessageScreenFixture() {
        WriteBoxFont(environment.GetData(), "Box", PrintableAsciiCharacters(), 10, 10);
        for (const char* button : {"ok", "yes", "no", "cancel"}) {
            WriteDataPicture(environment.GetData(), std::string("gfx/") + button + "_s",
                             MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        }
        environment.GetData().WriteGameData("xml/sfx.xml", "<sfx><Ding><File>tone.wav</File></Ding></sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        environment.GetData().WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
    }

    // The layout with the keys and elements; the context is made on first use.
    void WriteMessageLayout(const std::string& keys, const std::string& buttonKeys = "") {
        WriteFramework("<Popups>" + MessageLayout(keys, buttonKeys) + "</Popups>");
        if (!context) {
            MakeContext();
        }
    }
    RefCounterPtr<MessageScreen> MakeTemplate() {
        return MakeRef<MessageScreen>(context, "framework/Popups/Message", ProgressInfo());
    }
    static MessageDescription MakeMessage(const std::string& text, std::vector<int32_t> buttons) {
        return MessageDescription("Question", text, std::move(buttons), kMessageButtonCancel, std::string());
    }
};

}  // namespace kol::testing
