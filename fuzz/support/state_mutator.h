#pragma once
// Changes one saved field of a decoded State: the field is drawn first, among all
// fields alike (so the one player position weighs as much as the million cells),
// then one of its instances, then the new value: an extreme of its type, a
// neighbour of its value or range, another variant, another instance's value of
// the same field (another kind's blocker word, another item's modifier), or a
// change of a container's length.
#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "savegame/encoding.h"
#include "savegame/fields.h"

namespace tarnwick::savegame::fuzzing {

using Random = std::mt19937_64;

inline uint64_t draw(Random& rng, uint64_t n) { return n == 0 ? 0 : rng() % n; }
inline bool chance(Random& rng, uint64_t one_in) { return draw(rng, one_in) == 0; }

// The most one change may add to a container, in bytes of its elements: enough
// for a window stack no window builds, little enough for the memory limit.
inline constexpr size_t kMostGrowthBytes = size_t{4} << 20;

template <typename I>
I integer_value(I v, Random& rng) {
  using L = std::numeric_limits<I>;
  using W = std::conditional_t<std::is_signed_v<I>, int64_t, uint64_t>;
  const W w = static_cast<W>(v);
  const W choices[] = {0,
                       1,
                       2,
                       static_cast<W>(-1),
                       static_cast<W>(-2),
                       static_cast<W>(L::min()),
                       static_cast<W>(L::max()),
                       static_cast<W>(L::min()) + 1,
                       static_cast<W>(L::max()) - 1,
                       w + 1,
                       w - 1,
                       w * 2,
                       static_cast<W>(0) - w,
                       w / 2,
                       31,
                       32,
                       33,
                       1023,
                       1024,
                       W{1} << 30,
                       static_cast<W>(-(int64_t{1} << 30)),
                       100'000,
                       static_cast<W>(-100'000),
                       static_cast<W>(draw(rng, 64)) - 32,
                       static_cast<W>(rng())};
  return static_cast<I>(choices[draw(rng, std::size(choices))]);
}

inline Rational rational_value(Rational v, Random& rng) {
  const int64_t numer = chance(rng, 2) ? v.numer() : integer_value<int32_t>(v.numer(), rng);
  const int64_t denoms[] = {1, 2, 3, -1, v.denom(), integer_value<int32_t>(v.denom(), rng)};
  return Rational::try_make(numer, denoms[draw(rng, std::size(denoms))]).value_or(v);
}

// A bound or the value moved just outside, onto or across the others.
inline RangedInt ranged_value(RangedInt r, Random& rng) {
  const auto plus = [&](Rational a, int64_t n) {
    return Rational::try_make(int64_t{a.numer()} + n * a.denom(), a.denom()).value_or(a);
  };
  switch (draw(rng, 7)) {
    case 0: r.value = plus(r.min, -1); break;
    case 1: r.value = plus(r.max, 1); break;
    case 2: r.value = chance(rng, 2) ? r.min : r.max; break;
    case 3: r.min = plus(r.max, 1); break;
    case 4: r.max = plus(r.min, -1); break;
    case 5: std::swap(r.min, r.max); break;
    default: r.max = plus(r.max, chance(rng, 2) ? 1 : 1'000'000); break;
  }
  return r;
}

inline std::string text_value(const std::string& v, Random& rng) {
  switch (draw(rng, 4)) {
    case 0: return {};
    case 1: return std::string(size_t{1} << draw(rng, 18), 'W');
    case 2: return v + "\xc3\xa9 \n\t~";
    default: return v.substr(0, draw(rng, v.size() + 1));
  }
}

inline Window window_value(Random& rng) {
  const auto kind = static_cast<Window::Kind>(draw(rng, Window::kKindCount));
  if (kind != Window::Kind::Message) return Window::of_kind(kind);
  return Window::message(chance(rng, 2) ? "Error: could not load the game." : std::string(draw(rng, 5000), 'M'));
}

// A variant's other alternative, as it starts.
template <typename V>
void switch_alternative(V& v, Random& rng) {
  const size_t index = draw(rng, std::variant_size_v<V>);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (void)((index == I && (v.template emplace<I>(), true)) || ...);
  }(std::make_index_sequence<std::variant_size_v<V>>{});
}

template <typename Seq>
bool change_length(Seq& seq, Random& rng) {
  using T = typename Seq::value_type;
  switch (draw(rng, 6)) {
    case 0:
      if (seq.empty()) return false;
      seq.clear();
      return true;
    case 1:
      if (seq.empty()) return false;
      seq.erase(seq.begin() + static_cast<ptrdiff_t>(draw(rng, seq.size())));
      return true;
    case 2:
      seq.push_back(Blank<T>::make());
      return true;
    case 3: {
      if (seq.size() < 2) return false;
      const size_t i = draw(rng, seq.size());
      const size_t j = draw(rng, seq.size());
      if (seq[i] == seq[j]) return false;
      std::swap(seq[i], seq[j]);
      return true;
    }
    default: {
      // Copies of one element: twice, a hundred times, up to the growth limit. An
      // element may own far more than its own bytes (a long text, a chunk's cells),
      // so the limit counts what each copy adds in memory and in the file alike.
      if (seq.empty()) return false;
      const T element = seq[draw(rng, seq.size())];
      const uint64_t each = std::max<uint64_t>(sizeof(T), encoded_size(element));
      const size_t most = static_cast<size_t>(std::max<uint64_t>(1, kMostGrowthBytes / each));
      const size_t copies = std::min<size_t>(most, size_t{1} << draw(rng, 18));
      seq.insert(seq.begin() + static_cast<ptrdiff_t>(draw(rng, seq.size() + 1)), copies, element);
      return true;
    }
  }
}

template <typename Map>
bool change_entries(Map& map, Random& rng);

// The point inside a map key.
inline Point& key_point(ChunkPosition& key) { return key.position; }
inline Point& key_point(LevelPosition& key) { return key.pos; }

// The change of one value; false when this draw leaves it as it was.
template <typename T>
bool change_value(T& v, const T* other, Random& rng) {
  // Another instance of the same field: the value of another kind, another monster, ...
  if (other != nullptr && chance(rng, 4)) {
    if (*other == v) return false;
    v = *other;
    return true;
  }
  if constexpr (std::is_same_v<T, bool>) {
    v = !v;
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    const T before = v;
    v = static_cast<T>(draw(rng, kVariantCount<T>));
    return v != before;
  } else if constexpr (std::is_integral_v<T>) {
    const T before = v;
    v = integer_value(v, rng);
    return v != before;
  } else if constexpr (std::is_same_v<T, Rational>) {
    const Rational before = v;
    v = rational_value(v, rng);
    return v != before;
  } else if constexpr (std::is_same_v<T, RangedInt>) {
    const RangedInt before = v;
    v = ranged_value(v, rng);
    return !(v == before);
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string before = v;
    v = text_value(v, rng);
    return v != before;
  } else if constexpr (std::is_same_v<T, Window>) {
    const Window before = v;
    v = window_value(rng);
    return !(v == before);
  } else if constexpr (IsVariant<T>::value) {
    const size_t before = v.index();
    switch_alternative(v, rng);
    return v.index() != before;
  } else if constexpr (IsOptional<T>::value) {
    if (v) {
      v.reset();
    } else {
      v.emplace(Blank<typename T::value_type>::make());
    }
    return true;
  } else if constexpr (IsSequence<T>::value) {
    return change_length(v, rng);
  } else if constexpr (IsMap<T>::value) {
    return change_entries(v, rng);
  } else {
    // A record or a fixed array changes through its fields, or as a whole by the copy above.
    return false;
  }
}

// A map loses an entry, or an entry moves to, or is copied under, a key changed
// the way its fields change.
template <typename Map>
bool change_entries(Map& map, Random& rng) {
  if (map.empty()) return false;
  auto it = map.begin();
  std::advance(it, static_cast<ptrdiff_t>(draw(rng, map.size())));
  if (chance(rng, 3)) {
    map.erase(it);
    return true;
  }
  auto key = it->first;
  Point& p = key_point(key);
  if (chance(rng, 2)) {
    p.x = integer_value(p.x, rng);
  } else {
    p.y = integer_value(p.y, rng);
  }
  if (map.contains(key)) return false;
  auto value = it->second;
  if (chance(rng, 2)) map.erase(it);
  map.emplace(key, std::move(value));
  return true;
}

// Counts the instances of every field.
struct FieldCounter {
  absl::flat_hash_map<uint64_t, uint64_t> counts;
  template <typename T>
  void visit(const FieldPath& path, T&) {
    ++counts[path.field];
  }
};

// Finds the chosen instance of a field, and another instance of it to copy from.
struct FieldPicker {
  uint64_t field = 0;
  uint64_t target_index = 0;
  uint64_t other_index = 0;
  uint64_t seen = 0;
  void* target = nullptr;
  const void* other = nullptr;
  bool (*change)(void*, const void*, Random&) = nullptr;
  std::string name;

  template <typename T>
  void visit(const FieldPath& path, T& value) {
    if (path.field != field) return;
    if (seen == target_index) {
      target = &value;
      change = [](void* t, const void* o, Random& rng) {
        return change_value(*static_cast<T*>(t), static_cast<const T*>(o), rng);
      };
      name = path.text();
    }
    if (seen == other_index && seen != target_index) other = &value;
    ++seen;
  }
};

// One change to one field; the field's name, or empty when the draw changed nothing.
inline std::string change_one_field(State& state, Random& rng) {
  FieldCounter counter;
  walk_state(counter, state);
  std::vector<std::pair<uint64_t, uint64_t>> fields(counter.counts.begin(), counter.counts.end());
  std::sort(fields.begin(), fields.end());
  const auto [field, count] = fields[draw(rng, fields.size())];
  FieldPicker picker;
  picker.field = field;
  picker.target_index = draw(rng, count);
  picker.other_index = draw(rng, count);
  walk_state(picker, state);
  if (picker.target == nullptr) return {};
  // The copy source is read before the target changes, and never is the target.
  return picker.change(picker.target, picker.other, rng) ? picker.name : std::string();
}

}  // namespace tarnwick::savegame::fuzzing
