// Peers over UDP sockets of 127.0.0.1: connection answers, ordered delivery, disconnection and a
// connect that nobody answers.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using raknet::Peer;

// Polls both peers until the peer has a packet or a second has passed.
std::unique_ptr<raknet::Packet> Next(Peer& peer, Peer& other, std::chrono::milliseconds limit = std::chrono::seconds(1))
{
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (auto packet = peer.Receive())
            return packet;
        // A packet on the other peer fails the test, so callers must take packets in the order in
        // which they can arrive and name the peer that hears first.
        if (auto packet = other.Receive())
            ADD_FAILURE() << "unexpected packet " << int(packet->data[0]) << " on the other peer";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}

// Gives 0 when nothing came in time, so that the caller's comparison fails instead of a null
// pointer being read.
uint8_t NextID(Peer& peer, Peer& other)
{
    auto packet = Next(peer, other);
    return packet ? packet->data[0] : 0;
}

// Two started peers that are not connected yet, unlike a pair that is ready to send: each test
// makes the connection itself and takes both answers.
struct UdpPair
{
    Peer server, client;
    UdpPair(const std::string& password = "")
    {
        EXPECT_TRUE(server.StartupUdp(4, 0));
        server.SetMaximumIncomingConnections(4);
        server.SetIncomingPassword(password);
        EXPECT_TRUE(client.StartupUdp(2, 0));
    }
    uint16_t ServerPort() const { return server.GetInternalID().port; }
};

TEST(UdpPeerTest, AConnectionIsAnsweredOnBothSidesAndRefusedForAWrongPasswordOrWhenFull)
{
    {
        // The block destroys these peers before the next pair starts.
        UdpPair pair("s3cret");
        ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), "wrong"));
        EXPECT_EQ(NextID(pair.client, pair.server), raknet::kInvalidPassword);
        // The same client may try again after a refusal, which shows that the wrong password left
        // no half-open connection behind.
        ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), "s3cret"));
        // The server is asked first because it announces the connection first. Waiting for the
        // client here could pick up the server's packet as an unexpected one.
        EXPECT_EQ(NextID(pair.server, pair.client), raknet::kNewIncomingConnection);
        EXPECT_EQ(NextID(pair.client, pair.server), raknet::kConnectionRequestAccepted);
        EXPECT_TRUE(pair.client.IsConnected(pair.server.GetInternalID()));
        // The server knows the client by the guid that the client gives for itself, so the guid
        // has crossed the socket with the connection.
        EXPECT_EQ(pair.server.GetGuidFromSystemAddress(pair.client.GetInternalID()),
                  pair.client.GetGuidFromSystemAddress(raknet::SystemAddress()));
        ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), "s3cret"));
        EXPECT_EQ(NextID(pair.client, pair.server), raknet::kAlreadyConnected);
    }
    {
        UdpPair pair;
        // Replaces the limit of 4 set by the pair, so that no place is free.
        pair.server.SetMaximumIncomingConnections(0);
        ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), ""));
        EXPECT_EQ(NextID(pair.client, pair.server), raknet::kNoFreeIncomingConnections);
    }
    Peer peer;
    ASSERT_TRUE(peer.StartupUdp(1, 0));
    // Returns false at once. A peer started with Startup accepts the same kind of attempt and
    // reports its failure as a packet.
    EXPECT_FALSE(peer.Connect("10.0.0.1", 5000, "")) << "only this host's peers";
    EXPECT_FALSE(peer.StartupUdp(1, 0)) << "already started";
}

TEST(UdpPeerTest, MessagesArriveWholeAndInOrderAndAShutdownIsHeard)
{
    UdpPair pair;
    ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), ""));
    ASSERT_EQ(NextID(pair.server, pair.client), raknet::kNewIncomingConnection);
    ASSERT_EQ(NextID(pair.client, pair.server), raknet::kConnectionRequestAccepted);
    const raknet::SystemAddress server = pair.server.GetInternalID();
    for (uint8_t i = 0; i < 50; ++i)
    {
        raknet::BitStream message;
        message.Write(uint8_t{200});
        message.Write(i);
        // Even numbers go out reliable and ordered, odd ones unreliable. The loop below expects
        // all 50 in one sequence, each still carrying the reliability it was sent with.
        ASSERT_TRUE(pair.client.Send(message, server, i % 2 ? raknet::kUnreliable : raknet::kReliableOrdered));
    }
    for (uint8_t i = 0; i < 50; ++i)
    {
        auto packet = Next(pair.server, pair.client);
        ASSERT_TRUE(packet) << int(i);
        EXPECT_EQ(packet->data, (std::vector<uint8_t>{200, i}));
        EXPECT_EQ(packet->systemAddress, pair.client.GetInternalID());
        EXPECT_EQ(packet->reliability, i % 2 ? raknet::kUnreliable : raknet::kReliableOrdered);
    }
    // The server has to drop the connection together with the notice, without any call of its own.
    pair.client.Shutdown();
    EXPECT_EQ(NextID(pair.server, pair.client), raknet::kDisconnectionNotification);
    EXPECT_EQ(pair.server.NumberOfConnections(), 0u);
}

TEST(UdpPeerTest, AConnectNobodyAnswersFailsAfterItsAttemptsAndAnUnansweredMessageLosesTheConnection)
{
    Peer lonely, gone;
    ASSERT_TRUE(lonely.StartupUdp(1, 0));
    ASSERT_TRUE(gone.StartupUdp(1, 0));
    // Starting a peer and shutting it down yields a port that was valid a moment ago and now has
    // no listener.
    const uint16_t port = gone.GetInternalID().port;
    gone.Shutdown();
    ASSERT_TRUE(lonely.Connect("127.0.0.1", port, ""));
    // Silence for three seconds, then a failure within the next five: the attempts must end
    // between 3 and 8 seconds after Connect.
    EXPECT_EQ(Next(lonely, gone, std::chrono::milliseconds(3000)), nullptr) << "still trying";
    auto failed = Next(lonely, gone, std::chrono::milliseconds(5000));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->data[0], raknet::kConnectionAttemptFailed);

    UdpPair pair;
    ASSERT_TRUE(pair.client.Connect("127.0.0.1", pair.ServerPort(), ""));
    ASSERT_EQ(NextID(pair.server, pair.client), raknet::kNewIncomingConnection);
    ASSERT_EQ(NextID(pair.client, pair.server), raknet::kConnectionRequestAccepted);
    const raknet::SystemAddress server = pair.server.GetInternalID();
    // Closed without notice, so the client still counts itself as connected and its Send is
    // accepted. Only the missing answer to that message tells it otherwise.
    pair.server.CloseConnection(pair.client.GetInternalID(), false);
    raknet::BitStream message;
    message.Write(uint8_t{200});
    ASSERT_TRUE(pair.client.Send(message, server));
    // Also shows that the server does not deliver a message from a client it has dropped, as a
    // packet there would be reported as unexpected.
    auto lost = Next(pair.client, pair.server, std::chrono::milliseconds(7000));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->data[0], raknet::kConnectionLost);
}
}
