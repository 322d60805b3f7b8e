#pragma once

#include "Game/Model/Configuration/ClientBuild.h"

// Fixed texts of this build of the game.
namespace BuildConstants
{
// Sent with every backend request, so that the backend knows which client asks: the built client's
// version, the one the game configuration reports, so the backend and the game never disagree.
constexpr const char* kClientVersion = ClientBuild::kVersion;
// The application identifier; the store's product identifiers begin with it.
constexpr char kApplicationId[] = "kestrum.game";
}
