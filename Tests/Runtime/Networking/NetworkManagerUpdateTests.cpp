// The network manager's per-frame step on the in-process network: the handshake that fills the
// player table, the dispatch of connection events, malformed packets, send timing and the resets
// of a disconnect and of shutdown.

#include "Platform/RakNet/BitStream.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Keeps the table's order, so comparing the result with a list checks the order of the entries as
// well as their indices.
std::vector<int32_t> PlayerIndices(const NetworkManager& manager)
{
    std::vector<int32_t> indices;
    for (const PlayerTableEntry& entry : manager.GetPlayerTable())
        indices.push_back(entry.playerIndex);
    return indices;
}

// A bare peer acting as the server a client manager connects to, so a test can send it any bytes.
struct RawServer
{
    raknet::Peer peer;
    // EXPECT is used here because the ASSERT macros return from the function, which a constructor
    // does not allow.
    RawServer()
    {
        EXPECT_TRUE(peer.Startup(4, 0));
        peer.SetMaximumIncomingConnections(4);
    }
    uint16_t Port() const { return peer.GetInternalID().port; }
    void SendBytes(const std::vector<uint8_t>& bytes, const raknet::SystemAddress& to)
    {
        // The bytes go out exactly as given, the first being the message ID, so a test can cut a
        // message short or give it lengths that do not match.
        raknet::BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(peer.Send(stream, to));
    }
};

// Indices count upwards while scopes are reused. The first client gets index 1 and scope 0, the
// second index 2 and scope 1; once the first has left, the third gets index 3 but scope 0 again.
TEST(NetworkManagerUpdateTest, ClientsJoinThroughTheHandshakeAndTakeTheNextIndexAndTheLowestFreeScope)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    NetworkManager& first = rig.Client(server);
    rig.Pump();
    ASSERT_TRUE(first.IsClient());
    EXPECT_EQ(first.GetPlayerIndex(), 1);
    EXPECT_EQ(first.GetSendGroupMask(), ~0);
    EXPECT_EQ(first.GetServerAddress(), server.GetPeer().GetInternalID());
    EXPECT_EQ(PlayerIndices(first), std::vector<int32_t>{0}) << "the client knows the server";
    // The entry a client holds for the server has index 0 and an empty GUID, unlike the "0" that
    // GetGUID gives for an unknown player.
    EXPECT_EQ(first.GetPlayerTable()[0].guid, "");

    NetworkManager& second = rig.Client(server);
    rig.Pump();
    EXPECT_EQ(second.GetPlayerIndex(), 2);
    EXPECT_EQ(PlayerIndices(server), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(server.GetPlayerTable()[1].scopeIndex, 1);

    // Copied while the client is connected, so the same address can be asked about again after the
    // client has left.
    const raknet::SystemAddress firstAddress = first.GetPeer().GetInternalID();
    EXPECT_EQ(server.GetIPAddress(1), "127.0.0.1");
    EXPECT_EQ(server.GetPort(1), firstAddress.port);
    EXPECT_EQ(server.GetGUID(1), first.GetLocalGUID());
    EXPECT_EQ(server.GetPlayerIndexForAddress(firstAddress), 1);
    EXPECT_TRUE(server.SendsGroupTo(firstAddress, 31));
    EXPECT_TRUE(server.ReceivesGroupFrom(firstAddress, 0));

    first.Disconnect(0, true);
    rig.Pump();
    EXPECT_EQ(PlayerIndices(server), std::vector<int32_t>{2});
    EXPECT_FALSE(server.IsScopeIndexTaken(0));
    // A player no longer in the table is answered with empty values and not with an error: "" for
    // the address, 0 for the port and "0" for the GUID.
    EXPECT_EQ(server.GetIPAddress(1), "");
    EXPECT_EQ(server.GetPort(1), 0);
    EXPECT_EQ(server.GetGUID(1), "0");
    EXPECT_FALSE(server.SendsGroupTo(firstAddress, 0));
    EXPECT_FALSE(server.ReceivesGroupFrom(firstAddress, 0));

    NetworkManager& third = rig.Client(server);
    rig.Pump();
    EXPECT_EQ(third.GetPlayerIndex(), 3) << "the counter only restarts on a disconnect of the server";
    EXPECT_EQ(server.GetPlayerTable().back().scopeIndex, 0) << "the freed scope bit is taken again";
    EXPECT_TRUE(server.IsScopeIndexTaken(1));
}

TEST(NetworkManagerUpdateTest, RefusedConnectionsAreLoggedByTheirReason)
{
    // Each line is a printf format. The first holds a %u for the port, which is known only at run
    // time; the others hold no placeholder.
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* givenPassword;
        int32_t maxConnections;
        bool serverRuns;
        const char* line;
    };
    const Case cases[] = {
        {"nobody listens", "", "", 4, false,
         "The connection request to 127.0.0.1|%u failed. Are you sure the server can be connected to?"},
        {"wrong password", "pw", "nope", 4, true,
         "The remote system is using a password and has refused our connection because we did not set the correct "
         "password."},
        {"full", "", "", 0, true, "The system we attempted to connect to is not accepting new connections."},
    };
    for (const Case& c : cases)
    {
        LegacyNetTestRig rig;
        NetworkManager& server = rig.Server(c.maxConnections);
        server.GetPeer().SetIncomingPassword(c.serverPassword);
        // Read while the peer still runs, because the first case shuts it down and the client must
        // still dial that port.
        const uint16_t port = server.GetPeer().GetInternalID().port;
        if (!c.serverRuns)
            server.GetPeer().Shutdown();
        NetworkManager& client = rig.Idle();
        ASSERT_TRUE(client.GetPeer().Startup(1, 0));
        LogEntryRecorder log;
        ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", port, c.givenPassword));
        rig.Pump();
        char line[512];
        // The port is passed for every case; snprintf evaluates and ignores an argument that the
        // format does not use.
        snprintf(line, sizeof(line), c.line, port);
        EXPECT_TRUE(Logged(log, line)) << c.name;
        EXPECT_FALSE(client.IsClient()) << c.name;
        EXPECT_TRUE(server.GetPlayerTable().empty()) << c.name;
        for (const LogEntryRecorder::Entry& entry : log.Entries())
            for (const char* password : {c.serverPassword, c.givenPassword})
                if (password[0] != '\0')
                    EXPECT_EQ(entry.message.find(password), std::string::npos) << "passwords are never written";
    }
}

// A timestamped message is one marker byte, eight timestamp bytes and then the real ID at offset
// 9. A message too short to reach that offset is dispatched by its first byte.
TEST(NetworkManagerUpdateTest, PacketsAreDispatchedByTheIdAfterATimestampOnlyWhenOneFits)
{
    LegacyNetTestRig rig;
    RawServer raw;
    NetworkManager& client = rig.Idle();
    ASSERT_TRUE(client.GetPeer().Startup(1, 0));
    ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", raw.Port(), ""));
    rig.Pump();
    const raknet::SystemAddress to = client.GetPeer().GetInternalID();
    const std::string from = raw.peer.GetInternalID().ToString();

    LogEntryRecorder log;
    // One marker and eight more bytes make nine, so the final byte belongs to the timestamp and is
    // not an ID. The message is therefore reported as 27, the marker itself.
    raw.SendBytes({raknet::kTimestamp, 0, 0, 0, 0, 0, 0, 0, raknet::kNewIncomingConnection}, to);
    raw.SendBytes({21}, to);
    raw.SendBytes({22}, to);
    raw.SendBytes({26}, to);
    raw.SendBytes({1}, to);
    raw.SendBytes({200, 1, 2}, to);
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "Unhandled message 27 from " + from)) << "nine bytes hold no ID after the timestamp";
    EXPECT_TRUE(
        Logged(log, "We preset an RSA public key which does not match what the system we connected to is using."));
    EXPECT_TRUE(Logged(log, "We are banned from the system we attempted to connect to."));
    EXPECT_TRUE(Logged(log, "A packet has been tampered with in transit."));
    EXPECT_TRUE(Logged(log, "Unhandled message 200 from " + from));
    // Six messages were sent and five lines are expected, so the count proves that ID 1 is the
    // silent one.
    EXPECT_EQ(log.Count(), 5) << "the connected ping is dropped without a word";
    // None of the six messages may cost the client its connection, which the next step still
    // needs.
    EXPECT_TRUE(client.GetPeer().IsConnected(raw.peer.GetInternalID()));

    // One byte longer than before: the 9 fills the eighth timestamp byte, and the ID now stands at
    // offset 9, where it is found and acted on.
    raw.SendBytes({raknet::kTimestamp, 0, 0, 0, 0, 0, 0, 0, 9, raknet::kNewIncomingConnection}, to);
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "New incoming connection but not a server."));
    EXPECT_FALSE(client.GetPeer().IsConnected(raw.peer.GetInternalID())) << "a client closes an incoming connection";
}

TEST(NetworkManagerUpdateTest, MalformedHandshakesAreDroppedWithAnError)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The fields are big-endian: ID, version, server player, player, batch size, batch count,
    // batches. The first case ends two bytes into the server player. The second reads version 1,
    // server 0, player 1, batch size 0 and count 1. The third announces 0xFFFFFFFF batches and
    // carries four bytes, enough for one.
    const Case cases[] = {
        {"cut in its header", {129, 0, 0, 0, 1, 0, 0}},
        {"no batch size", {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"more batches than bytes",
         {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        LegacyNetTestRig rig;
        RawServer raw;
        NetworkManager& client = rig.Idle();
        ASSERT_TRUE(client.GetPeer().Startup(1, 0));
        ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", raw.Port(), ""));
        rig.Pump();
        // Recorded from after the connection is up, so that the expected line can only come from
        // the malformed message.
        LogEntryRecorder log;
        raw.SendBytes(c.bytes, client.GetPeer().GetInternalID());
        rig.Pump(1);
        EXPECT_TRUE(Logged(log, "Dropped a malformed initialization from " + raw.peer.GetInternalID().ToString()))
            << c.name;
        EXPECT_FALSE(client.IsClient()) << c.name;
        // The second and third cases carry player index 1 in a readable header; an index still at
        // -1 shows that no field is taken over before the whole message has been accepted.
        EXPECT_EQ(client.GetPlayerIndex(), -1) << c.name;
    }

    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    raknet::Peer raw;
    ASSERT_TRUE(raw.Startup(1, 0));
    ASSERT_TRUE(raw.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, ""));
    rig.Pump();
    LogEntryRecorder log;
    raknet::BitStream announce;
    // A complete announcement is 131 followed by a four-byte version. This one ends after the ID.
    announce.Write(uint8_t(131));
    ASSERT_TRUE(raw.Send(announce, server.GetPeer().GetInternalID()));
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "Dropped a client announcement from " + raw.GetInternalID().ToString() +
                                " that this peer cannot take"));
    // The raw peer is connected all the same: a connection alone puts nobody in the player table,
    // it takes an accepted announcement.
    EXPECT_TRUE(server.GetPlayerTable().empty());
}

TEST(NetworkManagerUpdateTest, StateIsSentAtMostAtTheSendRateAndNeverToAnEmptyTable)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    // Frames read this manual clock, so the send times below are exact and do not depend on how
    // fast the test runs.
    ManualClock::now = 1.0;
    rig.Pump(1);
    // -1 stands for no send yet, and it has to stay while there is nobody to send to, however far
    // the clock has moved.
    EXPECT_EQ(server.GetLastStateSendTime(), -1.0f) << "no players";

    rig.Client(server);
    rig.Pump();
    EXPECT_EQ(server.GetLastStateSendTime(), 1.0f);
    // The interval is 1/15 s, about 0.0667, counted from the last send. After 1.0, both 1.05 and
    // 1.0657 are too early and 1.07 sends. Counted from 1.07, 1.10 is too early with 0.03 s
    // passed, and 1.2 sends with 0.13 s.
    const struct
    {
        double now;
        float lastSend;
    } steps[] = {{1.05, 1.0f}, {1.0 + 1.0 / 15.0 - 0.001, 1.0f}, {1.07, 1.07f}, {1.10, 1.07f}, {1.2, 1.2f}};
    for (const auto& step : steps)
    {
        ManualClock::now = step.now;
        rig.Pump(1);
        // The time is kept as a float while the clock is a double, hence the comparison with a
        // float tolerance.
        EXPECT_FLOAT_EQ(server.GetLastStateSendTime(), step.lastSend) << step.now;
    }
}

TEST(NetworkManagerUpdateTest, DisconnectAndShutdownBringEveryFieldBackToIdle)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    server.GetPeer().SetIncomingPassword("pw");
    NetworkManager& client = rig.Client(server, "pw");
    // A clock away from zero lets the server record a send time of its own, so that the -1
    // expected after the shutdown is a real reset.
    ManualClock::now = 2.0;
    rig.Pump();
    ASSERT_TRUE(client.IsClient());
    ASSERT_EQ(server.GetPlayerTable().size(), 1u);

    LogEntryRecorder log;
    // Shutdown has to undo both halves of the state: the peer with its incoming password, and the
    // manager's role, table, scopes, masks and timers.
    server.NetworkOnShutdown();
    EXPECT_FALSE(server.GetPeer().IsActive());
    EXPECT_EQ(server.GetPeer().GetIncomingPassword(), "");
    EXPECT_EQ(server.GetPeerType(), NetworkManager::kNotConnected);
    EXPECT_EQ(server.GetPlayerIndex(), -1);
    EXPECT_TRUE(server.GetPlayerTable().empty());
    EXPECT_FALSE(server.IsScopeIndexTaken(0));
    EXPECT_EQ(server.GetSendGroupMask(), 0);
    EXPECT_EQ(server.GetLastStateSendTime(), -1.0f);
    EXPECT_EQ(server.GetMaxConnections(), 0);
    // Some fields go back to a default that is not zero: the minimum of view IDs to 100, and the
    // service addresses to their standard ports.
    EXPECT_EQ(server.GetMinimumViewIDs(), 100);
    EXPECT_FALSE(server.GetServerAddress().IsAssigned());
    EXPECT_EQ(server.GetFacilitatorAddress().port, 50005);
    EXPECT_EQ(server.GetConnectionTesterAddress().port, 10737);
    EXPECT_EQ(server.GetProxyAddress().port, 10746);
    EXPECT_FALSE(server.GetUseNat());
    EXPECT_EQ(server.GetLocalPort(), 0);
    EXPECT_EQ(server.GetLocalGUID(), "0");

    // The client learns of the shutdown in its own next frame, so its state may be checked only
    // after this pump.
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "The server has disconnected from the client. Most likely the server has shut down."));
    EXPECT_EQ(client.GetPeerType(), NetworkManager::kNotConnected);
    EXPECT_TRUE(client.GetPlayerTable().empty());
    EXPECT_EQ(client.GetPlayerIndex(), 1) << "only a disconnect of its own forgets the index";
    // Losing the server resets the role and empties the table but leaves the index at 1. The
    // client's own Disconnect is what sets it to -1.
    client.Disconnect(0, false);
    EXPECT_EQ(client.GetPlayerIndex(), -1);
}
}
