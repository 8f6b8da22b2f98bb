// A bot plays a generated game through the game window's frames, monsters and all.
#include <gtest/gtest.h>

#include <array>

#include "engine/text_layout.h"
#include "game_window.h"
#include "turn_fixture.h"

namespace tarnwick {
namespace {

TEST(MonsterBot, ThousandsOfTurnsOfRandomKeysAmongActingMonsters) {
  State s = new_game_with_seed(20261221, {testing::kWorldSide, testing::kWorldSide}, 30, 17, {47, 30}, false,
                               ReplayLog(), true);
  Metrics metrics;
  Isaac32 bot(11);
  constexpr std::array<KeyCode, 13> kKeys = {KeyCode::K,  KeyCode::J,  KeyCode::H,  KeyCode::L,  KeyCode::Y,
                                             KeyCode::U,  KeyCode::B,  KeyCode::N,  KeyCode::D1, KeyCode::D2,
                                             KeyCode::D3, KeyCode::D4, KeyCode::D5};
  int frames = 0;
  while (s.turn < 2000 && frames < 100000 && s.outcome != Outcome::Won) {
    s.keys.queue.push_back(Key::plain(kKeys[bot.range_u64(0, kKeys.size() - 1)]));
    process_game(s, metrics, Duration::from_millis(16));
    s.keys.queue.clear();
    ++frames;
  }
  EXPECT_TRUE(s.turn >= 2000 || s.outcome == Outcome::Won) << s.turn;
  EXPECT_TRUE(s.player.alive());
}

}  // namespace
}  // namespace tarnwick
