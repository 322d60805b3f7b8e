// The network managers' handshake, calls and leaving over UDP sockets of 127.0.0.1 instead of the
// in-process network.

#include "Platform/RakNet/BitStream.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace kestrum::test;

namespace
{
// Runs every manager's frame until the condition holds or two seconds have passed.
bool PumpUntil(LegacyNetTestRig& rig, const std::function<bool()>& condition)
{
    // The deadline runs on the real steady clock, since datagrams take real time to arrive. The
    // condition is tested before the clock, so one that already holds returns true without a pump,
    // and the result of the last pump still counts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        rig.Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(NetworkManagerUdpTest, ClientsJoinHearBufferedCallsAndLeaveOverUdp)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Idle();
    ASSERT_TRUE(server.GetPeer().StartupUdp(4, 0));
    server.GetPeer().SetMaximumIncomingConnections(4);
    server.SetRole({NetworkManager::kServer, 0, 4, ~0});
    // Buffered before any client exists, so a client can hear "Greet" only if the server replays
    // its buffer to those who join later.
    server.AddToRPCBuffer("Greet", 0, NetworkViewID{}, 0, raknet::BitStream());

    std::vector<NetworkManager*> clients;
    std::vector<std::string> greeted;
    for (int i = 0; i < 2; ++i)
    {
        NetworkManager& client = rig.Idle();
        ASSERT_TRUE(client.GetPeer().StartupUdp(1, 0));
        // Registered before the connect, so the handler is in place when the replay arrives. It
        // captures i by value, because the loop variable is gone by then, and greeted by
        // reference.
        client.GetPeer().RegisterRPC(
            "Greet", [&greeted, i](const raknet::RPCParameters&) { greeted.push_back("client " + std::to_string(i)); });
        ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPeer().GetInternalID().port, ""),
                  NetworkManager::kConnectStarted);
        clients.push_back(&client);
    }
    ASSERT_TRUE(PumpUntil(rig, [&] { return clients[0]->IsClient() && clients[1]->IsClient(); }));
    ASSERT_TRUE(PumpUntil(rig, [&] { return greeted.size() == 2; }));
    // Either client may be accepted first over UDP, so the sum is checked: 1 + 2 and 2 + 1 both
    // give 3.
    EXPECT_EQ(clients[0]->GetPlayerIndex() + clients[1]->GetPlayerIndex(), 3) << "players 1 and 2";
    EXPECT_EQ(server.GetPlayerTable().size(), 2u);
    EXPECT_EQ(clients[0]->GetServerAddress(), server.GetPeer().GetInternalID());

    clients[0]->Disconnect(0, true);
    // The server must have dropped the first client before it leaves itself, or its own Disconnect
    // would empty the table and hide a missed departure.
    ASSERT_TRUE(PumpUntil(rig, [&] { return server.GetPlayerTable().size() == 1; }));
    server.Disconnect(0, true);
    ASSERT_TRUE(PumpUntil(rig, [&] { return !clients[1]->IsClient(); })) << "the server's shutdown is heard";
}
}
