// Whole frames through the frame update with a real Display: what the player
// sees of a new game, of a lost one, and of every help page.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "engine/engine.h"
#include "engine/text_layout.h"
#include "new_game.h"
#include "state.h"
#include "support/screen_text.h"
#include "update.h"
#include "windows/help.h"

namespace tarnwick {
namespace {

using testing_support::drawn_texts;
using testing_support::text_at_tile;
using testing_support::texts_on_row;

constexpr Point kWorld{1'073'741'824, 1'073'741'824};
constexpr Point kDisplaySize{47, 30};

class ScreensFrameTest : public ::testing::Test {
 protected:
  State state = new_game_with_seed(20261221, kWorld, 30, 17, kDisplaySize, false, ReplayLog{}, false);
  Metrics metrics;
  Settings settings;
  Display display{kDisplaySize, {15, 15}};

  RunningState frame(std::vector<Key> keys = {}, Mouse mouse = {}) {
    return update(state, Duration::from_millis(16), kDisplaySize, 60, keys, mouse, settings, metrics, display);
  }
  std::vector<Drawcall> calls() const {
    std::vector<Drawcall> out;
    display.push_drawcalls(out);
    return out;
  }
};

TEST_F(ScreensFrameTest, NewGameShowsThePlayerPanelHintsAndTheWithdrawalDimming) {
  ASSERT_TRUE(frame().is(RunningState::Kind::Running));
  const DisplayCell& player = *display.cell({15, 15});
  EXPECT_EQ(player.glyph, U'@');
  EXPECT_EQ(player.foreground, (Color{255, 255, 255}));
  EXPECT_EQ(text_at_tile(display, {31, 0}), "Withdrawal");
  EXPECT_EQ(text_at_tile(display, {31, 3}), "Will: 2");
  EXPECT_EQ(text_at_tile(display, {13, 1}), "Up");
  EXPECT_EQ(text_at_tile(display, {31, 28}), "[Esc] Main Menu");
  // Withdrawal at its full 15 dims the whole frame a little: the last draw call.
  EXPECT_EQ(display.fade(), (ColorAlpha{{0, 0, 0}, 13}));
  const auto all = calls();
  EXPECT_EQ(all.back(), Drawcall(drawcall::Fill{{{0, 0, 0}, 13}, {{0, 0}, {986, 629}}}));
  // The start area lies in sight: cells around the player are drawn.
  int32_t drawn = 0;
  for (int32_t y = 12; y <= 18; ++y) {
    for (int32_t x = 12; x <= 18; ++x) drawn += display.cell({x, y})->glyph != U' ' ? 1 : 0;
  }
  EXPECT_EQ(drawn, 49);
}

TEST_F(ScreensFrameTest, EndScreenAfterALoss) {
  Monster anxiety;
  anxiety.kind = MonsterKind::Anxiety;
  state.player.will = RangedInt::make(0, {0, 6});
  state.player.perpetrator = anxiety;
  state.turn = 57;
  state.game_over = true;
  state.reveal_map = true;
  state.windows.push(Window::endgame());
  ASSERT_TRUE(frame().is(RunningState::Kind::Running));
  EXPECT_EQ(texts_on_row(display, 8), std::vector<std::string>{"You lost:"});
  EXPECT_EQ(texts_on_row(display, 9), std::vector<std::string>{"Lost all Will due to Anxiety (a)"});
  EXPECT_EQ(texts_on_row(display, 12), std::vector<std::string>{"Turns: 57"});
  EXPECT_EQ(texts_on_row(display, 19),
            std::vector<std::string>{"Tip: Being hit by `a` reduces your Will. You lose when it reaches zero."});
  EXPECT_EQ(texts_on_row(display, 24), (std::vector<std::string>{"[N]ew Game", "[?] Help", "[Esc] Main Menu"}));
  // The dead player lies under the box, and no fade covers the end screen.
  EXPECT_EQ(display.cell({15, 15})->glyph, U'&');
  EXPECT_EQ(display.fade().alpha, 0);
  // The same tip in the next frame: the game's generator has not moved.
  const Isaac32 rng = state.rng;
  frame();
  EXPECT_EQ(state.rng, rng);
  EXPECT_EQ(texts_on_row(display, 19).size(), 1u);
}

TEST_F(ScreensFrameTest, EveryHelpPageByKeyAndByClick) {
  state.windows.push(Window::help());
  const char* titles[] = {"Tarnwick", "Controls: numpad", "Controls: arrow keys",
                          "Controls: Vi keys", "How to play", "Legend"};
  for (int page = 0; page < 6; ++page) {
    frame(page == 0 ? std::vector<Key>{} : std::vector<Key>{Key::plain(KeyCode::Right)});
    EXPECT_EQ(fmt::format("{}", state.help_page), titles[page]);
    const auto texts = drawn_texts(display);
    bool title_shown = false;
    for (const auto& t : texts) title_shown = title_shown || (t.text == titles[page] && t.start_px.y == 42);
    EXPECT_TRUE(title_shown) << titles[page];
    EXPECT_EQ(display.fade().alpha, 0) << titles[page];
  }
  // Back with a click on the previous-page link ("How to play [<-]" from column 4).
  Mouse click;
  click.tile_pos = {6, 26};
  click.left_clicked = true;
  frame({}, click);
  EXPECT_EQ(state.help_page, HelpPage::HowToPlay);
  EXPECT_EQ(text_at_tile(display, {4, 26}), "Controls: Vi keys [<-]");
}

}  // namespace
}  // namespace tarnwick
