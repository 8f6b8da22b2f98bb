#pragma once
// The end-screen window: its frame, its three buttons and which one the mouse is over.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine.h"
#include "text_flow.h"

namespace tarnwick {

enum class EndgameAction : uint8_t { NewGame = 0, Help = 1, MainMenu = 2 };

struct EndgameLayout {
  TextDraw new_game_button;
  TextDraw help_button;
  TextDraw menu_button;
  Rectangle window_rect;
  Rectangle inner_rect;  // where the end-screen text goes
  std::optional<Rectangle> highlight;
  std::optional<EndgameAction> under_mouse;
};

EndgameLayout endgame_layout(int32_t display_width, int32_t mouse_x, int32_t mouse_y, const TextMetrics& metrics);

// The black box, the end-screen text, the highlight, then the buttons over it.
void draw_endgame_window(const EndgameLayout& layout, std::span<const TextItem> text, const TextMetrics& metrics,
                         Display& display);

}  // namespace tarnwick
