/*
 * Lays texts out in a column and draws them. render_text_flow walks the items from top to bottom,
 * draws each at the current row and then moves down by the height that text_item_rows reports, so
 * the two functions must agree on how each kind of item is laid out. Both measure and draw
 * paragraphs with the same options for that reason.
 */
#include "text_flow.h"

namespace tarnwick {

namespace {

constexpr Color kWhite{255, 255, 255};

TextOptions centered_options(int32_t width) { return {width, TextAlign::Center, false}; }
TextOptions paragraph_options(int32_t width) { return {width, TextAlign::Left, true}; }

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

int32_t text_item_rows(const TextItem& item, int32_t width, const TextMetrics& metrics) {
  // The generic case gives one row to Centered, Diagram and Empty.
  return std::visit(Overloaded{
                        [&](const text_item::Paragraph& p) { return metrics.text_height(p.text, paragraph_options(width)); },
                        [](const text_item::EmptySpace& s) { return s.rows; },
                        [](const auto&) { return int32_t{1}; },
                    },
                    item);
}

void render_text_flow(std::span<const TextItem> items, const Rectangle& rect, const TextMetrics& metrics,
                      Display& display) {
  // Both corners belong to the rectangle: x from 2 to 11 gives a width of 10.
  const int32_t width = rect.bottom_right.x - rect.top_left.x + 1;
  int32_t row = 0;
  for (const TextItem& item : items) {
    const Point at = rect.top_left + Point{0, row};
    std::visit(Overloaded{
                   [&](const text_item::Centered& c) { display.draw_text(at, c.text, kWhite, centered_options(width)); },
                   [&](const text_item::Diagram& d) { display.draw_text(at, d.text, kWhite, centered_options(width)); },
                   [&](const text_item::Paragraph& p) { display.draw_text(at, p.text, kWhite, paragraph_options(width)); },
                   [](const auto&) {},
               },
               item);
    row += text_item_rows(item, width, metrics);
  }
}

}  // namespace tarnwick
