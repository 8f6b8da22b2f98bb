/*
 * Checks the moving view and the end of a game. Walking away from the view's centre makes
 * update_camera start a pan towards the player; update_pan then runs the timer, changing a pixel
 * offset while the view position stays put until the pan ends. The game-over tests set a cause of
 * loss on the player and read the screen fade that check_game_over starts.
 */
#include <gtest/gtest.h>

#include "camera.h"
#include "turn_fixture.h"

namespace tarnwick {
namespace {

using testing::high;
using testing::open_game;
using testing::sober;
using testing::withdrawal;

TEST(PanTest, EasesTheOffsetOverThePan) {
  State s = open_game(32);
  s.pan_timer = Timer::make(Duration::from_millis(400));
  s.pan_from = {0, 0};
  s.pan_to = {9, 0};
  update_pan(s, Duration::from_millis(200));
  // Halfway, 9 tiles × 0.70710677 × 21 pixels is 133.6, cut towards zero to 133. The sign is
  // negative because the map shifts against the view's movement.
  EXPECT_EQ(s.pan_offset_px, (Point{-133, 0}));
  EXPECT_EQ(s.view_position, (Point{0, 0}));
  update_pan(s, Duration::from_millis(199));
  EXPECT_EQ(s.pan_offset_px, (Point{-188, 0}));
  update_pan(s, Duration::from_millis(1));
  // At the end the offset drops from nearly the full 189 pixels to 0 in the same update that moves
  // the view by 9 tiles. Doing only one of the two would make the picture jump.
  EXPECT_EQ(s.pan_offset_px, (Point{0, 0}));
  EXPECT_EQ(s.view_position, (Point{9, 0}));
}

TEST(PanTest, BothAxesAndAStandingPan) {
  State s = open_game(32);
  s.pan_timer = Timer::make(Duration::from_millis(400));
  s.view_position = s.pan_from = {5, 5};
  s.pan_to = {2, 9};
  update_pan(s, Duration::from_millis(200));
  // 3 × 0.70710677 × 21 = 44.5, -4 × 0.70710677 × 21 = -59.4
  EXPECT_EQ(s.pan_offset_px, (Point{44, -59}));

  s.pan_timer = Timer::make(Duration::from_millis(400));
  s.pan_from = s.pan_to = s.view_position = {2, 9};
  // Start and goal are equal, so the offset is zero even in the middle of a running pan.
  update_pan(s, Duration::from_millis(100));
  EXPECT_EQ(s.pan_offset_px, (Point{0, 0}));
}

struct WalkCase {
  Mind mind;
  Point step;
  int pan_after;   // steps from the view's centre until a pan starts
  int hint_after;  // steps until the controls hint goes
};

TEST(CameraTest, PanStartsAtTheMarginAndTheHintGoesNearTheEdge) {
  // The state of mind moves the margin: to the right, a pan starts after 7 steps at high(50), 9
  // when sober and 10 at withdrawal(10). Left and up take one step more than right and down when
  // sober, while the hint goes after 6 in each case.
  const WalkCase cases[] = {
      {sober(10), {1, 0}, 9, 6},  {sober(10), {-1, 0}, 10, 6}, {sober(10), {0, 1}, 9, 6},
      {sober(10), {0, -1}, 10, 6}, {high(50), {1, 0}, 7, 6},   {high(30), {1, 0}, 8, 6},
      {withdrawal(10), {1, 0}, 10, 6}, {withdrawal(3), {-1, 0}, 12, 6},
  };
  for (const WalkCase& c : cases) {
    State s = open_game(32);
    s.player.mind = c.mind;
    int pan_at = 0;
    int hint_at = 0;
    // Stops at the first pan, or after 15 steps with pan_at still 0, which fails the comparison
    // below. The hint must therefore vanish no later than the pan starts to be seen here.
    for (int k = 1; k <= 15 && pan_at == 0; ++k) {
      s.player.pos += c.step;
      update_camera(s);
      if (!s.show_controls && hint_at == 0) hint_at = k;
      if (!s.pan_timer.finished()) pan_at = k;
    }
    EXPECT_EQ(pan_at, c.pan_after) << debug_text(c.mind) << " " << debug_text(c.step);
    EXPECT_EQ(hint_at, c.hint_after) << debug_text(c.mind) << " " << debug_text(c.step);
    EXPECT_EQ(s.pan_from, (Point{0, 0}));
    EXPECT_EQ(s.pan_to, s.player.pos);
    EXPECT_EQ(s.pan_timer, Timer::make(Duration::from_millis(400)));

    // No second pan while one runs.
    s.player.pos += c.step;
    update_camera(s);
    // The goal is still the player's place when the pan began, one step behind.
    EXPECT_EQ(s.pan_to, s.player.pos - c.step);
  }
}

struct FadeCase {
  const char* name;
  Mind mind;
  int32_t will;
  bool dead;
  Color color;
  uint64_t remaining_ms;
};

TEST(GameOverTest, FadeInTheColourOfTheCause) {
  // In withdrawal the fade starts partly done. The remaining times fit 1125 + 1250 × w / 15, cut
  // to whole milliseconds: w = 0 gives 1125, 7 gives 1708 and 15 gives 2375. The other causes
  // start with the full 2500.
  const FadeCase cases[] = {
      {"exhausted", withdrawal(0), 3, false, {0, 0, 0}, 1125},
      {"overdosed", high(80), 3, false, {255, 255, 255}, 2500},
      {"lost Will in Withdrawal 7", withdrawal(7), 0, false, {208, 70, 72}, 1708},
      {"lost Will in Withdrawal 15", withdrawal(15), 0, false, {208, 70, 72}, 2375},
      {"defeated while Sober", sober(4), 3, true, {208, 70, 72}, 2500},
  };
  for (const FadeCase& c : cases) {
    State s = open_game(32);
    s.player.mind = c.mind;
    s.player.will = RangedInt::make(c.will, {0, 6});
    s.player.dead = c.dead;
    // The flag says whether the player was still alive before this frame.
    check_game_over(s, true);
    ASSERT_TRUE(s.screen_fade.has_value()) << c.name;
    EXPECT_EQ(s.screen_fade->color, c.color) << c.name;
    EXPECT_EQ(s.screen_fade->timer.total, Duration::from_millis(2500));
    EXPECT_EQ(s.screen_fade->timer.remaining, Duration::from_millis(c.remaining_ms)) << c.name;
    EXPECT_EQ(s.screen_fade->fade_out, Duration::from_millis(2500));
    EXPECT_EQ(s.screen_fade->wait, Duration::from_millis(200));
    EXPECT_EQ(s.screen_fade->fade_in, Duration::from_millis(300));
    EXPECT_EQ(s.screen_fade->phase, FadePhase::FadeOut);
    EXPECT_TRUE(s.game_over);
    EXPECT_TRUE(s.endgame_after_fade);
  }
}

TEST(GameOverTest, OnlyALossInThisFrameStartsTheFade) {
  State s = open_game(32);
  s.player.mind = withdrawal(0);
  check_game_over(s, false);  // already lost before this frame
  EXPECT_FALSE(s.screen_fade.has_value());

  s.player.invincible = true;
  // The mind is still at withdrawal(0), so only invincibility holds off the loss.
  check_game_over(s, true);
  EXPECT_FALSE(s.screen_fade.has_value());
  EXPECT_FALSE(s.game_over);

  s.player.invincible = false;
  s.player.mind = withdrawal(1);
  check_game_over(s, true);  // alive
  EXPECT_FALSE(s.game_over);
}

}  // namespace
}  // namespace tarnwick
