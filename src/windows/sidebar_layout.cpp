/*
 * Places the side panel's labels, buttons and inventory rows, and works out which action the mouse
 * is over. Items are counted per kind first, because those counts decide which rows exist and
 * therefore where the later ones sit. Nothing is drawn or used here; the result is only a
 * SidebarLayout.
 */
#include "windows/sidebar_layout.h"

#include "state.h"

namespace tarnwick {

namespace {

constexpr SidebarAction use_action(ItemKind kind) {
  switch (kind) {
    case ItemKind::Food:
      return SidebarAction::UseFood;
    case ItemKind::Dose:
      return SidebarAction::UseDose;
    case ItemKind::CardinalDose:
      return SidebarAction::UseCardinalDose;
    case ItemKind::DiagonalDose:
      return SidebarAction::UseDiagonalDose;
    case ItemKind::StrongDose:
      return SidebarAction::UseStrongDose;
  }
  // Reached only by a value outside the enumerators; the function still has to return something.
  return SidebarAction::UseFood;
}

}  // namespace

SidebarLayout sidebar_layout(int32_t map_x, int32_t panel_width, Point display_size, std::span<const Item> inventory,
                             Point mouse_tile, const TextMetrics& metrics) {
  const int32_t x0 = map_x;
  const int32_t h = display_size.y;
  const TextOptions left{0, TextAlign::Left, false};
  SidebarLayout layout;
  // Buttons and origin are measured from the bottom edge, the labels below from the top, so a
  // taller display widens the gap between them.
  layout.menu_button = {"[Esc] Main Menu", {x0 + 1, h - 2}, left, {255, 255, 255}};
  layout.help_button = {"[?] Help", {x0 + 1, h - 4}, left, {255, 255, 255}};
  layout.origin = {x0, h - 5};
  layout.mind_pos = {x0 + 1, 0};
  layout.bar_pos = {x0 + 1, 1};
  layout.will_pos = {x0 + 1, 3};
  layout.inventory_pos = {x0 + 1, 5};

  // The kind's number is used as an index unchecked, so it must be below kItemKindCount.
  for (const Item& item : inventory) ++layout.counts[static_cast<uint32_t>(item.kind)];

  // A later hit replaces an earlier one.
  const auto hit = [&](const Rectangle& rect, SidebarAction action) {
    if (!rect.contains(mouse_tile)) return;
    layout.highlight = rect;
    layout.under_mouse = action;
  };
  int32_t row = 6;
  for (ItemKind kind : kSidebarKindOrder) {
    // A skipped kind takes no row: with only Food and StrongDose carried, they sit on rows 6 and
    // 7.
    if (layout.count(kind) == 0) continue;
    hit(Rectangle::from_point_and_size({x0, row}, {panel_width, 1}), use_action(kind));
    ++row;
  }
  // Tested after the inventory, so a button wins where the two overlap.
  hit(metrics.text_rect_of_draw(layout.menu_button), SidebarAction::MainMenu);
  hit(metrics.text_rect_of_draw(layout.help_button), SidebarAction::Help);
  return layout;
}

SidebarLayout sidebar_layout(const State& state, const TextMetrics& metrics) {
  return sidebar_layout(state.map_size.x, state.panel_width, state.display_size, state.player.inventory,
                        state.mouse.tile_pos, metrics);
}

}  // namespace tarnwick
