#pragma once

// Fixed texts of this build of the game.
namespace BuildConstants
{
// Sent with every backend request, so that the backend knows which client asks.
constexpr char kClientVersion[] = "1.0.0";
// The application identifier; the store's product identifiers begin with it.
constexpr char kApplicationId[] = "kestrum.game";
}
