#pragma once
// What lies on the map and in the inventory, and what using it (or being hit)
// does to the player.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "text.h"

namespace tarnwick {

// The numbers are the ones the save file writes.
enum class ItemKind : uint32_t {
  Food = 0,
  Dose = 1,
  CardinalDose = 2,
  DiagonalDose = 3,
  StrongDose = 4,
};
inline constexpr uint32_t kItemKindCount = 5;

// The glyph of the game view and the help pages: % i + x I.
char glyph(ItemKind kind);

// What an item or an attack does to the player. The alternatives are in save-file
// order: the variant index is the number the file writes.
struct Modifier {
  struct Death {
    friend constexpr bool operator==(Death, Death) = default;
  };
  struct Attribute {
    int32_t will = 0;
    int32_t state_of_mind = 0;
    friend constexpr bool operator==(Attribute, Attribute) = default;
  };
  struct Intoxication {
    int32_t state_of_mind = 0;  // the dose's strength
    int32_t tolerance_increase = 0;
    friend constexpr bool operator==(Intoxication, Intoxication) = default;
  };
  struct Panic {
    int32_t turns = 0;
    friend constexpr bool operator==(Panic, Panic) = default;
  };
  struct Stun {
    int32_t turns = 0;
    friend constexpr bool operator==(Stun, Stun) = default;
  };
  using Variant = std::variant<Death, Attribute, Intoxication, Panic, Stun>;

  Variant value;

  constexpr Modifier() = default;
  template <typename T>
    requires std::is_constructible_v<Variant, T>
  constexpr Modifier(T alternative) : value(alternative) {}  // NOLINT: each alternative is a Modifier

  friend constexpr bool operator==(const Modifier&, const Modifier&) = default;
};

struct Item {
  ItemKind kind = ItemKind::Food;
  Modifier modifier;
  // The strength of the glow that pulls the player in; 0 for food.
  int32_t irresistible = 0;

  friend constexpr bool operator==(const Item&, const Item&) = default;
};

// The item table: how the map makes an item of each kind. A dose's strength is drawn
// from its range; everything else is fixed by the kind.
struct DoseMaking {
  int32_t weakest = 0;
  int32_t strongest = 0;
  int32_t tolerance_increase = 0;
  int32_t irresistible = 0;
};
// Every kind but food is a dose.
constexpr std::optional<DoseMaking> dose_making(ItemKind kind) {
  switch (kind) {
    case ItemKind::Dose:
      return DoseMaking{65, 75, 4, 2};
    case ItemKind::CardinalDose:
    case ItemKind::DiagonalDose:
      return DoseMaking{120, 140, 6, 3};
    case ItemKind::StrongDose:
      return DoseMaking{205, 205, 7, 4};
    case ItemKind::Food:
      break;
  }
  return std::nullopt;
}
// Every food is the same.
inline constexpr Item kFoodItem{ItemKind::Food, Modifier::Attribute{0, 10}, 0};
// A new game's start dose: a plain dose, but of its own strength and tolerance rise.
inline constexpr Item kStartDoseItem{ItemKind::Dose, Modifier::Intoxication{70, 1}, 2};

// Food, Dose, ...
void write_debug(std::string& out, ItemKind kind);
// Death, Attribute { will: 0, state_of_mind: 10 }, Panic(3), ...
void write_debug(std::string& out, const Modifier& modifier);
// Item { kind: Dose, modifier: Intoxication { ... }, irresistible: 2 }
void write_debug(std::string& out, const Item& item);

}  // namespace tarnwick
