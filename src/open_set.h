#pragma once
// The open set of the path search: a binary min-heap on cost. Its pop moves the
// hole to the bottom first and sifts the last element up from there, and it
// prefers the right child on equal costs; that order decides which of several
// equally good paths the search returns, so it is written out here rather than
// borrowed from a standard heap.
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "check.h"
#include "point.h"

namespace tarnwick {

struct OpenEntry {
  float cost = 0.0f;
  Point position;
};

class OpenSet {
 public:
  bool empty() const { return heap_.empty(); }
  size_t size() const { return heap_.size(); }
  void clear() { heap_.clear(); }
  void reserve(size_t n) { heap_.reserve(n); }
  const std::vector<OpenEntry>& entries() const { return heap_; }

  void push(OpenEntry entry) {
    heap_.push_back(entry);
    sift_up(heap_.size() - 1);
  }

  std::optional<OpenEntry> pop() {
    if (heap_.empty()) return std::nullopt;
    OpenEntry last = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) return last;
    OpenEntry top = heap_[0];
    const size_t end = heap_.size();
    size_t hole = 0;
    size_t child = 1;
    while (child + 1 < end) {
      if (!less(heap_[child], heap_[child + 1])) ++child;
      heap_[hole] = heap_[child];
      hole = child;
      child = 2 * hole + 1;
    }
    if (child + 1 == end) {
      heap_[hole] = heap_[child];
      hole = child;
    }
    heap_[hole] = last;
    sift_up(hole);
    return top;
  }

  // Moves the entry at index towards the root while it is strictly cheaper than its parent.
  void sift_up(size_t index) {
    OpenEntry entry = heap_[index];
    while (index > 0) {
      size_t parent = (index - 1) / 2;
      if (!less(entry, heap_[parent])) break;
      heap_[index] = heap_[parent];
      index = parent;
    }
    heap_[index] = entry;
  }

 private:
  static bool less(const OpenEntry& self, const OpenEntry& other) {
    TW_ASSERT(std::isfinite(self.cost), "self.cost.is_finite()");
    TW_ASSERT(std::isfinite(other.cost), "other.cost.is_finite()");
    return self.cost < other.cost;
  }

  std::vector<OpenEntry> heap_;
};

}  // namespace tarnwick
