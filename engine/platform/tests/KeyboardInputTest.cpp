/*
 * Drives host window messages through impl::TranslateKeyboardMessage into a keyboard source, which
 * forwards them through a relay to a KeyRecorder, then compares the recorded text. The fixture
 * attaches the relay before the recorder and detaches them in reverse order. Separate tests check
 * the scan-code table, which maps a scan code plus extended flag to an engine key code: its row
 * count, that no position repeats, and lookups for the named keys. The translation tests cover the
 * two Enter keys, unknown keys and unmatched releases, losing and regaining focus, key repeat, and
 * the dropping of control characters.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/ScanCodeTable.h"
#include "engine/platform/tests/InputRecorders.h"
#include "host/win/Messages.h"

namespace kol {
namespace {

using host::win::KeyParams;
using host::win::MakeKeyLParam;
using testing::KeyRecorder;
using Events = std::vector<std::string>;

// kScanF9 has no row in the table, and the unknown-key test relies on that.
constexpr int kScanA = 30;
constexpr int kScanLeftShift = 42;
constexpr int kScanEnter = 28;
constexpr int kScanF9 = 67;

// Packs the scan code, extended flag and repeat flag into lParam; the other two KeyParams fields
// stay false.
impl::WindowMessage KeyDown(int scanCode, bool extended = false, bool repeat = false) {
    return {host::win::kNoWindow, host::win::WM_KEYDOWN, 0,
            MakeKeyLParam(KeyParams{scanCode, extended, false, repeat, false})};
}

// Passes true for the last two KeyParams fields, where KeyDown passes the repeat flag and false.
impl::WindowMessage KeyUp(int scanCode, bool extended = false) {
    return {host::win::kNoWindow, host::win::WM_KEYUP, 0,
            MakeKeyLParam(KeyParams{scanCode, extended, false, true, true})};
}

// The character travels in wParam, and lParam reuses kScanA's key data, so only the character and
// the repeat flag vary.
impl::WindowMessage Char(char16_t character, bool repeat = false) {
    return {host::win::kNoWindow, host::win::WM_CHAR, character,
            MakeKeyLParam(KeyParams{kScanA, false, false, repeat, false})};
}

// A message with no parameters, used for the focus notifications.
impl::WindowMessage Plain(std::uint32_t message) {
    return {host::win::kNoWindow, message, 0, 0};
}

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard_.AddSink(&relay_);
        relay_.AddSink(&recorder_);
    }
    void TearDown() override {
        relay_.RemoveSink(&recorder_);
        keyboard_.RemoveSink(&relay_);
    }

    // Feeds the messages in order and returns only what the recorder collected during this call,
    // because Take empties it.
    Events Translate(std::initializer_list<impl::WindowMessage> messages) {
        for (const impl::WindowMessage& message : messages) {
            impl::TranslateKeyboardMessage(message, keyboard_);
        }
        return recorder_.Take();
    }

    KeyboardInputEventSource keyboard_;
    KeyboardInputEventRelay relay_;
    KeyRecorder recorder_;
};

// There are 94 rows but only 91 distinct keys. Positions are unique, yet three rows map onto keys
// already present; for example, scan codes 42 and 54 both give 59.
TEST(ScanCodeTable, HasOneRowPerKeyPositionForEveryKeyButTheThreeWithoutAScanCode) {
    const auto rows = impl::ScanCodeTable();
    ASSERT_EQ(rows.size(), 94u);
    std::set<std::pair<int, bool>> positions;
    std::set<EngineKeyCode> keys;
    for (const impl::ScanCodeRow& row : rows) {
        EXPECT_TRUE(positions.emplace(row.scanCode, row.extended).second)
            << "scan code " << int{row.scanCode} << " extended " << row.extended << " twice";
        keys.insert(row.key);
    }
    EXPECT_EQ(keys.size(), 91u);
    for (const EngineKeyCode missing : {62, 92, 93}) {
        EXPECT_FALSE(keys.contains(missing)) << missing;
    }
    EXPECT_EQ(impl::FindEngineKey(42, false), 59);
    EXPECT_EQ(impl::FindEngineKey(54, false), 59);
    EXPECT_EQ(impl::FindEngineKey(29, true), 60);
    EXPECT_EQ(impl::FindEngineKey(72, true), 74);   // Up
    EXPECT_EQ(impl::FindEngineKey(72, false), 80);  // keypad 8
    EXPECT_EQ(impl::FindEngineKey(kScanF9, false), std::nullopt);
}

TEST(ScanCodeTable, EachNamedKeyIsTheKeyAtItsPosition) {
    struct Case {
        EngineKeyCode key;
        int scanCode;
        bool extended;
    };
    const Case cases[] = {
        {kKeyEscape, 1, false},   {kKeyF5, 63, false},    {kKeyBackspace, 14, false},
        {kKeyEnter, 28, false},   {kKeyShift, 42, false}, {kKeyControl, 29, false},
        {kKeyAlt, 56, false},     {kKeySpace, 57, false}, {kKeyInsert, 82, true},
        {kKeyDelete, 83, true},   {kKeyPageUp, 73, true}, {kKeyPageDown, 81, true},
        {kKeyHome, 71, true},     {kKeyEnd, 79, true},    {kKeyLeft, 75, true},
        {kKeyRight, 77, true},    {kKeyUp, 72, true},     {kKeyDown, 80, true},
        {kKeyPadEnter, 28, true},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(impl::FindEngineKey(item.scanCode, item.extended), item.key)
            << "scan code " << item.scanCode << " extended " << item.extended;
    }
}

// An extended Enter gives 89 and a plain one gives 48, and each is followed by 93 on both press
// and release.
TEST_F(KeyboardInput, EitherEnterKeySendsItsOwnCodeThenTheSharedOne) {
    EXPECT_EQ(Translate({KeyDown(kScanEnter, true)}), (Events{"down 89", "down 93"}));
    EXPECT_EQ(Translate({KeyUp(kScanEnter, true)}), (Events{"up 89", "up 93"}));
    EXPECT_EQ(Translate({KeyDown(kScanEnter), KeyUp(kScanEnter)}),
              (Events{"down 48", "down 93", "up 48", "up 93"}));
    EXPECT_EQ(recorder_.LastSender(), &keyboard_);
}

TEST_F(KeyboardInput, KeysWithoutARowAndReleasesWithoutAPressSendNothing) {
    EXPECT_EQ(Translate({KeyDown(kScanF9), KeyUp(kScanF9)}), Events{});
    EXPECT_EQ(Translate({KeyUp(kScanA)}), Events{});
    // The message is changed to a system key-down after building. It is translated like an
    // ordinary press: extended scan code 56 sends 61, and the source then reports kKeyAlt as held.
    impl::WindowMessage systemKey = KeyDown(56, true);
    systemKey.message = host::win::WM_SYSKEYDOWN;
    EXPECT_EQ(Translate({systemKey}), Events{"down 61"});
    EXPECT_TRUE(keyboard_.IsKeyDown(kKeyAlt));
}

TEST_F(KeyboardInput, LosingTheFocusReleasesHeldKeysOnceInKeyOrder) {
    Translate({KeyDown(kScanLeftShift), KeyDown(kScanA)});
    // Losing focus releases held keys in ascending key code, 37 before 59, not in press order. A
    // second focus loss sends nothing because nothing is held any more.
    EXPECT_EQ(Translate({Plain(host::win::WM_KILLFOCUS)}), (Events{"up 37", "up 59"}));
    EXPECT_EQ(Translate({Plain(host::win::WM_KILLFOCUS), KeyUp(kScanA), KeyUp(kScanLeftShift)}), Events{});
    EXPECT_FALSE(keyboard_.IsKeyDown(kKeyShift));
    // Without the focus nothing counts; the later real releases find nothing held.
    EXPECT_EQ(Translate({KeyDown(kScanA), Char(u'a')}), Events{});
    EXPECT_EQ(Translate({Plain(host::win::WM_SETFOCUS), KeyUp(kScanA), KeyUp(kScanLeftShift)}), Events{});
    EXPECT_EQ(Translate({KeyDown(kScanA)}), Events{"down 37"});
}

TEST_F(KeyboardInput, AHeldKeyRepeatsOnlyWhileTheRepeatFlagIsSet) {
    EXPECT_EQ(Translate({KeyDown(kScanA), KeyDown(kScanA, false, true), Char(u'a', true), KeyUp(kScanA)}),
              (Events{"down 37", "down 37", "char 97", "up 37"}));
    // With repeat off, presses and characters flagged as repeats are dropped, while the first
    // press, its character and the release still pass.
    keyboard_.SetRepeatEnabled(false);
    EXPECT_EQ(Translate({KeyDown(kScanA), Char(u'a'), KeyDown(kScanA, false, true), Char(u'a', true),
                         KeyUp(kScanA)}),
              (Events{"down 37", "char 97", "up 37"}));
}

TEST_F(KeyboardInput, ControlCharactersAreDropped) {
    struct Case {
        char16_t character;
        bool sent;
    };
    // Rows sit at the edges of the ranges: 0 to 31 and 127 to 159 are dropped, while 32 to 126 and
    // 160 upward pass, including a lone high surrogate unit.
    const Case cases[] = {{0, false},  {9, false},        {13, false},   {31, false},
                          {32, true},  {126, true},       {127, false},  {159, false},
                          {160, true}, {u'\u00E9', true}, {0xD83D, true}};
    for (const Case& item : cases) {
        const Events expected = item.sent ? Events{"char " + std::to_string(int{item.character})} : Events{};
        EXPECT_EQ(Translate({Char(item.character)}), expected) << int{item.character};
    }
}

}  // namespace
}  // namespace kol
