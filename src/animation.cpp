/*
 * Produces the tiles that area effects cover, one per call, and grows explosions over time. The
 * square and cross shapes are small state machines that return nullopt once used up, and AreaTiles
 * forwards to whichever shape it holds. An explosion derives its radius from its timer in update,
 * and tiles then builds a new sequence from the current radius, so a sequence taken earlier does
 * not follow later growth.
 */
#include "animation.h"

#include <algorithm>
#include <cmath>

#include "check.h"

namespace tarnwick {

void write_debug(std::string& out, TileEffect e) { write_tuple_debug(out, "TileEffect", e.bits); }

void write_debug(std::string& out, const AreaTile& t) {
  RecordText(out, "AreaTile").field("pos", t.pos).field("color", t.color).field("effect", t.effect).finish();
}

SquareTiles::SquareTiles(Point center, int32_t radius, Color color)
    : x_(center.x - radius),
      y_(center.y - radius),
      left_(center.x - radius),
      right_(center.x + radius),
      bottom_(center.y + radius),
      live_(radius >= 0),
      color_(color) {}

// Goes row by row from the smallest x and y. Radius 1 around (5, 5) gives nine tiles from (4, 4)
// to (6, 6), radius 0 gives just the centre, and a negative radius gives none.
std::optional<AreaTile> SquareTiles::next() {
  if (!live_) return std::nullopt;
  const AreaTile tile{{x_, y_}, color_, TileEffect::KILL};
  if (x_ < right_) {
    ++x_;
  } else if (y_ < bottom_) {
    x_ = left_;
    ++y_;
  } else {
    live_ = false;
  }
  return tile;
}

namespace {
// The cross shapes always start from the square of this radius, whatever their own.
constexpr int32_t kCrossSquareRadius = 2;
}  // namespace

CrossTiles::CrossTiles(Point center, int32_t range, Point first_step, Point second_step, Color color,
                       Color secondary_color)
    : square_(center, kCrossSquareRadius, color),
      center_(center),
      range_(range),
      first_step_(first_step),
      second_step_(second_step),
      first_k_(-range),
      second_k_(-range),
      secondary_color_(secondary_color) {
  TW_ASSERT(range >= 0, "range >= 0");
}

// The square comes first, then each arm from -range to range. Tiles are not deduplicated: range 3
// gives 25 + 7 + 7 = 39, with the centre in all three parts, and the arm versions come later with
// their own colour and DESTROY added.
std::optional<AreaTile> CrossTiles::next() {
  const TileEffect kill_and_destroy = TileEffect::KILL | TileEffect::DESTROY;
  if (part_ == 0) {
    if (auto tile = square_.next()) return tile;
    part_ = 1;
  }
  if (part_ == 1) {
    if (first_k_ <= range_) {
      const int32_t k = first_k_++;
      return AreaTile{center_ + Point{first_step_.x * k, first_step_.y * k}, secondary_color_, kill_and_destroy};
    }
    part_ = 2;
  }
  if (part_ == 2) {
    if (second_k_ <= range_) {
      const int32_t k = second_k_++;
      return AreaTile{center_ + Point{second_step_.x * k, second_step_.y * k}, secondary_color_, kill_and_destroy};
    }
    part_ = 3;
  }
  return std::nullopt;
}

CardinalTiles::CardinalTiles(Point center, int32_t range, Color color, Color secondary_color)
    : CrossTiles(center, range, {1, 0}, {0, 1}, color, secondary_color) {}

DiagonalTiles::DiagonalTiles(Point center, int32_t range, Color color, Color secondary_color)
    : CrossTiles(center, range, {1, -1}, {1, 1}, color, secondary_color) {}

std::optional<AreaTile> AreaTiles::next() {
  return std::visit([](auto& tiles) { return tiles.next(); }, tiles_);
}

// Counts from zero and uses up the skipped tiles as well as the returned one, so nth(0) equals
// next() and repeated calls move onward.
std::optional<AreaTile> AreaTiles::nth(size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!next()) return std::nullopt;
  }
  return next();
}

Explosion::Explosion(Point center_, int32_t initial_radius_, int32_t max_radius_, int32_t steps_, Duration duration,
                     Color color_)
    : timer(Timer::make(duration)),
      center(center_),
      max_radius(max_radius_),
      initial_radius(initial_radius_),
      radius(initial_radius_),
      steps(steps_),
      color(color_) {}

void Explosion::update(Duration dt) {
  if (timer.finished()) return;
  timer.update(dt);
  // Single precision and a division by 1 / steps, not a multiplication by steps:
  // the rounding decides on which frame the blast grows (with 100 ms left of 300,
  // the quotient falls just short of 2).
  const float r = static_cast<float>(timer.remaining.as_millis());
  const float t = static_cast<float>(timer.total.as_millis());
  const float s = static_cast<float>(steps);
  // A blast shorter than a millisecond has no time to grow through; it is at its end.
  const float elapsed = t > 0.0f ? 1.0f - r / t : 1.0f;
  // Computed from the whole elapsed share rather than added up per frame, so a long frame can skip
  // radii. With 4 steps, initial radius 0 and 200 of 400 ms left, 0.5 / 0.25 gives 2, which
  // max_radius may still cap.
  const float k = std::trunc(elapsed / (1.0f / s));
  radius = std::min(max_radius, initial_radius + static_cast<int32_t>(k));
}

SquareExplosion::SquareExplosion(Point center_, int32_t initial_radius_, int32_t max_radius_, int32_t steps_,
                                 Duration duration, Color color_)
    : Explosion(center_, initial_radius_, max_radius_, steps_, duration, color_) {}

AreaTiles SquareExplosion::tiles() const { return AreaTiles(SquareTiles(center, radius, color)); }

// Copies the timer and radius too, so the clone continues from the same moment of the blast.
std::unique_ptr<AreaAnimation> SquareExplosion::clone() const { return std::make_unique<SquareExplosion>(*this); }

}  // namespace tarnwick
