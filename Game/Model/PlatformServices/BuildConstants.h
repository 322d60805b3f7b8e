#pragma once

// Fixed texts of this build of the game.
namespace BuildConstants
{
// The application identifier; the store's product identifiers begin with it.
constexpr char kApplicationId[] = "kestrum.game";
}
