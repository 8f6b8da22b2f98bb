#pragma once
// The player's commands and a monster's decision for one action point.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "item.h"
#include "point.h"
#include "text.h"

namespace tarnwick {

// The numbers are the ones the save file and the key bindings use.
enum class Command : uint32_t {
  N = 0,
  E = 1,
  S = 2,
  W = 3,
  NE = 4,
  NW = 5,
  SE = 6,
  SW = 7,
  UseFood = 8,
  UseDose = 9,
  UseCardinalDose = 10,
  UseDiagonalDose = 11,
  UseStrongDose = 12,
};
inline constexpr uint32_t kCommandCount = 13;

// The step a move command makes (x grows to the right, y downwards); none for a
// use command.
std::optional<Point> move_offset(Command command);
// The item kind a use command uses; none for a move.
std::optional<ItemKind> used_item(Command command);
// The command that uses the first carried item of the kind.
Command use_command(ItemKind kind);

// A monster's decision. The alternatives are in save-file order.
struct Action {
  struct Move {
    Point target;
    friend constexpr bool operator==(Move, Move) = default;
  };
  struct Attack {
    Point target;
    Modifier modifier;
    friend constexpr bool operator==(const Attack&, const Attack&) = default;
  };
  // No monster decides on it; kept so that the numbering holds.
  struct Use {
    ItemKind kind = ItemKind::Food;
    friend constexpr bool operator==(Use, Use) = default;
  };
  using Variant = std::variant<Move, Attack, Use>;

  Variant value;

  constexpr Action() = default;
  template <typename T>
    requires std::is_constructible_v<Variant, T>
  constexpr Action(T alternative) : value(alternative) {}  // NOLINT: each alternative is an Action

  friend constexpr bool operator==(const Action&, const Action&) = default;
};

// N, UseDose, ...
void write_debug(std::string& out, Command command);
// Move(Point{x: 1, y: 2}), Attack(Point{x: 3, y: 4}, Death), Use(Food)
void write_debug(std::string& out, const Action& action);

}  // namespace tarnwick
