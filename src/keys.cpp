/*
 * Removes one queued key by its code, searching from the front, so of two equal presses the older
 * goes.
 */
#include <algorithm>

#include "input.h"

namespace tarnwick {

bool Keys::matches_code(KeyCode code) {
  const auto it = std::find_if(queue.begin(), queue.end(), [code](const Key& key) { return key.code == code; });
  if (it == queue.end()) return false;
  queue.erase(it);
  return true;
}

}  // namespace tarnwick
