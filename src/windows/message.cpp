/*
 * Draws a framed message box, centred across the display and placed above its middle.
 */
#include "windows/message.h"

#include "windows/style.h"

namespace tarnwick {

void draw_message_window(Point display_size, std::string_view text, Display& display) {
  // At 80 by 60, the box covers columns 20 to 59 and rows 15 to 24.
  const int32_t x0 = (display_size.x - 40) / 2;
  const int32_t y0 = (display_size.y - 10) / 2;
  display.draw_rectangle({{x0, y0 - 10}, {x0 + 39, y0 - 1}}, style::kWindow);
  display.draw_rectangle({{x0 + 1, y0 - 9}, {x0 + 38, y0 - 2}}, style::kInner);
  display.draw_text({x0 + 2, y0 - 7}, text, style::kText, {36, TextAlign::Center, false});
}

}  // namespace tarnwick
