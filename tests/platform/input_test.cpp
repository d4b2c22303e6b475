/*
 * Drives the input layer with synthetic keys and mouse events, then checks the messages the window
 * receives and the key state they leave. SendKeyEvent, the InjectMouse calls and SDL_PushEvent
 * only queue input; a pump delivers it, so a test injects, pumps, then reads Recorded() or the key
 * state. A single WindowPumpMessages holds back a release whose press it has just delivered, so
 * tests that want the whole sequence use PumpAll and the pacing tests pump by hand. Recorded
 * messages and key state carry over between steps of a test, which is why a key pressed in one
 * step is released before the next relies on it.
 */
#include "platform/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input_internal.h"
#include "platform/window_internal.h"
#include "window_fixture.h"

namespace {

using qktest::PumpAll;
using qktest::Recorded;
using qktest::RecordedMessage;
using qktest::RecordedOf;
using qktest::WindowTest;

// The mapping takes both the physical position (scancode) and the layout's symbol (keycode),
// because neither is enough alone. A Latin letter follows the symbol, so position A with symbol q
// gives 'Q', while digits follow the position. Left and right modifiers keep separate codes at
// this stage; they are merged only in the delivered message.
TEST(VirtualKeyTest, DesktopKeysMapToTheGamesCodes) {
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode key;
    // Matters for the keypad rows: KP_8 gives 0x68's neighbours' kind of digit code when on, but
    // 0x26, the same code as the Up arrow, when off.
    int numLock;
    // Zero means the key has no code and so nothing to deliver.
    int vk;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 1, 'A'},
      {SDL_SCANCODE_A, SDLK_q, 1, 'Q'},      // a layout with Q where A is
      {SDL_SCANCODE_A, 0x444, 1, 'A'},       // a layout without Latin letters: by position
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 1, '1'},  // digits by position
      {SDL_SCANCODE_0, SDLK_0, 1, '0'},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 1, 0x08},
      {SDL_SCANCODE_TAB, SDLK_TAB, 1, 0x09},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 1, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 1, 0x0D},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 1, 0xA0},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 1, 0xA1},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 1, 0xA2},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 1, 0xA3},
      {SDL_SCANCODE_LALT, SDLK_LALT, 1, 0xA4},
      {SDL_SCANCODE_RALT, SDLK_RALT, 1, 0xA5},
      {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 1, 0x14},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1, 0x1B},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 1, 0x20},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 1, 0x21},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 1, 0x22},
      {SDL_SCANCODE_END, SDLK_END, 1, 0x23},
      {SDL_SCANCODE_HOME, SDLK_HOME, 1, 0x24},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 1, 0x25},
      {SDL_SCANCODE_UP, SDLK_UP, 1, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 1, 0x27},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 1, 0x28},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 1, 0x2D},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 1, 0x2E},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 1, 0x60},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, 1, 0x61},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 1, 0x69},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0x26},  // Num Lock off: the keypad's arrows
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 0x2D},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0x0C},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 1, 0x6E},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 0x2E},
      {SDL_SCANCODE_F1, SDLK_F1, 1, 0x70},
      {SDL_SCANCODE_F10, SDLK_F10, 1, 0x79},
      {SDL_SCANCODE_F12, SDLK_F12, 1, 0x7B},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 1, 0x90},
      {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 1, 0x91},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 1, 0},  // no code in the game
      {SDL_SCANCODE_F13, SDLK_F13, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromSdl(c.sc, c.key, c.numLock), c.vk) << SDL_GetScancodeName(c.sc) << " numlock " << c.numLock;
}

// One keystroke half: up is 0 for a press and 1 for a release, passed straight to SendKeyEvent.
struct Typed {
  int vk;
  int up;
};

// Types the keys, pumps, and returns the key messages that arrived.
std::vector<RecordedMessage> TypeAndPump(const std::vector<Typed>& keys) {
  // Clearing first means the result holds this call's messages alone, so callers can compare sizes
  // and indexes from zero. Key state is not cleared and carries over from earlier calls.
  Recorded().clear();
  for (const Typed& k : keys) SendKeyEvent(k.vk, k.up);
  PumpAll();
  return Recorded();
}

// The lParam of a release: the key was down before, it is now going up, and the repeat count in
// the low bits is 1.
constexpr uint32_t kUp = kKeyWasDown | kKeyUpTransition | 1;
constexpr uint32_t kAlt = kKeyAltContext;

// A key is a system key when it is Alt itself, F10, or pressed with Alt but without Ctrl. The Alt
// context bit is separate from that choice: with Ctrl+Alt held, 'A' arrives as a plain key yet
// still carries kAlt. Alt's own release lacks the bit, since Alt is no longer held by then.
TEST_F(WindowTest, KeysArriveAsKeyOrSystemKeyMessagesWithTheAltContext) {
  struct Case {
    const char* what;
    std::vector<Typed> keys;
    std::vector<RecordedMessage> expected;
  } cases[] = {
      {"plain key", {{'A', 0}, {'A', 1}}, {{kWmKeyDown, 'A', 1}, {kWmKeyUp, 'A', kUp}}},
      {"Alt+Enter",
       {{kVkMenu, 0}, {kVkReturn, 0}, {kVkReturn, 1}, {kVkMenu, 1}},
       {{kWmSysKeyDown, kVkMenu, 1 | kAlt},
        {kWmSysKeyDown, kVkReturn, 1 | kAlt},
        {kWmSysKeyUp, kVkReturn, kUp | kAlt},
        {kWmSysKeyUp, kVkMenu, kUp}}},
      {"F10 alone is a system key", {{kVkF10, 0}, {kVkF10, 1}}, {{kWmSysKeyDown, kVkF10, 1}, {kWmSysKeyUp, kVkF10, kUp}}},
      {"Ctrl+Alt is no system key",
       {{kVkControl, 0}, {kVkMenu, 0}, {'A', 0}, {'A', 1}, {kVkMenu, 1}, {kVkControl, 1}},
       {{kWmKeyDown, kVkControl, 1},
        {kWmSysKeyDown, kVkMenu, 1 | kAlt},
        {kWmKeyDown, 'A', 1 | kAlt},
        {kWmKeyUp, 'A', kUp | kAlt},
        {kWmSysKeyUp, kVkMenu, kUp},
        {kWmKeyUp, kVkControl, kUp}}},
      {"right Shift arrives as Shift", {{kVkRShift, 0}, {kVkRShift, 1}}, {{kWmKeyDown, kVkShift, 1}, {kWmKeyUp, kVkShift, kUp}}},
      {"mouse-button codes change the state only", {{kVkLButton, 0}, {kVkLButton, 1}}, {}},
  };
  // The cases share one window and its key state, so each releases whatever it presses. A case
  // that left Alt down would turn the next one's keys into system keys.
  for (const Case& c : cases) {
    TypeAndPump(c.keys);
    // Must be an ASSERT: the loop below indexes Recorded() by the expected count and would run
    // past its end if messages were lacking.
    ASSERT_EQ(Recorded().size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(Recorded()[i].id, c.expected[i].id) << c.what << " #" << i;
      EXPECT_EQ(Recorded()[i].wParam, c.expected[i].wParam) << c.what << " #" << i;
      // Compared as 32 bits, so the way a flag in the top bit was widened into lParam makes no
      // difference.
      EXPECT_EQ((uint32_t)Recorded()[i].lParam, (uint32_t)c.expected[i].lParam) << c.what << " #" << i;
    }
  }
}

TEST_F(WindowTest, DesktopKeyEventsAreMappedAndRepeatsMarked) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(WindowSdlHandle());
  e.key.keysym.scancode = SDL_SCANCODE_KP_8;
  e.key.keysym.sym = SDLK_KP_8;
  SDL_PushEvent(&e);  // Num Lock is off after the reset: the keypad's Up
  // SDL_PushEvent copies the event, so the same struct can be changed and queued again as the
  // auto-repeat.
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  WindowPumpMessages();
  auto downs = RecordedOf(kWmKeyDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, (uintptr_t)kVkUp);
  EXPECT_EQ((uint32_t)downs[0].lParam, 1u);
  // Both presses come in one pump, since only a release is held back. The repeat differs from the
  // first press just by kKeyWasDown; its count stays 1.
  EXPECT_EQ((uint32_t)downs[1].lParam, 1u | kKeyWasDown);
  EXPECT_LT(KeyStateBits(kVkUp), 0);
}

TEST_F(WindowTest, KeyStateFollowsTheDeliveredMessagesWithToggles) {
  uint8_t state[256];
  SendKeyEvent(kVkRShift, 0);
  // Each byte of the array describes one key code: 0x80 is set while the key is held and 0x01 is
  // its toggle.
  ASSERT_EQ(ReadKeyboardState(state), 1);
  EXPECT_EQ(state[kVkShift] & 0x80, 0);  // not yet delivered
  WindowPumpMessages();
  ReadKeyboardState(state);
  EXPECT_EQ(state[kVkRShift] & 0x80, 0x80);
  // Right Shift marks its own code and the side-neutral kVkShift, but must leave the left one
  // alone.
  EXPECT_EQ(state[kVkShift] & 0x80, 0x80);
  EXPECT_EQ(state[kVkLShift] & 0x80, 0);
  // The held flag is the sign bit of the returned value, so a held key reads as negative.
  EXPECT_LT(KeyStateBits(kVkShift), 0);
  EXPECT_LT(AsyncKeyStateBits(kVkShift), 0);
  TypeAndPump({{kVkRShift, 1}});
  // Masked because the press also flipped the toggle in the low bit, which outlasts the release.
  // The asynchronous state below reports no toggle, so it can be compared with zero whole.
  EXPECT_EQ(KeyStateBits(kVkShift) & 0x8000, 0);
  EXPECT_EQ(AsyncKeyStateBits(kVkShift), 0);

  // Each press flips a key's toggle; a tap of Caps Lock turns it on, a second one off.
  EXPECT_EQ(KeyStateBits(kVkCapital), 0);
  TypeAndPump({{kVkCapital, 0}, {kVkCapital, 1}});
  EXPECT_EQ(KeyStateBits(kVkCapital), 1);
  ReadKeyboardState(state);
  EXPECT_EQ(state[kVkCapital], 0x01);
  TypeAndPump({{kVkCapital, 0}, {kVkCapital, 1}});
  EXPECT_EQ(KeyStateBits(kVkCapital), 0);

  // Mouse buttons are keys of the state; a typed button-up releases one held by the mouse.
  InjectMouseButton(kVkLButton, 1, 5, 5);
  WindowPumpMessages();
  EXPECT_LT(KeyStateBits(kVkLButton), 0);
  EXPECT_LT(AsyncKeyStateBits(kVkLButton), 0);
  TypeAndPump({{kVkLButton, 1}});
  EXPECT_EQ(KeyStateBits(kVkLButton) & 0x8000, 0);
}

TEST_F(WindowTest, LockTogglesStartFromTheDesktopsLocks) {
  SDL_Keymod before = SDL_GetModState();
  SDL_SetModState((SDL_Keymod)(KMOD_CAPS | KMOD_NUM));
  // The reset reads the desktop's locks, so it has to come after SDL_SetModState.
  KeyStateTestReset();
  EXPECT_EQ(KeyStateBits(kVkCapital), 1);
  EXPECT_EQ(KeyStateBits(kVkNumLock), 1);
  EXPECT_EQ(KeyStateBits(kVkScroll), 0);
  SDL_SetModState(KMOD_NONE);
  // Kept by us from then on: the desktop changing its lamps does not change them.
  EXPECT_EQ(KeyStateBits(kVkCapital), 1);
  // The desktop now says Caps Lock is off. One tap giving 0 shows that the kept value 1 was
  // flipped; a toggle read afresh as 0 would have become 1.
  TypeAndPump({{kVkCapital, 0}, {kVkCapital, 1}});
  EXPECT_EQ(KeyStateBits(kVkCapital), 0);
  // SDL's modifier state is shared by the whole process, so it is put back for later tests. The
  // checks above are EXPECTs, so a failed one still reaches this line.
  SDL_SetModState(before);
}

TEST_F(WindowTest, MouseButtonsAndWheelArriveAtClientPositions) {
  InjectMouseMove(100, 200);
  InjectMouseButton(kVkLButton, 1, 10, 20);
  InjectMouseButton(kVkRButton, 1, 11, 21);
  InjectMouseButton(kVkLButton, 0, 12, 22);
  InjectMouseButton(kVkMButton, 1, 13, 23);
  InjectMouseWheel(2);
  InjectMouseWheel(-1);
  InjectMouseButton(kVkMButton, 0, 14, 24);
  InjectMouseButton(kVkRButton, 0, 15, 25);
  PumpAll();

  // The low word of wParam lists the buttons held after the event: a press includes its own
  // button, a release leaves it out. The high word of a wheel message is 120 per notch, so 2
  // notches give 240 and -1 gives -120, which is 0xFF88 in 16 bits. The wheel calls pass no
  // position and so report the last one, (13, 23).
  const RecordedMessage expected[] = {
      {kWmMouseMove, 0, MessagePack(100, 200)},
      {kWmLButtonDown, kMkLButton, MessagePack(10, 20)},
      {kWmRButtonDown, kMkLButton | kMkRButton, MessagePack(11, 21)},
      {kWmLButtonUp, kMkRButton, MessagePack(12, 22)},
      {kWmMButtonDown, kMkRButton | kMkMButton, MessagePack(13, 23)},
      {kWmMouseWheel, kMkRButton | kMkMButton | (240u << 16), MessagePack(13, 23)},
      {kWmMouseWheel, kMkRButton | kMkMButton | (0xFF88u << 16), MessagePack(13, 23)},
      {kWmMButtonUp, kMkRButton, MessagePack(14, 24)},
      {kWmRButtonUp, 0, MessagePack(15, 25)},
  };
  ASSERT_EQ(Recorded().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Recorded()[i].id, expected[i].id) << "#" << i;
    EXPECT_EQ(Recorded()[i].wParam, expected[i].wParam) << "#" << i;
    EXPECT_EQ(Recorded()[i].lParam, expected[i].lParam) << "#" << i;
  }
  EXPECT_EQ(MessageSignedHigh(Recorded()[6].wParam), -120);
}

TEST_F(WindowTest, AReleaseInThePumpOfItsPressWaitsForTheNextPumpAndKeepsItsPlace) {
  // A touchpad tap: the press and the release arrive together, with a move after them.
  InjectMouseButton(kVkLButton, 1, 10, 20);
  InjectMouseButton(kVkLButton, 0, 10, 20);
  InjectMouseMove(30, 40);
  SendKeyEvent(kVkSpace, 0);
  SendKeyEvent(kVkSpace, 1);
  WindowPumpMessages();
  // The held release also holds everything queued behind it. Letting the move or the Space press
  // through would put them ahead of the button-up.
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].id, (uint32_t)kWmLButtonDown);
  EXPECT_LT(KeyStateBits(kVkLButton), 0);
  // The release alone: the frame that reads it reads it where the button went up.
  WindowPumpMessages();
  // A delivered mouse release ends the pump, so the move waits although nothing else blocks it.
  ASSERT_EQ(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[1].id, (uint32_t)kWmLButtonUp);
  EXPECT_EQ(Recorded()[1].lParam, MessagePack(10, 20));
  // The move and the key's press; the key's release waits once more.
  WindowPumpMessages();
  ASSERT_EQ(Recorded().size(), 4u);
  EXPECT_EQ(Recorded()[2].id, (uint32_t)kWmMouseMove);
  EXPECT_EQ(Recorded()[3].id, (uint32_t)kWmKeyDown);
  EXPECT_LT(KeyStateBits(kVkSpace), 0);
  WindowPumpMessages();
  ASSERT_EQ(Recorded().size(), 5u);
  EXPECT_EQ(Recorded()[4].id, (uint32_t)kWmKeyUp);
  EXPECT_EQ(KeyStateBits(kVkSpace) & 0x8000, 0);
}

// The first pump delivers only the opening press. Of the three events then queued, the next pump
// gives the release and stops, the one after gives the second press and holds its release, and the
// last gives that release. A frame that looks only once per pump therefore sees both clicks.
TEST_F(WindowTest, AReleaseEndsThePumpsMouseSoADoubleClickGivesTwoClicks) {
  // Both clicks of a double click arrive between two frames, after the first press was seen.
  InjectMouseButton(kVkLButton, 1, 10, 20);
  WindowPumpMessages();
  InjectMouseButton(kVkLButton, 0, 10, 20);
  InjectMouseButton(kVkLButton, 1, 11, 21);
  InjectMouseButton(kVkLButton, 0, 11, 21);
  const uint32_t expected[] = {kWmLButtonDown, kWmLButtonUp, kWmLButtonDown, kWmLButtonUp};
  // Starts at 1 because message 0 was delivered by the pump above; after pump n there are n + 1
  // messages.
  for (size_t pump = 1; pump < std::size(expected); ++pump) {
    WindowPumpMessages();
    ASSERT_EQ(Recorded().size(), pump + 1) << "pump " << pump;
    EXPECT_EQ(Recorded()[pump].id, expected[pump]) << "pump " << pump;
  }
}

TEST(TextInputTest, SwitchingReportsThePreviousState) {
  // This test has no window fixture, so it picks a driver that needs no display. The final 0 keeps
  // a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Sets a known starting state; its result depends on what ran before and is ignored.
  SetTextInputEnabled(1);
  EXPECT_EQ(SetTextInputEnabled(0), 1);
  EXPECT_EQ(SetTextInputEnabled(0), 0);  // already off
  EXPECT_EQ(SetTextInputEnabled(1), 0);
}

}  // namespace
