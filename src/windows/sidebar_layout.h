#pragma once
// The side panel's layout: where its labels and inventory rows sit, its two
// buttons, and what a click on it would do.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine.h"
#include "item.h"

namespace tarnwick {

struct State;

enum class SidebarAction : uint8_t {
  MainMenu = 0,
  Help = 1,
  UseFood = 2,
  UseDose = 3,
  UseCardinalDose = 4,
  UseDiagonalDose = 5,
  UseStrongDose = 6,
};

// The inventory rows list the kinds in this order, skipping kinds not carried.
inline constexpr std::array<ItemKind, kItemKindCount> kSidebarKindOrder = {
    ItemKind::Food, ItemKind::Dose, ItemKind::CardinalDose, ItemKind::DiagonalDose, ItemKind::StrongDose};

struct SidebarLayout {
  // Carried items per kind, indexed by the kind's number; 0 for a kind not carried.
  std::array<int32_t, kItemKindCount> counts{};
  TextDraw menu_button;
  TextDraw help_button;
  Point origin;  // the panel's left column, and the row above the buttons
  Color text_color{255, 255, 255};
  Color background{41, 39, 41};
  Point mind_pos;
  Point bar_pos;
  Point will_pos;
  Point inventory_pos;
  std::optional<Rectangle> highlight;
  std::optional<SidebarAction> under_mouse;

  int32_t count(ItemKind kind) const { return counts[static_cast<uint32_t>(kind)]; }
};

// map_x is the map view's width: the panel starts in that column.
SidebarLayout sidebar_layout(int32_t map_x, int32_t panel_width, Point display_size, std::span<const Item> inventory,
                             Point mouse_tile, const TextMetrics& metrics);
// The panel of the running game, under the State's own mouse.
SidebarLayout sidebar_layout(const State& state, const TextMetrics& metrics);

}  // namespace tarnwick
