/*
 * Draws the endgame window for hand-made states and reads the texts back from the display by row.
 * The drawing tests run the chain in the fixture's draw(): layout from the display's width, text
 * from the state, items from the text, then the window. The others check without drawing that the
 * tip holds still, which warnings reach the log and how the tips wrap.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/text_layout.h"
#include "log_capture.h"
#include "state.h"
#include "support/screen_text.h"
#include "windows/endgame_layout.h"
#include "windows/endgame_text.h"
#include "windows/endgame_tips.h"

namespace tarnwick {
namespace {

using testing_support::drawn_texts;
using testing_support::texts_on_row;

State finished_game(Mind mind, int32_t will, bool dead, std::optional<MonsterKind> perpetrator) {
  State s;
  s.display_size = {47, 30};
  // A fixed seed keeps the tip the same from run to run, since it is picked with the state's
  // generator.
  s.rng = Isaac32(4242);
  s.turn = 0;
  Player& p = s.player;
  p.mind = mind;
  p.will = RangedInt::make(will, {0, 6});
  p.dead = dead;
  if (perpetrator) {
    Monster m;
    m.kind = *perpetrator;
    p.perpetrator = m;
  }
  return s;
}

const Mind kSober = Mind::sober(RangedInt::make(12, {0, 20}));

class EndScreenTest : public ::testing::Test {
 protected:
  Metrics metrics;
  Display display{{47, 30}, {15, 15}};

  void draw(const State& state) {
    // Without this, row() would still find the texts of an earlier draw.
    display.clear();
    const EndgameLayout layout = endgame_layout(state.display_size.x, 0, 0, metrics);
    const EndgameText text = endgame_text(state);
    const auto items = text.items();
    draw_endgame_window(layout, items, metrics, display);
  }
  std::vector<std::string> row(int32_t y) { return texts_on_row(display, y); }
};

TEST_F(EndScreenTest, RowsOfALostGame) {
  State s = finished_game(kSober, 3, true, MonsterKind::Depression);
  s.turn = 312;
  s.player.longest_high_streak = 17;
  // Doses of both kinds count and food does not: four items, but "Carrying 2 doses".
  s.player.inventory = {Item{ItemKind::Dose, Modifier::Death{}, 2}, Item{ItemKind::StrongDose, Modifier::Death{}, 4},
                        Item{ItemKind::Food, Modifier::Death{}, 0}, Item{ItemKind::Food, Modifier::Death{}, 0}};
  draw(s);
  EXPECT_EQ(row(8), std::vector<std::string>{"You lost:"});
  EXPECT_EQ(row(9), std::vector<std::string>{"Defeated by Depression (D)"});
  EXPECT_EQ(row(12), std::vector<std::string>{"Turns: 312"});
  EXPECT_EQ(row(14), std::vector<std::string>{"Longest High streak: 17 turns"});
  EXPECT_EQ(row(16), std::vector<std::string>{"Carrying 2 doses"});
  ASSERT_EQ(row(19).size(), 1u);
  EXPECT_TRUE(row(19)[0].starts_with("Tip: "));
  // Centred over the 37 columns from column 5: "Turns: 312" is 100 pixels.
  for (const auto& t : drawn_texts(display)) {
    if (t.text == "Turns: 312") {
      // 37 columns of 21 pixels are 777. The room beside the text is 677, halved to 338, so the
      // text starts at 105 + 338 = 443.
      EXPECT_EQ(t.start_px.x, 5 * 21 + (777 - 100) / 2);
    } else if (t.text.starts_with("Tip: ")) {
      EXPECT_EQ(t.start_px.x, 5 * 21);
    }
  }
  for (int32_t y : {10, 11, 13, 15, 17, 18}) EXPECT_EQ(row(y), std::vector<std::string>{}) << y;
}

TEST_F(EndScreenTest, WonGameHasAnEmptyCauseRowAndAGeneralTip) {
  State s = finished_game(kSober, 6, false, std::nullopt);
  s.outcome = Outcome::Won;
  // With food alone the row tells of no saved dose instead of giving a count of 0.
  s.player.inventory = {Item{ItemKind::Food, Modifier::Death{}, 0}};
  draw(s);
  EXPECT_EQ(row(8), std::vector<std::string>{"You won!"});
  EXPECT_EQ(row(9), std::vector<std::string>{});
  EXPECT_EQ(row(12), std::vector<std::string>{"Turns: 0"});
  EXPECT_EQ(row(16), std::vector<std::string>{"You've never managed to save a dose for a later fix."});
  const EndgameText text = endgame_text(s);
  // The draw above left s.rng where it was, so the same pick can be made here.
  EXPECT_EQ(text.tip, fmt::format("Tip: {}", endgame_tip(s.player, s.rng)));
}

TEST_F(EndScreenTest, TheTipStaysFromFrameToFrameAndTheGeneratorDoesNotMove) {
  const State s = finished_game(Mind::withdrawal(RangedInt::make(0, {0, 15})), 2, false, MonsterKind::Hunger);
  const Isaac32 before = s.rng;
  const std::string first = endgame_text(s).tip;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(endgame_text(s).tip, first);
  EXPECT_EQ(s.rng, before);
  // Either hunger tip will do: the test fixes the pool and not the pick.
  EXPECT_TRUE(first == fmt::format("Tip: {}", endgame_tips::kHunger[0]) ||
              first == fmt::format("Tip: {}", endgame_tips::kHunger[1]))
      << first;
  EXPECT_EQ(endgame_text(s).cause, "Exhausted because of Hunger (h)");
}

TEST(EndScreenLogTest, AnInvincibleWinnerAtADeadlyEndIsReportedEveryFrame) {
  State s = finished_game(kSober, 0, false, std::nullopt);
  s.outcome = Outcome::Won;
  s.player.invincible = true;
  const test_support::LogCapture capture;
  EXPECT_EQ(endgame_text(s).cause, "Lost all Will");
  EXPECT_EQ(capture.records(),
            std::vector<std::string>{"warning tarnwick::windows::endgame: The player has active cause of dead on victory screen."});
  s.player.invincible = false;
  endgame_text(s);
  const auto records = capture.records();
  // One record from the first call and two from the second. Will 0 without invincibility counts as
  // dead, and that warning comes before the one about the cause.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1], "warning tarnwick::windows::endgame: The player appears to be dead on victory screen.");
  EXPECT_EQ(records[2], records[0]);
}

TEST(EndScreenTipTest, OnlyTheTwoLongTipsTakeTwoRows) {
  const Metrics metrics;
  const TextOptions paragraph{.width = 37, .align = TextAlign::Left, .wrap = true};
  for (size_t i = 0; i < endgame_tips::kGeneral.size(); ++i) {
    const std::string tip = fmt::format("Tip: {}", endgame_tips::kGeneral[i]);
    // The tip is measured with its prefix, whose extra characters can push it onto a second row.
    // The indices 2 and 8 are tied to the order of kGeneral.
    EXPECT_EQ(metrics.text_height(tip, paragraph), i == 2 || i == 8 ? 2 : 1) << i;
  }
}

}  // namespace
}  // namespace tarnwick
