#pragma once
// A text flow stacks texts in a box, row by row: the menus, the end screen and
// the help pages are all one.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "engine/engine.h"

namespace tarnwick {

namespace text_item {
// One row, centred over the flow's width.
struct Centered {
  std::string_view text;
};
struct Empty {};
struct EmptySpace {
  int32_t rows = 0;
};
// Left-aligned and wrapped to the flow's width; as many rows as it has lines.
struct Paragraph {
  std::string_view text;
};
// A line of a key diagram: drawn like Centered.
struct Diagram {
  std::string_view text;
};
}  // namespace text_item

// The texts are borrowed: the caller keeps them alive while the flow is drawn.
using TextItem =
    std::variant<text_item::Centered, text_item::Empty, text_item::EmptySpace, text_item::Paragraph, text_item::Diagram>;

// The rows that the item takes in a flow of that width.
int32_t text_item_rows(const TextItem& item, int32_t width, const TextMetrics& metrics);

// Draws the items in white from the rectangle's top row down. Nothing is clipped:
// a flow taller than its rectangle goes on below it.
void render_text_flow(std::span<const TextItem> items, const Rectangle& rect, const TextMetrics& metrics,
                      Display& display);

}  // namespace tarnwick
