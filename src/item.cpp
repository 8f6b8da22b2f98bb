/*
 * Gives each item kind its glyph and writes kinds, modifiers and items as debug text. The kind's
 * number indexes two parallel tables, while a modifier is written by visiting its variant and
 * picking the write_alternative overload for the type it holds.
 */
#include "item.h"

#include <array>
#include <string_view>

namespace tarnwick {

namespace {

// Both tables follow ItemKind's numbers: CardinalDose is 2, so it takes the third name and the
// third glyph, '+'.
constexpr std::array<std::string_view, kItemKindCount> kItemKindNames = {"Food", "Dose", "CardinalDose", "DiagonalDose",
                                                                         "StrongDose"};
constexpr std::array<char, kItemKindCount> kItemKindGlyphs = {'%', 'i', '+', 'x', 'I'};

void write_alternative(std::string& out, Modifier::Death) { out += "Death"; }
void write_alternative(std::string& out, Modifier::Attribute a) {
  RecordText(out, "Attribute").field("will", a.will).field("state_of_mind", a.state_of_mind).finish();
}
void write_alternative(std::string& out, Modifier::Intoxication a) {
  RecordText(out, "Intoxication")
      .field("state_of_mind", a.state_of_mind)
      .field("tolerance_increase", a.tolerance_increase)
      .finish();
}
void write_alternative(std::string& out, Modifier::Panic a) { write_tuple_debug(out, "Panic", a.turns); }
void write_alternative(std::string& out, Modifier::Stun a) { write_tuple_debug(out, "Stun", a.turns); }

}  // namespace

// at() throws std::out_of_range for a number past the table, such as 5.
char glyph(ItemKind kind) { return kItemKindGlyphs.at(static_cast<size_t>(kind)); }

void write_debug(std::string& out, ItemKind kind) { out += kItemKindNames.at(static_cast<size_t>(kind)); }

void write_debug(std::string& out, const Modifier& modifier) {
  // Each alternative needs an overload above, or this visit does not compile.
  std::visit([&out](const auto& alternative) { write_alternative(out, alternative); }, modifier.value);
}

void write_debug(std::string& out, const Item& item) {
  RecordText(out, "Item")
      .field("kind", item.kind)
      .field("modifier", item.modifier)
      .field("irresistible", item.irresistible)
      .finish();
}

}  // namespace tarnwick
