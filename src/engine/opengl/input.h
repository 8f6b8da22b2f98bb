#pragma once
// GLFW's input events as the game's keys and mouse. No GLFW function is called here,
// only its key, modifier and button numbers are read, so the rules can be tested
// without a window.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/frame.h"
#include "input.h"

namespace tarnwick::engine::opengl {

// Which of the six modifier keys are held, as the back end saw them go down and up.
// A key takes a modifier from here or from the flags the platform sent with it.
struct ModifierState {
  bool left_alt = false;
  bool right_alt = false;
  bool left_ctrl = false;
  bool right_ctrl = false;
  bool left_shift = false;
  bool right_shift = false;

  friend constexpr bool operator==(const ModifierState&, const ModifierState&) = default;
};

// One keyboard event. `key` is GLFW's key number, none for a key GLFW has no name
// for (GLFW_KEY_UNKNOWN); `scancode` is the platform's code for the key (the X
// keycode under X11). An auto-repeat counts as a press.
struct KeyboardEvent {
  uint32_t scancode = 0;
  bool pressed = false;
  std::optional<int> key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The event of GLFW's key callback: its key, scancode, action and modifier bits, and
// what the key types in the keyboard layout in use (glfwGetKeyName of the key; none
// for a key that types nothing). GLFW names a printable key after its place on a US
// keyboard; a letter key is the letter it types, as the SDL2 back end sees it, so
// on a German layout the key labelled Y gives `Y`.
KeyboardEvent keyboard_event(int key, int scancode, int action, int mods, const char* typed = nullptr);

// The platform's scancodes of the two Shift keys. A Shift released while another
// key held the platform's attention may come without its key name; the scancode
// still says which Shift went up.
struct ShiftScancodes {
  uint32_t left = 50;  // X keycodes, as GLFW reports them under X11
  uint32_t right = 62;
};

// The game's key for a named key, or none for a key the game does not use.
std::optional<KeyCode> key_code(int glfw_key);

// The keypad digits that come without a key name, by their X keycode.
std::optional<KeyCode> keypad_scancode(uint32_t scancode);

// Tracks the modifier keys and appends the key of a press the game uses.
void translate_keyboard_input(const KeyboardEvent& event, ModifierState& modifiers, std::vector<Key>& keys,
                              const ShiftScancodes& shifts = {});

// A typed character: only "?" makes a key, whatever the layout needs to type it.
void received_character(uint32_t codepoint, std::vector<Key>& keys);

// Losing the focus forgets the held modifiers: their releases go to another window.
void focus_changed(bool focused, ModifierState& modifiers);

// The pointer through this frame's letterbox; a window too small for a tile leaves
// the mouse where it was.
void translate_cursor_position(double x, double y, const DisplayScale& scale, Mouse& mouse);

// GLFW's left and right buttons; a release is a click.
void translate_mouse_button(int button, bool pressed, Mouse& mouse);

}  // namespace tarnwick::engine::opengl
