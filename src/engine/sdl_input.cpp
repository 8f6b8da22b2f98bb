/*
 * Translates SDL2's key codes, typed text and mouse buttons into the game's input by fixed number
 * ranges. Key presses pass through key_code and then gain their modifiers, while the question mark
 * takes its own way through text_input because the character depends on the keyboard layout.
 */
#include "engine/sdl_input.h"

#include "engine/frame.h"

namespace tarnwick::engine::sdl {
namespace {

constexpr int32_t kScancodeBit = 1 << 30;
// Each mask joins the left and right bit of its modifier: 0x0003 is 0x0001 and 0x0002.
constexpr uint16_t kShift = 0x0003;
constexpr uint16_t kCtrl = 0x00C0;
constexpr uint16_t kAlt = 0x0300;

// Relies on KeyCode listing each run without gaps and in order: 'c' is 2 past 'a', so it gives A
// plus 2. Reordering the enum would silently change keys.
constexpr KeyCode offset(KeyCode first, int32_t by) {
  return static_cast<KeyCode>(static_cast<uint32_t>(first) + static_cast<uint32_t>(by));
}

}  // namespace

std::optional<KeyCode> key_code(int32_t k) {
  if (k >= '1' && k <= '9') return offset(KeyCode::D1, k - '1');
  if (k == '0') return KeyCode::D0;
  if (k >= 'a' && k <= 'z') return offset(KeyCode::A, k - 'a');
  if (k == '\r') return KeyCode::Enter;
  if (k == ' ') return KeyCode::Space;
  if (k == 27) return KeyCode::Esc;
  if ((k & kScancodeBit) == 0) return std::nullopt;
  // The right arrow arrives as 1073741903, which is 2^30 + 79, and leaves 79 here.
  const int32_t scancode = k & ~kScancodeBit;
  if (scancode >= 89 && scancode <= 97) return offset(KeyCode::NumPad1, scancode - 89);
  if (scancode == 98) return KeyCode::NumPad0;
  if (scancode >= 58 && scancode <= 69) return offset(KeyCode::F1, scancode - 58);
  switch (scancode) {
    case 79: return KeyCode::Right;
    case 80: return KeyCode::Left;
    case 81: return KeyCode::Down;
    case 82: return KeyCode::Up;
    default: return std::nullopt;  // the keypad's Enter (88) among them
  }
}

std::optional<Key> key_down(int32_t sdl_keycode, uint16_t mods) {
  const std::optional<KeyCode> code = key_code(sdl_keycode);
  if (!code) return std::nullopt;
  return Key{*code, (mods & kAlt) != 0, (mods & kCtrl) != 0, (mods & kShift) != 0};
}

std::optional<Key> text_input(std::string_view text) {
  // Several question marks in one text still give a single key.
  if (text.find('?') == std::string_view::npos) return std::nullopt;
  return Key::plain(KeyCode::QuestionMark);
}

// Buttons other than these two leave the mouse unchanged.
void mouse_button(Mouse& mouse, uint8_t button, bool pressed) {
  if (button == 1) press_button(mouse, MouseButton::Left, pressed);
  if (button == 3) press_button(mouse, MouseButton::Right, pressed);
}

}  // namespace tarnwick::engine::sdl
