#include "engine/opengl/input.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tarnwick::engine::opengl {
namespace {

constexpr KeyCode offset(KeyCode first, int by) {
  return static_cast<KeyCode>(static_cast<uint32_t>(first) + static_cast<uint32_t>(by));
}

// The flag of a modifier key, or none for every other key.
bool* modifier_flag(int key, ModifierState& m) {
  switch (key) {
    case GLFW_KEY_LEFT_ALT: return &m.left_alt;
    case GLFW_KEY_LEFT_CONTROL: return &m.left_ctrl;
    case GLFW_KEY_LEFT_SHIFT: return &m.left_shift;
    case GLFW_KEY_RIGHT_ALT: return &m.right_alt;
    case GLFW_KEY_RIGHT_CONTROL: return &m.right_ctrl;
    case GLFW_KEY_RIGHT_SHIFT: return &m.right_shift;
    default: return nullptr;
  }
}

Key with_modifiers(KeyCode code, const KeyboardEvent& e, const ModifierState& m) {
  return Key{code, e.alt || m.left_alt || m.right_alt, e.ctrl || m.left_ctrl || m.right_ctrl,
             e.shift || m.left_shift || m.right_shift};
}

bool is_letter_key(int key) { return key >= GLFW_KEY_A && key <= GLFW_KEY_Z; }

// The key by what it types: a key that types a letter is that letter's key, and a
// letter's place that types another character of US keyboards (',' on a French one)
// is the key of that character, whose number GLFW gives as the character's code. A
// place that types no such character, as on a layout without Latin letters, keeps
// its US letter, so that the game can still be played there.
int layout_key(int key, const char* typed) {
  if (typed == nullptr || typed[0] == '\0' || typed[1] != '\0') return key;
  const char c = typed[0];
  if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
  if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
  if (is_letter_key(key) && c > ' ' && c <= '~') return c;
  return key;
}

}  // namespace

KeyboardEvent keyboard_event(int key, int scancode, int action, int mods, const char* typed) {
  KeyboardEvent e;
  e.scancode = scancode < 0 ? 0 : static_cast<uint32_t>(scancode);
  e.pressed = action == GLFW_PRESS || action == GLFW_REPEAT;
  if (key != GLFW_KEY_UNKNOWN) e.key = layout_key(key, typed);
  e.shift = (mods & GLFW_MOD_SHIFT) != 0;
  e.ctrl = (mods & GLFW_MOD_CONTROL) != 0;
  e.alt = (mods & GLFW_MOD_ALT) != 0;
  return e;
}

std::optional<KeyCode> key_code(int k) {
  if (k >= GLFW_KEY_1 && k <= GLFW_KEY_9) return offset(KeyCode::D1, k - GLFW_KEY_1);
  if (k == GLFW_KEY_0) return KeyCode::D0;
  if (is_letter_key(k)) return offset(KeyCode::A, k - GLFW_KEY_A);
  if (k >= GLFW_KEY_KP_0 && k <= GLFW_KEY_KP_9) return offset(KeyCode::NumPad0, k - GLFW_KEY_KP_0);
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return offset(KeyCode::F1, k - GLFW_KEY_F1);
  switch (k) {
    case GLFW_KEY_ESCAPE: return KeyCode::Esc;
    case GLFW_KEY_LEFT: return KeyCode::Left;
    case GLFW_KEY_UP: return KeyCode::Up;
    case GLFW_KEY_RIGHT: return KeyCode::Right;
    case GLFW_KEY_DOWN: return KeyCode::Down;
    case GLFW_KEY_ENTER: return KeyCode::Enter;
    case GLFW_KEY_SPACE: return KeyCode::Space;
    default: return std::nullopt;  // the keypad's Enter and operators among them
  }
}

std::optional<KeyCode> keypad_scancode(uint32_t scancode) {
  // Rows 7-9, 4-6 and 1-3 of the keypad; 82 and 86 between them are its minus and plus.
  switch (scancode) {
    case 79: return KeyCode::NumPad7;
    case 80: return KeyCode::NumPad8;
    case 81: return KeyCode::NumPad9;
    case 83: return KeyCode::NumPad4;
    case 84: return KeyCode::NumPad5;
    case 85: return KeyCode::NumPad6;
    case 87: return KeyCode::NumPad1;
    case 88: return KeyCode::NumPad2;
    case 89: return KeyCode::NumPad3;
    default: return std::nullopt;
  }
}

void translate_keyboard_input(const KeyboardEvent& e, ModifierState& m, std::vector<Key>& keys,
                              const ShiftScancodes& shifts) {
  if (!e.pressed) {
    if (e.scancode == shifts.left) {
      m.left_shift = false;
    } else if (e.scancode == shifts.right) {
      m.right_shift = false;
    }
  }
  if (!e.key) {
    if (!e.pressed) return;
    if (auto code = keypad_scancode(e.scancode)) keys.push_back(with_modifiers(*code, e, m));
    return;
  }
  if (bool* flag = modifier_flag(*e.key, m)) {
    *flag = e.pressed;
    return;
  }
  if (!e.pressed) return;
  if (auto code = key_code(*e.key)) keys.push_back(with_modifiers(*code, e, m));
}

void received_character(uint32_t codepoint, std::vector<Key>& keys) {
  if (codepoint == '?') keys.push_back(Key::plain(KeyCode::QuestionMark));
}

void focus_changed(bool focused, ModifierState& modifiers) {
  if (!focused) modifiers = {};
}

void translate_cursor_position(double x, double y, const DisplayScale& scale, Mouse& mouse) {
  move_pointer(mouse, x, y, scale);
}

void translate_mouse_button(int button, bool pressed, Mouse& mouse) {
  if (button == GLFW_MOUSE_BUTTON_LEFT) press_button(mouse, MouseButton::Left, pressed);
  if (button == GLFW_MOUSE_BUTTON_RIGHT) press_button(mouse, MouseButton::Right, pressed);
}

}  // namespace tarnwick::engine::opengl
