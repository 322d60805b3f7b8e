#pragma once

#include "Platform/RakNet/NetworkTypes.h"
#include "Platform/RakNet/PluginInterface.h"

namespace raknet
{
// Asks a NAT facilitator, which both this peer and the target keep a connection to, to open a
// path to the target. The facilitator's answer arrives on the peer as a NAT message (target not
// connected, connection to target lost, punch-through failed or succeeded).
class NatPunchthroughClient : public PluginInterface
{
public:
    // False when detached or when the peer is not connected to the facilitator.
    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator);
};
}
