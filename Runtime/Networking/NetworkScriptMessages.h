#pragma once

#include <cstdint>

struct MessageIdentifier;

// Tells the scripts of every active game object of a multiplayer event, with its one integer
// argument (a player, a disconnection or error code) when the message takes one.
void SendNetworkScriptMessage(const MessageIdentifier& message, int64_t argument = 0);
