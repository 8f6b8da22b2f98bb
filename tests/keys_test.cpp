/*
 * Checks that matches_code removes the first key with the given code and leaves the rest in order,
 * or leaves the queue untouched when none matches.
 */
#include <gtest/gtest.h>

#include "input.h"

namespace tarnwick {
namespace {

TEST(KeysTest, MatchesCodeTakesTheFirstMatchWhateverItsModifiers) {
  const Key a = Key::plain(KeyCode::A);
  const Key enter = Key::plain(KeyCode::Enter);
  const Key alt_a{KeyCode::A, true, false, false};
  struct Case {
    std::deque<Key> queue;
    KeyCode code;
    bool found;
    std::deque<Key> after;
  };
  const Case cases[] = {
      {{a, enter, a}, KeyCode::A, true, {enter, a}},
      {{a, enter, a}, KeyCode::B, false, {a, enter, a}},
      {{enter, alt_a, a}, KeyCode::A, true, {enter, a}},
      {{}, KeyCode::A, false, {}},
  };
  for (const Case& c : cases) {
    Keys keys{c.queue};
    EXPECT_EQ(keys.matches_code(c.code), c.found);
    EXPECT_EQ(keys.queue, c.after);
  }
}

}  // namespace
}  // namespace tarnwick
