// The server's routing of remote procedure calls among three clients: relaying by mode, groups,
// the buffer, its replay to a joiner and its removal, from the server and asked by a client.

#include "Platform/RakNet/BitStream.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The number goes into the second field of an allocated ID and the first stays 0, so View(1) and
// View(2) differ in that one field and a filter on one cannot match the other.
NetworkViewID View(uint32_t id)
{
    return NetworkViewID{0, id, NetworkViewID::kAllocatedID};
}

// The parameter type fixes the payload at 32 bits whatever the value, which the check on the
// buffered arguments relies on.
raknet::BitStream Argument(int32_t value)
{
    raknet::BitStream stream;
    stream.Write(value);
    return stream;
}

// A server and three joined clients; each client records the calls it runs as "name:argument".
class NetworkRPCRoutingTest : public ::testing::Test
{
protected:
    // Clients join one after another, so position i in m_Clients is player i + 1: client 0 is
    // player 1 and client 2 is player 3. The server itself is player 0.
    void SetUp() override
    {
        m_Server = &m_Rig.Server();
        for (int i = 0; i < 3; ++i)
            Join();
    }

    // Handlers are registered before the pump, so calls replayed while the client joins are
    // recorded too. The new client is appended last, which gives it the next position for CallsOf
    // and AddressOf.
    NetworkManager& Join()
    {
        NetworkManager& client = m_Rig.Client(*m_Server);
        for (const char* name : {"Hit", "Spawn", "Paint"})
            client.GetPeer().RegisterRPC(name, [this, &client, name](const raknet::RPCParameters& parameters) {
                // The size arrives in bits and is rounded up to whole bytes: an int32 argument
                // gives (32 + 7) / 8 = 4.
                raknet::BitStream input(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
                int32_t value = 0;
                input.Read(value);
                m_Calls[&client].push_back(std::string(name) + ":" + std::to_string(value));
            });
        m_Rig.Pump();
        m_Clients.push_back(&client);
        return client;
    }

    raknet::SystemAddress AddressOf(int client) const { return m_Clients[client]->GetPeer().GetInternalID(); }
    // Indexing the map creates an empty list for a client that has heard nothing, so a test can
    // compare it directly; this is also why the method is not const.
    std::vector<std::string> CallsOf(int client) { return m_Calls[m_Clients[client]]; }

    LegacyNetTestRig m_Rig;
    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_Clients;
    std::map<NetworkManager*, std::vector<std::string>> m_Calls;
};

TEST_F(NetworkRPCRoutingTest, TheModeDecidesWhoHearsAClientsCallAndWhetherItIsKept)
{
    struct Case
    {
        int32_t mode;
        bool relayed;
        bool buffered;
    };
    // Adding 4 to a mode keeps the call, and the low part decides the relay. Mode 5 is 4 + 1, both
    // relayed and kept, while 4 alone is kept but sent to nobody.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, false},
                          {4, false, true},  {5, true, true},  {6, true, true}};
    for (const Case& c : cases)
    {
        m_Calls.clear();
        // Player -1, a default view and a full group mask match every call. Without this, a call
        // kept for mode 4 would still be counted when mode 5 runs.
        m_Server->RemoveRPCs(-1, NetworkViewID{}, ~0u);
        // The relay is invoked directly on the server with client 0's address as the sender. The
        // mode doubles as the argument, so a recorded call shows which case it came from.
        m_Server->RelayRPC("Hit", c.mode, View(7), 0, nullptr, AddressOf(0), Argument(c.mode));
        m_Rig.Pump();
        const std::vector<std::string> heard =
            c.relayed ? std::vector<std::string>{"Hit:" + std::to_string(c.mode)} : std::vector<std::string>{};
        EXPECT_TRUE(CallsOf(0).empty()) << c.mode << ": never back to the caller";
        EXPECT_EQ(CallsOf(1), heard) << c.mode;
        EXPECT_EQ(CallsOf(2), heard) << c.mode;
        // This has to stop the test on a mismatch, because front() below needs a buffer that is
        // not empty.
        ASSERT_EQ(m_Server->GetRPCBuffer().size(), c.buffered ? 1u : 0u) << c.mode;
        if (c.buffered)
        {
            const BufferedRPC& kept = m_Server->GetRPCBuffer().front();
            EXPECT_EQ(kept.name, "Hit");
            EXPECT_EQ(kept.player, 1) << "kept under the caller's player index";
            EXPECT_EQ(kept.viewID, View(7));
            // Just the int32 argument is stored in the bits; name, player and view are kept in
            // fields of their own.
            EXPECT_EQ(kept.arguments.GetWrittenBits(), 32u);
        }
    }
}

TEST_F(NetworkRPCRoutingTest, PlayersWhoDoNotTakeTheGroupHearNothingAndOnePlayerCanBeNamed)
{
    // The last mask holds the groups the player receives. ~(1 << 4) clears bit 4 alone, so group 5
    // still reaches player 3.
    ASSERT_TRUE(m_Server->SetPlayerGroups(3, ~0, ~(1 << 4)));
    // The argument repeats the group number, so "Paint:4" in a client's list means that group 4
    // reached it. The default address leaves no client out.
    m_Server->SendRPCToAll("Paint", Argument(4), raknet::SystemAddress(), nullptr, 4);
    m_Server->SendRPCToAll("Paint", Argument(5), raknet::SystemAddress(), nullptr, 5);
    m_Rig.Pump();
    EXPECT_EQ(CallsOf(0), (std::vector<std::string>{"Paint:4", "Paint:5"}));
    EXPECT_EQ(CallsOf(2), std::vector<std::string>{"Paint:5"}) << "group 4 is not sent to player 3";

    LogEntryRecorder log;
    m_Server->SendRPCToPlayer("Hit", Argument(9), 2);
    // No player 8 exists: the call is logged and dropped, and the lists below show no extra entry.
    // They still hold the Paint calls because nothing clears m_Calls within the test.
    m_Server->SendRPCToPlayer("Hit", Argument(9), 8);
    m_Rig.Pump();
    EXPECT_EQ(CallsOf(1), (std::vector<std::string>{"Paint:4", "Paint:5", "Hit:9"}));
    EXPECT_EQ(CallsOf(0), (std::vector<std::string>{"Paint:4", "Paint:5"}));
    EXPECT_TRUE(Logged(log, "Couldn't relay RPC call 'Hit' because the player 8 is not connected"));
    EXPECT_FALSE(m_Server->SetPlayerGroups(8, 0, 0));
}

TEST_F(NetworkRPCRoutingTest, AJoinerHearsTheBufferedCallsInTheirOrder)
{
    // Mode 4 stores the calls without relaying them, so whatever the joiner hears can only come
    // from the buffer, and client 0 stays silent to the end.
    m_Server->RelayRPC("Spawn", 4, View(1), 0, nullptr, AddressOf(0), Argument(1));
    m_Server->RelayRPC("Paint", 4, View(2), 3, nullptr, AddressOf(1), Argument(2));
    m_Server->AddToRPCBuffer("Hit", 0, View(1), 0, Argument(3));
    // The fourth client takes position 3, and Join pumps, so the replay has already run when its
    // calls are read.
    Join();
    EXPECT_EQ(CallsOf(3), (std::vector<std::string>{"Spawn:1", "Paint:2", "Hit:3"})) << "groups play no part";
    EXPECT_TRUE(CallsOf(0).empty());
}

TEST_F(NetworkRPCRoutingTest, RemovalTakesTheCallsThatMatchPlayerViewAndGroup)
{
    StoredNetworkManager informationLevel;
    informationLevel.debugLevel = 1;
    // The debug level is loaded into the server before any removal, ahead of the checks on the
    // messages that removals log.
    ReadObject(*m_Server, WriteStreamed(informationLevel));
    struct Case
    {
        const char* name;
        int32_t player;
        NetworkViewID view;
        uint32_t groupMask;
        std::vector<std::string> left;
    };
    // A filter must match on all three points for a call to go. Player 1 owns A and C, so B and D
    // stay. In "all three", B has the right player and view but group 0, so mask 1 << 3 takes D
    // alone. A mask of 0 matches no group, not every group.
    const Case cases[] = {
        {"everything", -1, NetworkViewID{}, ~0u, {}},
        {"one player", 1, NetworkViewID{}, ~0u, {"B", "D"}},
        {"one view", -1, View(2), ~0u, {"A", "C"}},
        {"one group", -1, NetworkViewID{}, 1u << 3, {"A", "B", "C"}},
        {"all three", 2, View(2), 1u << 3, {"A", "B", "C"}},
        {"no group", -1, NetworkViewID{}, 0u, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases)
    {
        // Emptying the buffer before the recorder exists keeps the messages of this clean-up out
        // of the case's log.
        m_Server->RemoveRPCs(-1, NetworkViewID{}, ~0u);
        m_Server->AddToRPCBuffer("A", 1, View(1), 0, Argument(0));
        m_Server->AddToRPCBuffer("B", 2, View(2), 0, Argument(0));
        m_Server->AddToRPCBuffer("C", 1, View(1), 0, Argument(0));
        m_Server->AddToRPCBuffer("D", 2, View(2), 3, Argument(0));
        LogEntryRecorder log;
        m_Server->RemoveRPCs(c.player, c.view, c.groupMask);
        std::vector<std::string> left;
        for (const BufferedRPC& call : m_Server->GetRPCBuffer())
            left.push_back(call.name);
        EXPECT_EQ(left, c.left) << c.name;
        // The logged count is what left the buffer: 4 - 2 = 2 for "one player", and 0 is still
        // reported for "no group".
        EXPECT_TRUE(Logged(log, std::to_string(4 - c.left.size()) + " RPC function were removed with RemoveRPC"))
            << c.name;
    }
    // The last case removed nothing, so this B joins four older calls; the check looks for the
    // message with its view, player and group.
    m_Server->AddToRPCBuffer("B", 2, View(2), 0, Argument(0));
    LogEntryRecorder log;
    m_Server->RemoveRPCs(-1, NetworkViewID{}, ~0u);
    EXPECT_TRUE(Logged(log, "RPC B with AllocatedID: 2, player ID 2 and group 0, removed from RPC buffer."));
}

TEST_F(NetworkRPCRoutingTest, AClientAsksTheServerToRemoveAndADisconnectFreesTheBuffer)
{
    m_Server->AddToRPCBuffer("A", 1, View(1), 0, Argument(0));
    m_Server->AddToRPCBuffer("B", 2, View(2), 0, Argument(0));
    // The request names player 1, who owns A, so B is the call that remains once the server has
    // handled it.
    m_Clients[0]->RemoveRPCs(1, NetworkViewID{}, ~0u);
    EXPECT_EQ(m_Server->GetRPCBuffer().size(), 2u) << "a client only asks";
    m_Rig.Pump();
    ASSERT_EQ(m_Server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(m_Server->GetRPCBuffer().front().name, "B");

    LogEntryRecorder log;
    // The command is cut short after the player, with no view or group mask. Since -1 stands for
    // every player, acting on the part that did arrive could empty the buffer; the size of 1
    // afterwards shows that nothing was applied.
    raknet::BitStream cut;
    cut.Write(uint8_t(130));
    cut.Write(int32_t(-1));
    ASSERT_TRUE(m_Clients[1]->GetPeer().Send(cut, m_Server->GetPeer().GetInternalID()));
    m_Rig.Pump();
    EXPECT_TRUE(Logged(log, "Dropped a malformed remove RPCs command from " + AddressOf(1).ToString()));
    EXPECT_EQ(m_Server->GetRPCBuffer().size(), 1u);

    // B is still in the buffer here, so the empty buffer below is the work of the disconnect.
    m_Server->Disconnect(0, true);
    EXPECT_TRUE(m_Server->GetRPCBuffer().empty());
}
}
