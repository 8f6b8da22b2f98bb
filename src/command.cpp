/*
 * Translates between commands, movement steps and item kinds, and writes commands and actions as
 * debug text. The command numbers split at kFirstUseCommand: below it a number indexes
 * kMoveOffsets, and from it on the distance to it is the ItemKind. So move_offset and used_item
 * answer for complementary ranges, and use_command reverses used_item.
 */
#include "command.h"

#include <array>
#include <string_view>

namespace tarnwick {

namespace {

// Indexed by command number, so the order must match the enum: entry 9 is UseDose.
constexpr std::array<std::string_view, kCommandCount> kCommandNames = {
    "N",       "E",       "S",       "W",         "NE",        "NW", "SE", "SW", "UseFood",
    "UseDose", "UseCardinalDose", "UseDiagonalDose", "UseStrongDose"};

constexpr std::array<Point, 8> kMoveOffsets = {
    Point{0, -1}, Point{1, 0}, Point{0, 1}, Point{-1, 0}, Point{1, -1}, Point{-1, -1}, Point{1, 1}, Point{-1, 1},
};

constexpr uint32_t kFirstUseCommand = static_cast<uint32_t>(Command::UseFood);

// The use commands come in the order of the item kinds they use.
static_assert(kCommandCount - kFirstUseCommand == kItemKindCount);

void write_alternative(std::string& out, Action::Move a) { write_tuple_debug(out, "Move", a.target); }
void write_alternative(std::string& out, const Action::Attack& a) {
  write_tuple_debug(out, "Attack", a.target, a.modifier);
}
void write_alternative(std::string& out, Action::Use a) { write_tuple_debug(out, "Use", a.kind); }

}  // namespace

std::optional<Point> move_offset(Command command) {
  auto n = static_cast<uint32_t>(command);
  if (n >= kFirstUseCommand) return std::nullopt;
  return kMoveOffsets.at(n);
}

std::optional<ItemKind> used_item(Command command) {
  auto n = static_cast<uint32_t>(command);
  if (n < kFirstUseCommand) return std::nullopt;
  // UseDiagonalDose is 11, so 11 - 8 gives the item kind numbered 3; reordering either enum alone
  // would pair commands with the wrong items.
  return static_cast<ItemKind>(n - kFirstUseCommand);
}

Command use_command(ItemKind kind) { return static_cast<Command>(kFirstUseCommand + static_cast<uint32_t>(kind)); }

void write_debug(std::string& out, Command command) { out += kCommandNames.at(static_cast<size_t>(command)); }

void write_debug(std::string& out, const Action& action) {
  std::visit([&out](const auto& alternative) { write_alternative(out, alternative); }, action.value);
}

}  // namespace tarnwick
