#pragma once

#include <cstdint>

class NetworkManager;
class Object;
namespace raknet
{
class BitStream;
struct RPCParameters;
struct SystemAddress;
}

// The internal calls that make an object on every peer, destroy one everywhere, and hand out
// view-ID batches. The network manager registers them on its peer.

// Creates the prefab the call names when the sender may send its group, then lets a server relay
// and buffer the call for every other player, joiners included.
void OnRPCNetworkInstantiate(NetworkManager& manager, const raknet::RPCParameters& call);
// Destroys the game object of the view; a server passes the call on to the other players.
void OnRPCNetworkDestroy(NetworkManager& manager, const raknet::RPCParameters& call);
// On a server: a new batch for the asking player.
void OnRPCRequestViewIDBatch(NetworkManager& manager, const raknet::RPCParameters& call);
// On a client: a batch from the server becomes this peer's own.
void OnRPCReceiveViewIDBatch(NetworkManager& manager, const raknet::RPCParameters& call);

// Reads an instantiation message and makes the clone, its network views numbered from the
// message; the clone, or null after a logged error.
Object* InstantiateFromStream(NetworkManager& manager, raknet::BitStream& stream, const raknet::SystemAddress& sender,
                              uint64_t timestamp);
