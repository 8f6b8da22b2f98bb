#pragma once
// Taking a dose: its effect on the player and the blast it sets off.
#include <memory>

#include "animation.h"
#include "item.h"
#include "player.h"

namespace tarnwick {

// Applies the dose's intoxication and starts its blast at the player's cell; the
// new blast replaces a running one. The caller has already taken the item out of
// the inventory or off the floor.
void use_dose(Player& player, std::unique_ptr<AreaAnimation>& explosion, const Item& item);

// The blast of eaten food at the player's cell.
std::unique_ptr<AreaAnimation> food_blast(Point center);

}  // namespace tarnwick
