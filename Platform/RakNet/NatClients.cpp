/*
 * Sends the two NAT requests, each a message ID byte and, for punch-through, the target's GUID;
 * both calls just send and return, so the outcome has to be picked up later from the peer's
 * received packets.
 */
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/NatPunchthroughClient.h"
#include "Platform/RakNet/NatTypeDetectionClient.h"
#include "Platform/RakNet/Peer.h"

namespace raknet
{
bool NatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (!GetPeer())
        return false;
    BitStream request;
    request.Write(static_cast<uint8_t>(kNatPunchthroughRequest));
    WriteGuid(request, target);
    return GetPeer()->Send(request, facilitator);
}

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& tester)
{
    if (!GetPeer())
        return false;
    BitStream request;
    request.Write(static_cast<uint8_t>(kNatTypeDetectionRequest));
    return GetPeer()->Send(request, tester);
}
}
