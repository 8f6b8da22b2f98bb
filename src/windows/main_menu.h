#pragma once
// The main menu: its entries, where they sit, and which one the mouse is over.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine.h"
#include "text_flow.h"

namespace tarnwick {

struct State;

enum class MenuItem : uint8_t { Resume = 0, NewGame = 1, Help = 2, Fullscreen = 3, SaveAndQuit = 4, Load = 5, Quit = 6 };

struct MenuLayout {
  // Header, entries and footer; at most 4 + 2 × 6 + 3 items. Kept in place so that
  // laying out the menu every frame costs no allocation.
  static constexpr size_t kMaxItems = 19;
  std::array<TextItem, kMaxItems> item_storage{};
  size_t item_count = 0;

  Rectangle window_rect;
  Rectangle inner_rect;
  Rectangle flow_rect;
  std::optional<Rectangle> highlight;
  std::optional<MenuItem> under_mouse;

  std::span<const TextItem> items() const { return {item_storage.data(), item_count}; }
};

// The menu of a game that is running (Resume ... Save and Quit) or over (New Game ... Quit).
MenuLayout main_menu_layout(Point display_size, bool game_over, Point mouse_tile, const TextMetrics& metrics);
// The menu of the game, with the State's own display size and mouse.
MenuLayout main_menu_layout(const State& state, const TextMetrics& metrics);

// Frame, inner area, the highlight under the entry, then the texts.
void draw_main_menu(const MenuLayout& layout, const TextMetrics& metrics, Display& display);

}  // namespace tarnwick
