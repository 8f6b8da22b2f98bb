#pragma once
// The message window: one line in a box at the top of the screen. It has no hit
// test; any key or click closes it.
#include <string_view>

#include "engine/engine.h"

namespace tarnwick {

void draw_message_window(Point display_size, std::string_view text, Display& display);

}  // namespace tarnwick
