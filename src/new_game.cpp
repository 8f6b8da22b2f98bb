#include "new_game.h"

#include <algorithm>
#include <functional>
#include <random>

#include "check.h"
#include "item.h"
#include "ranged_int.h"
#include "world.h"

namespace tarnwick {

namespace {

// The cells of the square of half side k around q, row by row from the top.
template <typename F>
void for_each_in_box(Point q, int32_t k, F&& visit) {
  // Both ends are included, so k = 40 visits 81 by 81 cells and k = 0 only q.
  for (int32_t y = q.y - k; y <= q.y + k; ++y) {
    for (int32_t x = q.x - k; x <= q.x + k; ++x) visit(Point{x, y});
  }
}

bool in_box(Point pos, Point q, int32_t k) {
  return q.x - k <= pos.x && pos.x <= q.x + k && q.y - k <= pos.y && pos.y <= q.y + k;
}

template <typename Pred>
void remove_items_in_box(World& world, Point q, int32_t k, Pred&& remove) {
  for_each_in_box(q, k, [&](Point pos) {
    if (Cell* cell = world.cell_mut(pos)) std::erase_if(cell->items, remove);
  });
}

Player start_player(bool invincible) {
  Player player;
  player.mind = Mind::withdrawal(RangedInt::make(15, {0, 15}));
  player.will = RangedInt::make(2, {0, 6});
  player.tolerance = 0;
  player.panic = RangedInt::make(0, {0, 10});
  player.stun = RangedInt::make(0, {0, 10});
  player.pos = Point::zero();
  player.anxiety_counter = RangedInt::make(0, {0, 7});
  player.bonus = Bonus::None;
  player.bonuses.reserve(10);
  player.current_high_streak = 0;
  player.longest_high_streak = 0;
  player.dead = false;
  player.invincible = invincible;
  player.base_max_ap = 1;
  player.ap = 1;
  return player;
}

// Only Shadows and Voices may stay, and only beyond 25 cells on some axis.
void clear_start_monsters(World& world, Point p) {
  for_each_in_box(p, 40, [&](Point pos) {
    const Monster* monster = world.monster_on_pos(pos);
    if (monster == nullptr) return;
    bool harmless_kind = monster->kind == MonsterKind::Shadows || monster->kind == MonsterKind::Voices;
    // Shadows 26 cells to the right of p stay, while at an offset of (25, 25) they go; an Anxiety
    // goes anywhere in the box of 40.
    if (in_box(pos, p, 25) || !harmless_kind) world.remove_monster(pos);
  });
}

bool holds_dose(const Cell& cell) {
  return std::any_of(cell.items.begin(), cell.items.end(),
                     [](const Item& item) { return item.kind != ItemKind::Food; });
}

// A plain dose three cells from the player, whose glow does not reach the player.
void place_start_dose(World& world, Isaac32& rng, Point p, int32_t r) {
  // After 50 failed tries no dose is placed. Each try takes two draws from rng even when the cell
  // is refused.
  for (int try_number = 0; try_number < 50; ++try_number) {
    int32_t dx = rng.range_i32(-3, 3);
    int32_t dy = rng.range_i32(-3, 3);
    Point q = p + Point{dx, dy};
    if (dx == 0 && dy == 0) continue;
    if (!world.walkable(q, Blocker::WALL, p)) continue;
    Cell* cell = world.cell_mut(q);
    if (cell == nullptr || !cell->items.empty()) continue;
    // The player must lie outside the box around q: with r = 2 an offset of (3, 1) passes and (2,
    // -2) does not. Offsets reach no further than 3, so with r of 3 or more no try could succeed.
    if (in_box(p, q, r)) continue;
    bool dose_near = false;
    for_each_in_box(q, r, [&](Point pos) {
      const Cell* around = world.cell(pos);
      // The box walk cannot stop early, so dose_near keeps a hit and skips the test on the
      // remaining cells.
      dose_near = dose_near || (around != nullptr && holds_dose(*around));
    });
    if (dose_near) continue;
    cell->items.push_back(kStartDoseItem);
    return;
  }
}

void place_start_food(World& world, Isaac32& rng, Point p) {
  int32_t n = rng.range_i32(1, 3);
  // n counts the foods still to place. Refused cells use up tries too, so some may remain
  // unplaced.
  for (int try_number = 0; try_number < 50 && n > 0; ++try_number) {
    int32_t dx = rng.range_i32(0, 10);
    int32_t dy = rng.range_i32(0, 10);
    // Taking off 5 centres the draw on the player: 0 becomes -5 and 5 becomes 0.
    Point q = p + Point{dx - 5, dy - 5};
    if (!world.walkable(q, Blocker::WALL, p)) continue;
    Cell* cell = world.cell_mut(q);
    if (cell == nullptr || !cell->items.empty()) continue;
    cell->items.push_back(kFoodItem);
    --n;
  }
}

uint32_t draw_seed() {
  thread_local std::random_device device;
  return static_cast<uint32_t>(device());
}

}  // namespace

bool start_walled_in(uint32_t seed, Point world_size) {
  // Only the map decides it: the start area moves items and monsters, never trees.
  World world = World::make(seed, world_size.x);
  for_each_in_box(Point::zero(), 1, [&](Point pos) { world.ensure_chunk(pos); });
  return world.walled_in(Point::zero());
}

uint32_t draw_playable_seed(Point world_size, const std::function<uint32_t()>& draw) {
  uint32_t seed = draw();
  while (start_walled_in(seed, world_size)) seed = draw();
  return seed;
}

void prepare_start_area(World& world, Isaac32& rng, Point p, int32_t r) {
  // This has to come first: chunks generated later could bring in monsters and items that the
  // clearing steps never saw.
  for_each_in_box(p, 40, [&](Point pos) { world.ensure_chunk(pos); });
  clear_start_monsters(world, p);
  remove_items_in_box(world, p, r, [](const Item& item) { return item.kind != ItemKind::Food; });
  remove_items_in_box(world, p, 6, [](const Item& item) {
    return item.kind == ItemKind::CardinalDose || item.kind == ItemKind::DiagonalDose ||
           item.kind == ItemKind::StrongDose;
  });
  place_start_dose(world, rng, p, r);
  place_start_food(world, rng, p);
  // Runs after the placing because place_start_food can pick the player's own cell.
  if (Cell* own = world.cell_mut(p)) own->items.clear();
}

State new_game_with_seed(uint32_t seed, Point world_size, int32_t map_size, int32_t panel_width, Point display_size,
                         bool exit_after, ReplayLog replay_log, bool invincible) {
  replay_log.write_seed(seed);
  // World::make takes a single side length, so only a square world can be made.
  assert_equal(world_size.x, world_size.y);
  assert_equal(display_size, Point{map_size + panel_width, map_size});

  State state;
  state.player = start_player(invincible);
  state.rng = Isaac32(uint64_t{seed});
  // The starting will of 2 gives r = 2; max keeps r from going negative for a will above 4.
  int32_t r = std::max(0, 4 - state.player.will.to_int());
  state.world = World::make(seed, world_size.x);
  prepare_start_area(state.world, state.rng, state.player.pos, r);

  state.world_size = world_size;
  state.chunk_size = 32;
  state.map_size = Point{map_size, map_size};
  state.panel_width = panel_width;
  state.display_size = display_size;
  state.view_position = Point::zero();
  state.seed = seed;
  state.exit_after = exit_after;
  state.windows.stack = {Window::game()};
  state.show_controls = true;
  state.help_page = HelpPage::Intro;
  state.replay_log = std::move(replay_log);
  return state;
}

std::variant<State, ReplayLogError> new_game(Point world_size, int32_t map_size, int32_t panel_width,
                                             Point display_size, bool exit_after,
                                             const std::optional<std::filesystem::path>& replay_file, bool invincible) {
  const uint32_t seed = draw_playable_seed(world_size, draw_seed);
  auto opened = ReplayLog::open(replay_file);
  if (auto* error = std::get_if<ReplayLogError>(&opened)) return std::move(*error);
  return new_game_with_seed(seed, world_size, map_size, panel_width, display_size, exit_after,
                            std::get<ReplayLog>(std::move(opened)), invincible);
}

State new_game(Point world_size, int32_t map_size, int32_t panel_width, Point display_size, bool exit_after,
               bool invincible) {
  return new_game_with_seed(draw_playable_seed(world_size, draw_seed), world_size, map_size, panel_width,
                            display_size, exit_after, ReplayLog(), invincible);
}

}  // namespace tarnwick
