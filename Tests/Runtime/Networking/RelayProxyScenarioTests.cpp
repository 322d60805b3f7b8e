// A client that reaches its server only through a relay proxy, end to end on the in-process
// network: the proxy here forwards the way the messages the two managers exchange with it say.

#include "Platform/RakNet/BitStream.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Networking/ServicePeer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Takes a server's registration (136) and its clients' inits (132), hands each client message to
// the server as 135 and each 134-prefixed server message to its client.
class RelayProxy
{
public:
    raknet::SystemAddress Address() const { return m_Peer.Address(); }
    std::string HostSetting() const { return m_Peer.HostSetting(); }

    void Run()
    {
        while (auto packet = m_Peer.peer.Receive())
            Handle(*packet);
    }
    const std::vector<std::string>& Clients() const { return m_Clients; }

private:
    // The sender is checked before the message number, so once a server has registered, everything
    // from its address counts as server traffic. Whatever another peer sends that is neither a
    // registration nor an init is passed on whole, number included.
    void Handle(const raknet::Packet& packet)
    {
        const uint8_t id = packet.data[0];
        // The transport's own notice of a new connection; without this return it would be relayed
        // to the server as a client message.
        if (id == raknet::kNewIncomingConnection)
            return;
        if (packet.systemAddress == m_Server)
        {
            if (id == 134)
                ToClient(packet);
            return;
        }
        if (id == 136)
        {
            m_Server = packet.systemAddress;
            // The last two bytes are the relay port, high byte first: 0x9C40 = 40000, which the
            // test reads back from GetRelayPort.
            m_Peer.Send({136, 0, 0, 0, 1, 0x9C, 0x40}, m_Server);
            return;
        }
        if (id == 132)
        {
            m_Clients.push_back(packet.systemAddress.ToString());
            // The init itself is not forwarded; the server gets a 131 in its place, wrapped like
            // any other client message.
            ToServer(packet.systemAddress, {131, 0, 0, 0, 1});
            return;
        }
        ToServer(packet.systemAddress, packet.data);
    }
    // Puts seven bytes before the message: the number 135, the client's address with its bits
    // inverted (four bytes) and its port (two bytes).
    void ToServer(const raknet::SystemAddress& client, const std::vector<uint8_t>& message)
    {
        raknet::BitStream relayed;
        relayed.Write(uint8_t{135});
        relayed.Write(~client.binaryAddress);
        relayed.Write(static_cast<int16_t>(client.port));
        relayed.WriteBytes(message.data(), message.size());
        m_Peer.Send(relayed, m_Server);
    }
    void ToClient(const raknet::Packet& packet)
    {
        raknet::BitStream stream(packet.data.data(), packet.GetLength());
        uint8_t skipped = 0;
        uint32_t inverted = 0;
        int16_t port = 0;
        // This has to hold before the slice below: with a packet under seven bytes, begin() + 7
        // would lie past the end.
        ASSERT_TRUE(stream.Read(skipped) && stream.Read(inverted) && stream.Read(port));
        // Undoes the inversion and the signed port: port 50000 travels as -15536, and the cast to
        // uint16_t gives 50000 again.
        const raknet::SystemAddress client{~inverted, static_cast<uint16_t>(port), 0xFFFF};
        m_Peer.Send(std::vector<uint8_t>(packet.data.begin() + 7, packet.data.end()), client);
    }

    ServicePeer m_Peer;
    raknet::SystemAddress m_Server;
    std::vector<std::string> m_Clients;
};

TEST(RelayProxyScenarioTest, AClientJoinsHearsBufferedCallsAndLeavesThroughTheProxy)
{
    ServiceHostsScope hosts;
    RelayProxy proxy;
    GetNetworkServiceHosts().proxy = proxy.HostSetting();
    LegacyNetTestRig rig;
    // A message between client and server takes several hops, so the managers and the proxy run in
    // turn for six rounds.
    auto pump = [&] {
        for (int frame = 0; frame < 6; ++frame)
        {
            rig.Pump(1);
            proxy.Run();
        }
    };

    NetworkManager& server = rig.Server();
    // The server registers first, since the proxy needs its address before it can pass on a
    // client's init.
    server.SetUseProxy(true, "");
    ASSERT_TRUE(server.GetPeer().Connect("127.0.0.1", proxy.Address().port, ""));
    pump();
    ASSERT_EQ(server.GetRelayPort(), 40000);

    std::vector<std::string> calls;
    NetworkManager& client = rig.Idle();
    ASSERT_TRUE(client.GetPeer().Startup(1, 0));
    client.GetPeer().RegisterRPC(
        "Greet", [&](const raknet::RPCParameters& call) { calls.push_back("Greet from " + call.sender.ToString()); });
    // Buffered before the client joins, so the client can only hear it as a replay.
    server.AddToRPCBuffer("Greet", 0, NetworkViewID{}, 0, raknet::BitStream());
    client.SetUseProxy(true, "");
    // The client is given the server's own port, yet the server address it ends up with is the
    // proxy's.
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPeer().GetInternalID().port, ""),
              NetworkManager::kConnectStarted);
    pump();

    const raknet::SystemAddress clientAddress = client.GetPeer().GetInternalID();
    EXPECT_EQ(proxy.Clients(), std::vector<std::string>{clientAddress.ToString()});
    ASSERT_TRUE(client.IsClient());
    EXPECT_EQ(client.GetPlayerIndex(), 1);
    EXPECT_EQ(client.GetServerAddress(), proxy.Address());
    ASSERT_EQ(server.GetPlayerTable().size(), 1u);
    EXPECT_TRUE(server.GetPlayerTable()[0].relayed);
    EXPECT_EQ(server.GetPlayerTable()[0].address, clientAddress);
    EXPECT_EQ(calls, std::vector<std::string>{"Greet from " + proxy.Address().ToString()})
        << "the buffered call came through the proxy";

    // The client's own leaving notice reaches the server inside 135.
    raknet::BitStream leaving;
    leaving.Write(uint8_t{raknet::kDisconnectionNotification});
    ASSERT_TRUE(client.GetPeer().Send(leaving, proxy.Address()));
    pump();
    EXPECT_TRUE(server.GetPlayerTable().empty());
}
}
