/*
 * Checks how the end of a game is turned into a cause line and a tip. Both start from the player:
 * the mind, the Will, the dead flag and the recorded attacker choose the line and the pool, and a
 * generator then picks a tip inside that pool. Endings are written as table rows and made into
 * players by player_of, so a new case needs one more row.
 */
#include "windows/endgame_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "windows/endgame_tips.h"

namespace tarnwick {
namespace {

struct Ending {
  const char* name;
  Mind mind;
  int32_t will;
  bool dead;
  std::optional<MonsterKind> perpetrator;
  std::string cause_line;
  // Has to point at the real tip array, as the test compares addresses.
  std::span<const std::string_view> pool;
};

Player player_of(const Ending& e) {
  Player p;
  p.mind = e.mind;
  p.will = RangedInt::make(e.will, {0, 6});
  p.dead = e.dead;
  if (e.perpetrator) {
    Monster m;
    m.kind = *e.perpetrator;
    p.perpetrator = m;
  }
  return p;
}

const Mind kSober = Mind::sober(RangedInt::make(10, {0, 20}));
// Exhausted is the low end of withdrawal and overdosed the top of high. Both causes come from the
// mind, with dead left false.
const Mind kExhausted = Mind::withdrawal(RangedInt::make(0, {0, 15}));
const Mind kOverdosed = Mind::high(RangedInt::make(80, {0, 80}));

TEST(EndgameTextTest, CauseLineAndTipPoolFollowThePlayer) {
  using namespace endgame_tips;
  // The rows fix which cause wins. Exhaustion gives hunger tips with a Hunger recorded and food
  // tips with nobody. A spent Will with an attacker gives the Will line whether dead is set or
  // not; with nobody to blame the tips are general.
  const Ending endings[] = {
      {"depression", kSober, 2, true, MonsterKind::Depression, "Defeated by Depression (D)", kGeneral},
      {"hunger's last blow", kExhausted, 2, false, MonsterKind::Hunger, "Exhausted because of Hunger (h)", kHunger},
      {"exhausted alone", kExhausted, 2, false, std::nullopt, "Exhausted", kFood},
      {"overdose", kOverdosed, 2, false, std::nullopt, "Overdosed", kOverdose},
      // The overdose wins over a recorded attacker and a spent Will.
      {"overdose with Will gone", kOverdosed, 0, false, MonsterKind::Anxiety, "Overdosed", kOverdose},
      {"anxieties", kSober, 0, false, MonsterKind::Anxiety, "Lost all Will due to Anxiety (a)", kWill},
      {"voices", kSober, 0, true, MonsterKind::Voices, "Lost all Will due to Voices (v)", kWill},
      {"npc", kSober, 0, false, MonsterKind::Npc, "Lost all Will due to NPC (@)", kWill},
      {"nothing deadly (a win)", kSober, 3, false, std::nullopt, "", kGeneral},
      // An invincible winner can end with a cause that names nobody.
      {"Will gone, nobody to blame", kSober, 0, false, std::nullopt, "Lost all Will", kGeneral},
      {"dead, nobody to blame", kSober, 3, true, std::nullopt, "Defeated", kGeneral},
  };
  for (const Ending& e : endings) {
    const Player p = player_of(e);
    EXPECT_EQ(endgame_cause_line(p), e.cause_line) << e.name;
    const auto pool = endgame_tip_pool(p);
    // The same address and length prove the same pool, without comparing tips one by one.
    EXPECT_EQ(pool.data(), e.pool.data()) << e.name;
    EXPECT_EQ(pool.size(), e.pool.size()) << e.name;
  }
}

TEST(EndgameTextTest, NarrowPoolsAreTheirTips) {
  using namespace endgame_tips;
  ASSERT_EQ(kOverdose.size(), 3u);
  EXPECT_EQ(kOverdose[2], "The `+`, `x` and `I` doses are much stronger. Early on, you'll likely overdose on them.");
  ASSERT_EQ(kFood.size(), 1u);
  EXPECT_EQ(kFood[0], "Eat food (by pressing [1]) or use a dose to stave off withdrawal.");
  ASSERT_EQ(kHunger.size(), 2u);
  EXPECT_EQ(kHunger[1], "The `h` monsters can swarm you.");
  ASSERT_EQ(kWill.size(), 1u);
  EXPECT_EQ(kWill[0], "Being hit by `a` reduces your Will. You lose when it reaches zero.");
}

TEST(EndgameTextTest, TipComesFromTheFittingPoolAndVariesWithTheGenerator) {
  using namespace endgame_tips;
  // player_of doesn't read the name, the cause line or the pool, so the first two can stay empty.
  const Player exhausted = player_of({"", kExhausted, 2, false, std::nullopt, "", kFood});
  const Player overdosed = player_of({"", kOverdosed, 2, false, std::nullopt, "", kOverdose});
  const Player won = player_of({"", kSober, 3, false, std::nullopt, "", kGeneral});
  std::set<std::string_view> general_tips;
  for (uint64_t seed = 0; seed < 64; ++seed) {
    const Isaac32 rng(seed);
    EXPECT_EQ(endgame_tip(exhausted, rng), kFood[0]);
    const std::string_view od = endgame_tip(overdosed, rng);
    EXPECT_TRUE(od == kOverdose[0] || od == kOverdose[1] || od == kOverdose[2]) << od;
    // The same generator gives the same tip: every frame shows the one tip.
    EXPECT_EQ(endgame_tip(won, rng), endgame_tip(won, rng));
    general_tips.insert(endgame_tip(won, rng));
  }
  // The set drops repeats, so at least nine different tips must turn up in 64 seeds. A pick stuck
  // on one tip would leave a size of 1.
  EXPECT_GT(general_tips.size(), 8u);
}

}  // namespace
}  // namespace tarnwick
