#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/NatPunchthroughClient.h"
#include "Platform/RakNet/NatTypeDetectionClient.h"
#include "Platform/RakNet/Peer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace raknet;

struct ConnectedPair
{
    Peer service, client;
    ConnectedPair()
    {
        EXPECT_TRUE(service.Startup(2, 0));
        service.SetMaximumIncomingConnections(2);
        EXPECT_TRUE(client.Startup(2, 0));
        EXPECT_TRUE(client.Connect("127.0.0.1", service.GetInternalID().port, ""));
        while (service.Receive())
        {
        }
        client.Receive();
    }
};

TEST(NatClientTest, RequestsGoOnlyThroughTheAttachedPeerToAConnectedService)
{
    ConnectedPair pair;
    const SystemAddress service = pair.service.GetInternalID();
    NatPunchthroughClient punchthrough;
    NatTypeDetectionClient detection;
    const RakNetGUID target{0x0102030405060708u};
    EXPECT_FALSE(punchthrough.OpenNAT(target, service)) << "detached";
    EXPECT_FALSE(detection.DetectNATType(service)) << "detached";

    pair.client.AttachPlugin(punchthrough);
    pair.client.AttachPlugin(detection);
    EXPECT_FALSE(punchthrough.OpenNAT(target, SystemAddress{kLoopbackAddress, 1, 0xFFFF})) << "not connected";
    ASSERT_TRUE(punchthrough.OpenNAT(target, service));
    ASSERT_TRUE(detection.DetectNATType(service));

    std::unique_ptr<Packet> request = pair.service.Receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data,
              (std::vector<uint8_t>{kNatPunchthroughRequest, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
    request = pair.service.Receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data, std::vector<uint8_t>{kNatTypeDetectionRequest});
}

TEST(NatClientTest, APluginMovesBetweenPeersAndOutlivesTheOneItWasAttachedTo)
{
    NatPunchthroughClient plugin;
    Peer other;
    {
        Peer first;
        first.AttachPlugin(plugin);
        EXPECT_TRUE(first.IsAttached(plugin));
        other.AttachPlugin(plugin);
        EXPECT_FALSE(first.IsAttached(plugin));
        EXPECT_EQ(plugin.GetPeer(), &other);
        first.AttachPlugin(plugin);
    }
    EXPECT_EQ(plugin.GetPeer(), nullptr) << "the destroyed peer let it go";
    other.DetachPlugin(plugin);
    EXPECT_EQ(plugin.GetPeer(), nullptr);
}
}
