#pragma once
// SDL2's keyboard and mouse events as the game's input. Kept apart from the back end
// and free of SDL's headers, so the tables can be tested without a window: the
// numbers are SDL2's (a character key is its character, any other key 2^30 plus its
// USB scancode; the modifier masks and button numbers of SDL_keycode.h and
// SDL_mouse.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include "input.h"

namespace tarnwick::engine::sdl {

// The game's key for an SDL2 key code, or none for a key the game does not use.
std::optional<KeyCode> key_code(int32_t sdl_keycode);

// A key-down event: the key with the Alt, Ctrl and Shift states of either side.
std::optional<Key> key_down(int32_t sdl_keycode, uint16_t sdl_modifiers);

// A text-input event gives the one key that no key code stands for: a typed "?".
std::optional<Key> text_input(std::string_view text);

// Button 1 is the left, 3 the right; a release is a click.
void mouse_button(Mouse& mouse, uint8_t button, bool pressed);

}  // namespace tarnwick::engine::sdl
