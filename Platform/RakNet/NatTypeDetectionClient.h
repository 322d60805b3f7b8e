#pragma once

#include "Platform/RakNet/NetworkTypes.h"
#include "Platform/RakNet/PluginInterface.h"

namespace raknet
{
// The kind of NAT a tester found this machine behind, as byte 1 of kNatTypeDetectionResult.
enum NatType : uint8_t
{
    kNatTypeNone = 0,
    kNatTypeFullCone = 1,
    kNatTypeAddressRestricted = 2,
    kNatTypePortRestricted = 3,
    kNatTypeSymmetric = 4,
};

// Asks a connected tester what NAT lies between it and this peer; the answer arrives on the peer
// as kNatTypeDetectionResult.
class NatTypeDetectionClient : public PluginInterface
{
public:
    // False when detached or when the peer is not connected to the tester.
    bool DetectNATType(const SystemAddress& tester);
};
}
