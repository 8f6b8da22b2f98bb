#include "pathfinding.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "check.h"
#include "open_set.h"
#include "world.h"

namespace tarnwick {
namespace {

// Every cell the search can discover lies within kMaxExpansions steps of the
// start, so the working maps are a dense square around it. They are kept from
// one search to the next and told apart by a stamp, which makes a search free of
// allocations and hash probes; the order of expansion is that of the plain maps.
class SearchMaps {
 public:
  static constexpr int32_t kRadius = kMaxExpansions;
  static constexpr int32_t kSide = 2 * kRadius + 1;
  static constexpr int32_t kNone = -1;
  static constexpr uint32_t kStampLimit = 1u << 31;

  void begin(Point origin) {
    origin_ = origin;
    if (++stamp_ == kStampLimit) {
      for (Node& node : nodes_) node.stamp = node.walk = 0;
      stamp_ = 1;
    }
    open.clear();
  }

  bool covers(Point p) const {
    return std::abs(int64_t{p.x} - origin_.x) <= kRadius && std::abs(int64_t{p.y} - origin_.y) <= kRadius;
  }

  int32_t index_of(Point p) const {
    TW_ASSERT(covers(p), "the search stays within its budget of cells");
    return (p.y - origin_.y + kRadius) * kSide + (p.x - origin_.x + kRadius);
  }

  // An expanded cell lies fewer than kRadius steps from the start, so that its
  // neighbours are inside the maps too.
  int32_t index_of_expanded(Point p) const {
    TW_ASSERT(std::abs(int64_t{p.x} - origin_.x) < kRadius && std::abs(int64_t{p.y} - origin_.y) < kRadius,
              "an expanded cell lies within the budget of the search");
    return index_of(p);
  }

  Point point_of(int32_t index) const {
    return {origin_.x + index % kSide - kRadius, origin_.y + index / kSide - kRadius};
  }

  bool discovered(int32_t index) const { return nodes_[static_cast<size_t>(index)].stamp == stamp_; }

  // A cell not seen yet in this search counts as the largest finite cost.
  float cost(int32_t index) const {
    return discovered(index) ? nodes_[static_cast<size_t>(index)].cost : std::numeric_limits<float>::max();
  }
  int32_t came_from(int32_t index) const { return nodes_[static_cast<size_t>(index)].came_from; }

  void set(int32_t index, float cost, int32_t came_from) {
    Node& node = nodes_[static_cast<size_t>(index)];
    node.stamp = stamp_;
    node.cost = cost;
    node.came_from = came_from;
  }

  // The walkability of a cell, asked of the world once per search: the world does
  // not change while a search runs, and neighbouring cells are asked about again
  // and again.
  template <typename Test>
  bool walkable(int32_t index, Test&& test) {
    Node& node = nodes_[static_cast<size_t>(index)];
    if ((node.walk >> 1) != stamp_) node.walk = (stamp_ << 1) | (test() ? 1u : 0u);
    return (node.walk & 1u) != 0;
  }

  OpenSet open;

 private:
  struct Node {
    uint32_t stamp = 0;
    float cost = 0.0f;
    int32_t came_from = kNone;
    uint32_t walk = 0;  // the stamp of the walkability test, and its result in the low bit
  };

  Point origin_;
  uint32_t stamp_ = 0;
  std::array<Node, static_cast<size_t>(kSide * kSide)> nodes_{};
};

SearchMaps& search_maps() {
  // Working memory only: nothing of a game lives here between searches.
  thread_local SearchMaps maps;
  return maps;
}

int32_t chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

float manhattan(Point a, Point b) {
  return static_cast<float>(std::abs(int64_t{a.x} - b.x) + std::abs(int64_t{a.y} - b.y));
}

}  // namespace

std::vector<Point> find_path(Point from, Point to, const World& world, Blocker blocker, Point player_position) {
  if (from == to) return {};
  if (!world.walkable(to, blocker, player_position)) return {};
  if (chebyshev(from, to) == 1) return {to};

  SearchMaps& maps = search_maps();
  maps.begin(from);
  const int32_t start = maps.index_of(from);
  maps.set(start, 0.0f, SearchMaps::kNone);
  maps.open.push({0.0f, from});

  int32_t counter = 0;
  while (auto top = maps.open.pop()) {
    const Point current = top->position;
    if (current == to || counter > kMaxExpansions - 1) break;
    TW_ASSERT(world.within_bounds(current), "world.within_bounds(current)");

    std::array<Point, 9> kept;
    size_t kept_count = 0;
    const int32_t current_index = maps.index_of_expanded(current);
    std::array<int32_t, 9> kept_index;
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const Point next{current.x + dx, current.y + dy};
        const int32_t index = current_index + dy * SearchMaps::kSide + dx;
        const bool open = maps.walkable(index, [&] {
          return world.within_bounds(next) && world.walkable(next, blocker, player_position);
        });
        if (open) {
          kept[kept_count] = next;
          kept_index[kept_count] = index;
          ++kept_count;
        }
      }
    }
    ++counter;

    const float new_cost = maps.cost(current_index) + 1.0f;
    for (size_t i = 0; i < kept_count; ++i) {
      const Point next = kept[i];
      const int32_t next_index = kept_index[i];
      if (maps.cost(next_index) > new_cost) {
        maps.set(next_index, new_cost, current_index);
        maps.open.push({new_cost + manhattan(to, next), next});
      }
    }
  }

  if (!maps.covers(to)) return {};
  const int32_t goal = maps.index_of(to);
  if (!maps.discovered(goal)) return {};
  std::vector<Point> path{to};
  for (int32_t at = maps.came_from(goal); at != start; at = maps.came_from(at)) {
    if (at == SearchMaps::kNone) panic("Every point except for the initial one (`from`) one should be some.");
    path.push_back(maps.point_of(at));
  }
  return path;
}

}  // namespace tarnwick
