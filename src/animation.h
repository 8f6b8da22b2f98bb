#pragma once
// The blast of a used dose or eaten food: it grows from the player's cell over a
// few hundred milliseconds. While it runs the turn cycle applies its tiles' effects
// to the world each frame and the game view paints their colours; the State keeps
// the running one as an owned AreaAnimation.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <variant>

#include "color.h"
#include "point.h"
#include "timer.h"

namespace tarnwick {

// What a blast tile does to the cell under it.
struct TileEffect {
  uint32_t bits = 0;

  static const TileEffect KILL;     // the monster on the tile dies unless invincible
  static const TileEffect DESTROY;  // the tile becomes Empty and loses its items

  constexpr bool contains(TileEffect other) const { return (bits & other.bits) == other.bits; }
  friend constexpr TileEffect operator|(TileEffect a, TileEffect b) { return {a.bits | b.bits}; }
  friend constexpr bool operator==(TileEffect, TileEffect) = default;
};
inline constexpr TileEffect TileEffect::KILL{1};
inline constexpr TileEffect TileEffect::DESTROY{2};

struct AreaTile {
  Point pos;  // world position
  Color color;
  TileEffect effect;
  friend constexpr bool operator==(const AreaTile&, const AreaTile&) = default;
};

void write_debug(std::string& out, TileEffect e);
void write_debug(std::string& out, const AreaTile& t);

// The blast colour, and the colour of the lines that the cross-shaped doses clear.
inline constexpr Color kExplosionColor{109, 194, 202};
inline constexpr Color kExplosionLineColor{208, 70, 72};

// The filled square from center - radius to center + radius, row by row from the
// top, each row left to right; a negative radius yields nothing.
class SquareTiles {
 public:
  SquareTiles(Point center, int32_t radius, Color color);
  std::optional<AreaTile> next();

 private:
  int32_t x_;
  int32_t y_;
  int32_t left_;
  int32_t right_;
  int32_t bottom_;
  bool live_;
  Color color_;
};

// The 5 x 5 square around the centre, then two lines of 2 × range + 1 tiles through
// it that kill and destroy. Both cross shapes share this; they differ in the lines'
// directions only.
class CrossTiles {
 public:
  // The first line runs along first_step, the second along second_step, each from
  // center - range × step to center + range × step.
  CrossTiles(Point center, int32_t range, Point first_step, Point second_step, Color color, Color secondary_color);
  std::optional<AreaTile> next();

 private:
  SquareTiles square_;
  Point center_;
  int32_t range_;
  Point first_step_;
  Point second_step_;
  int32_t first_k_;   // the next k of the first line
  int32_t second_k_;  // the next k of the second line
  int part_ = 0;      // 0 the square, 1 the first line, 2 the second, 3 done
  Color secondary_color_;
};

// The horizontal line left to right, then the vertical one top to bottom.
class CardinalTiles : public CrossTiles {
 public:
  CardinalTiles(Point center, int32_t range, Color color, Color secondary_color);
};

// The rising diagonal from the lower left, then the falling one from the upper left.
class DiagonalTiles : public CrossTiles {
 public:
  DiagonalTiles(Point center, int32_t range, Color color, Color secondary_color);
};

// The owned tile sequence of one blast at its current radius, whatever its kind.
// A value: walking it each frame allocates nothing.
//   for (const AreaTile& tile : explosion.tiles()) ...
class AreaTiles {
 public:
  explicit AreaTiles(SquareTiles tiles) : tiles_(tiles) {}
  explicit AreaTiles(CardinalTiles tiles) : tiles_(tiles) {}
  explicit AreaTiles(DiagonalTiles tiles) : tiles_(tiles) {}

  std::optional<AreaTile> next();
  // Skips n tiles and returns the one after them.
  std::optional<AreaTile> nth(size_t n);

  struct Sentinel {};
  class Iterator {
   public:
    using value_type = AreaTile;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(AreaTiles* tiles) : tiles_(tiles), current_(tiles->next()) {}
    const AreaTile& operator*() const { return *current_; }
    const AreaTile* operator->() const { return &*current_; }
    Iterator& operator++() {
      current_ = tiles_->next();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, Sentinel) { return !it.current_; }

   private:
    AreaTiles* tiles_ = nullptr;
    std::optional<AreaTile> current_;
  };
  Iterator begin() { return Iterator(this); }
  Sentinel end() const { return {}; }

 private:
  std::variant<SquareTiles, CardinalTiles, DiagonalTiles> tiles_;
};

// The running blast as the State holds it.
class AreaAnimation {
 public:
  virtual ~AreaAnimation() = default;
  // Advances the blast by one frame of dt.
  virtual void update(Duration dt) = 0;
  // True once the timer has run out.
  virtual bool finished() const = 0;
  // A fresh sequence of the tiles at the current radius.
  virtual AreaTiles tiles() const = 0;
  virtual std::unique_ptr<AreaAnimation> clone() const = 0;
};

// What the three kinds share: the timer and the growth of the radius.
class Explosion : public AreaAnimation {
 public:
  void update(Duration dt) override;
  bool finished() const override { return timer.finished(); }

  Timer timer;
  Point center;
  int32_t max_radius = 0;
  int32_t initial_radius = 0;
  int32_t radius = 0;
  int32_t steps = 0;
  Color color;

 protected:
  // Full time remaining and the initial radius.
  Explosion(Point center, int32_t initial_radius, int32_t max_radius, int32_t steps, Duration duration, Color color);
};

// A square that grows; every tile kills.
class SquareExplosion final : public Explosion {
 public:
  SquareExplosion(Point center, int32_t initial_radius, int32_t max_radius, int32_t steps, Duration duration,
                  Color color);
  AreaTiles tiles() const override;
  std::unique_ptr<AreaAnimation> clone() const override;
};

// The 5 x 5 square and two lines of the current radius, which also clear trees and
// items; Tiles gives the lines' directions.
template <typename Tiles>
class CrossExplosion final : public Explosion {
 public:
  CrossExplosion(Point center_, int32_t initial_radius_, int32_t max_radius_, int32_t steps_, Duration duration,
                 Color color_, Color secondary_color_)
      : Explosion(center_, initial_radius_, max_radius_, steps_, duration, color_),
        secondary_color(secondary_color_) {}
  AreaTiles tiles() const override { return AreaTiles(Tiles(center, radius, color, secondary_color)); }
  std::unique_ptr<AreaAnimation> clone() const override { return std::make_unique<CrossExplosion>(*this); }

  Color secondary_color;
};

// The horizontal and vertical lines.
using CardinalExplosion = CrossExplosion<CardinalTiles>;
// The two diagonals.
using DiagonalExplosion = CrossExplosion<DiagonalTiles>;

}  // namespace tarnwick
