/*
 * Runs several Peer objects inside one process and compares the packets they queue with what a
 * connection attempt, a message, a closed connection or a remote call should cause. Connect
 * reports only whether an attempt could start; its outcome arrives as a packet whose first byte is
 * an id, taken from the queue with Receive. Nothing here waits or polls, so a packet must be in
 * the queue by the time the call that caused it has returned. Remote calls take two steps: Receive
 * hands over the packet, and HandleRPCPacket runs the function registered under its name.
 */
#include "Platform/RakNet/Peer.h"

#include "Platform/RakNet/BitStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using raknet::Peer;

// Empties the peer's queue and keeps the first byte of each packet, in arrival order. Because it
// drains, a second call sees only what arrived in between, and some callers use it just to throw
// packets away.
std::vector<uint8_t> Ids(Peer& peer)
{
    std::vector<uint8_t> ids;
    // Receive yields a null pointer once the queue is empty, which ends the loop. The at() call
    // throws on a packet without data instead of reading past its end.
    while (auto packet = peer.Receive())
        ids.push_back(packet->data.at(0));
    return ids;
}

// Puts the port into the address text, which lets a test show that a port in the text wins over
// the port argument of Connect.
std::string Text(uint16_t port)
{
    return "127.0.0.1:" + std::to_string(port);
}

TEST(SystemAddressTest, TextFormsRoundTripAndMalformedTextLeavesTheAddress)
{
    struct Case
    {
        const char* text;
        bool parses;
        const char* printed;
    };
    const Case cases[] = {
        {"127.0.0.1:50005", true, "127.0.0.1|50005"},
        {"10.1.2.3|7", true, "10.1.2.3|7"},
        {"255.255.255.254", true, "255.255.255.254|9"},
        {"256.0.0.1", false, "1.2.3.4|9"},
        {"1.2.3", false, "1.2.3.4|9"},
        {"1.2.3.4:", false, "1.2.3.4|9"},
        {"1.2.3.4:70000", false, "1.2.3.4|9"},
        {"1.2.3.4x", false, "1.2.3.4|9"},
        {"", false, "1.2.3.4|9"},
    };
    for (const Case& c : cases)
    {
        // Built afresh for each row, so that a row that parses cannot change what a later refused
        // row is compared with. The number holds the first part of the address in its highest
        // byte: 0x01020304 is 1.2.3.4.
        raknet::SystemAddress address{0x01020304u, 9, 0xFFFF};
        EXPECT_EQ(address.FromString(c.text), c.parses) << c.text;
        EXPECT_EQ(address.ToString(), c.printed) << c.text;
    }
    EXPECT_EQ(raknet::SystemAddress().ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    EXPECT_EQ(raknet::RakNetGUID().ToString(), "UNASSIGNED_RAKNET_GUID");
    EXPECT_EQ(raknet::RakNetGUID{42}.ToString(), "42");
}

TEST(PeerTest, ConnectAttemptsAreAnsweredByWhatTheServerAllows)
{
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* givenPassword;
        uint16_t maxIncoming;
        bool connectTwice;
        std::vector<uint8_t> clientSees;
        std::vector<uint8_t> serverSees;
    };
    // The last two columns are the complete lists of ids, so an extra packet fails a row just as a
    // missing one does. A refused client gets the reason, while the server hears nothing of the
    // attempt.
    const Case cases[] = {
        {"accepted", "", "", 4, false, {raknet::kConnectionRequestAccepted}, {raknet::kNewIncomingConnection}},
        {"right password",
         "s3cret",
         "s3cret",
         4,
         false,
         {raknet::kConnectionRequestAccepted},
         {raknet::kNewIncomingConnection}},
        {"wrong password", "s3cret", "guess", 4, false, {raknet::kInvalidPassword}, {}},
        {"missing password", "s3cret", "", 4, false, {raknet::kInvalidPassword}, {}},
        {"server full", "", "", 0, false, {raknet::kNoFreeIncomingConnections}, {}},
        {"twice",
         "",
         "",
         4,
         true,
         {raknet::kConnectionRequestAccepted, raknet::kAlreadyConnected},
         {raknet::kNewIncomingConnection}},
    };
    for (const Case& c : cases)
    {
        // New peers for each row, so no connection, password or limit carries over.
        Peer server, client;
        ASSERT_TRUE(server.Startup(4, 0));
        ASSERT_TRUE(client.Startup(1, 0));
        server.SetMaximumIncomingConnections(c.maxIncoming);
        server.SetIncomingPassword(c.serverPassword);
        // Port 0 lets Startup choose a port, so the real one has to be read back before a client
        // can connect.
        const uint16_t port = server.GetInternalID().port;
        // True even for the rows that end in a refusal, since the server's answer is only seen in
        // the client's queue.
        ASSERT_TRUE(client.Connect("127.0.0.1", port, c.givenPassword)) << c.name;
        // The second attempt names the same server through its text and passes 1 as the port. It
        // is answered with kAlreadyConnected only if the port in the text is the one used.
        if (c.connectTwice)
            ASSERT_TRUE(client.Connect(Text(port), 1, c.givenPassword)) << c.name;
        EXPECT_EQ(Ids(client), c.clientSees) << c.name;
        EXPECT_EQ(Ids(server), c.serverSees) << c.name;
        // The server's view has to agree with its packets: it knows the client exactly when it
        // announced a new connection.
        EXPECT_EQ(server.IsConnected(client.GetInternalID()), !c.serverSees.empty()) << c.name;
    }
}

TEST(PeerTest, AttemptsThatCannotStartAndTargetsNobodyListensOn)
{
    // This test separates two kinds of failure. Attempts that cannot start return false and queue
    // nothing; attempts that start but reach nobody return true and queue
    // kConnectionAttemptFailed.
    Peer idle, client;
    EXPECT_FALSE(idle.Connect("127.0.0.1", 50000, "")) << "a peer that was not started";
    ASSERT_TRUE(client.Startup(1, 0));
    EXPECT_FALSE(client.Connect("not an address", 50000, ""));
    EXPECT_FALSE(client.Connect(Text(client.GetInternalID().port), 0, "")) << "itself";
    EXPECT_TRUE(Ids(client).empty());

    EXPECT_TRUE(client.Connect("localhost", 1, ""));
    // Uses the client's own port on another host, so it must not be taken for a connection to
    // itself. A comparison by port alone would return false here.
    EXPECT_TRUE(client.Connect("10.0.0.1", client.GetInternalID().port, "")) << "not this host";
    // One failure packet for each of the two started attempts, and none for the three refused
    // above.
    EXPECT_EQ(Ids(client), (std::vector<uint8_t>{raknet::kConnectionAttemptFailed, raknet::kConnectionAttemptFailed}));
}

TEST(PeerTest, StartupRefusesATakenPortAndShutdownFreesIt)
{
    Peer first, second;
    ASSERT_TRUE(first.Startup(1, 0));
    const uint16_t port = first.GetInternalID().port;
    EXPECT_FALSE(first.Startup(1, 0)) << "already running";
    // The failed start must leave the second peer usable, as the same object starts on this port
    // further down.
    EXPECT_FALSE(second.Startup(1, port));
    // An unassigned address asks a peer for its own guid, a form that later tests rely on to
    // compare identities.
    EXPECT_NE(first.GetGuidFromSystemAddress(raknet::SystemAddress()), raknet::RakNetGUID());
    first.Shutdown();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(first.GetInternalID().IsAssigned());
    // The third peer has to start before the second takes the port again. Otherwise the port would
    // be in use and its absence would prove nothing about ports just freed.
    Peer third;
    ASSERT_TRUE(third.Startup(1, 0));
    EXPECT_NE(third.GetInternalID().port, port) << "a port just freed is not handed out again at once";
    // Asking for the freed port by number works at once; only the automatic choice passes over it.
    EXPECT_TRUE(second.Startup(1, port));
    EXPECT_EQ(second.GetInternalID().ToString(), "127.0.0.1|" + std::to_string(port));
}

// Two started peers with an accepted connection between them. The constructor can only use EXPECT
// macros, because the ASSERT ones return a value-less return, which a constructor does not allow;
// a failed setup is therefore reported while the test goes on.
struct Pair
{
    Peer server, client;
    Pair()
    {
        EXPECT_TRUE(server.Startup(4, 0));
        EXPECT_TRUE(client.Startup(1, 0));
        server.SetMaximumIncomingConnections(4);
        EXPECT_TRUE(client.Connect("127.0.0.1", server.GetInternalID().port, ""));
        // Throws away the connection packets on both sides, so that the first packet a test
        // receives is one it caused itself.
        Ids(server);
        Ids(client);
    }
};

TEST(PeerTest, MessagesArriveInOrderFromAKnownSender)
{
    Pair pair;
    for (uint8_t id = 130; id < 135; ++id)
    {
        raknet::BitStream stream;
        stream.Write(id);
        // A single bit after the id byte. Bits fill a byte from the top and the rest is zero, so
        // true arrives as 0x80 and the message is two bytes long.
        stream.Write(true);
        ASSERT_TRUE(pair.client.Send(stream, pair.server.GetInternalID()));
    }
    for (uint8_t id = 130; id < 135; ++id)
    {
        // All five messages were sent before the first is received, so the queue has to keep their
        // order.
        auto packet = pair.server.Receive();
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->data, (std::vector<uint8_t>{id, 0x80}));
        EXPECT_EQ(packet->systemAddress, pair.client.GetInternalID());
        // The guid in the packet, the client's own guid and the one the server has stored for the
        // client's address must be the same.
        EXPECT_EQ(packet->guid, pair.client.GetGuidFromSystemAddress(raknet::SystemAddress()));
        EXPECT_EQ(packet->guid, pair.server.GetGuidFromSystemAddress(pair.client.GetInternalID()));
    }
    EXPECT_FALSE(pair.server.Receive());

    raknet::BitStream empty, one;
    one.Write(static_cast<uint8_t>(200));
    EXPECT_FALSE(pair.client.Send(empty, pair.server.GetInternalID()));
    // A running peer with a valid address but no connection, which shows that Send goes by
    // connections and not by whether the target exists.
    Peer stranger;
    ASSERT_TRUE(stranger.Startup(1, 0));
    EXPECT_FALSE(pair.client.Send(one, stranger.GetInternalID())) << "not connected";
    EXPECT_EQ(pair.client.GetGuidFromSystemAddress(stranger.GetInternalID()), raknet::RakNetGUID());
}

TEST(PeerTest, EndingAConnectionTellsTheRemoteHowItEnded)
{
    struct Case
    {
        const char* name;
        int how;
        uint8_t serverSees;
    };
    // The middle column picks the way the client ends the connection. Only an ending that gives
    // notice reaches the server as a disconnection; destroying the client without Shutdown counts
    // as a lost connection.
    const Case cases[] = {
        {"shutdown", 0, raknet::kDisconnectionNotification},
        {"close with notice", 1, raknet::kDisconnectionNotification},
        {"close without notice", 2, raknet::kConnectionLost},
        {"destroyed", 3, raknet::kConnectionLost},
    };
    for (const Case& c : cases)
    {
        Peer server;
        ASSERT_TRUE(server.Startup(2, 0));
        server.SetMaximumIncomingConnections(2);
        // Held by pointer so that one row can destroy the client while the server lives on.
        auto client = std::make_unique<Peer>();
        ASSERT_TRUE(client->Startup(1, 0));
        ASSERT_TRUE(client->Connect("127.0.0.1", server.GetInternalID().port, ""));
        Ids(server);
        // Copied before the connection ends, because a peer that has shut down has no assigned
        // address and a destroyed one cannot be asked.
        const raknet::SystemAddress clientAddress = client->GetInternalID();
        if (c.how == 0)
            client->Shutdown();
        else if (c.how == 3)
            client.reset();
        else
            client->CloseConnection(server.GetInternalID(), c.how == 1);
        auto packet = server.Receive();
        ASSERT_TRUE(packet) << c.name;
        EXPECT_EQ(packet->data, std::vector<uint8_t>{c.serverSees}) << c.name;
        EXPECT_EQ(packet->systemAddress, clientAddress) << c.name;
        EXPECT_FALSE(server.IsConnected(clientAddress)) << c.name;
        EXPECT_EQ(server.NumberOfConnections(), 0u) << c.name;
        // The pointer is null in the row that destroyed the client.
        if (client)
            EXPECT_EQ(client->NumberOfConnections(), 0u) << c.name;
    }
}

TEST(PeerTest, CallsStayInTheQueueUntilTheReceiverHandlesThem)
{
    Pair pair;
    std::vector<std::string> calls;
    // The function captures the pair and the list by reference, so both must outlive its
    // registration; here they live until the end of the test.
    pair.server.RegisterRPC("Greet", [&](const raknet::RPCParameters& parameters) {
        // The length counts bits and the stream takes bytes, so it is rounded up: 32 bits of
        // number and 1 of flag make 33, and (33 + 7) / 8 gives 5 bytes.
        raknet::BitStream input(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
        int32_t number = 0;
        bool flag = false;
        EXPECT_EQ(parameters.numberOfBitsOfData, 33u);
        EXPECT_TRUE(input.Read(number));
        EXPECT_TRUE(input.Read(flag));
        EXPECT_EQ(parameters.sender, pair.client.GetInternalID());
        calls.push_back(std::to_string(number) + (flag ? "+" : "-") + std::to_string(parameters.remoteTimestamp));
    });
    raknet::BitStream arguments;
    arguments.Write(int32_t(-7));
    arguments.Write(true);
    const uint64_t sentAt = 0x0102030405060708ull;
    ASSERT_TRUE(pair.client.RPC("Greet", &arguments, pair.server.GetInternalID(), nullptr));
    ASSERT_TRUE(pair.client.RPC("Greet", &arguments, pair.server.GetInternalID(), &sentAt));
    EXPECT_FALSE(pair.client.RPC("", &arguments, pair.server.GetInternalID(), nullptr));
    // The packet stores the length of the name in one byte, which ends at 255, so a name of 256
    // characters has to be refused.
    EXPECT_FALSE(pair.client.RPC(std::string(256, 'n'), &arguments, pair.server.GetInternalID(), nullptr));

    auto plain = pair.server.Receive();
    auto stamped = pair.server.Receive();
    ASSERT_TRUE(plain && stamped);
    EXPECT_EQ(plain->data[0], raknet::kRemoteProcedureCall);
    // Guards the reads up to index 9 below. A stamped call has 9 bytes in front, the id and eight
    // bytes of time with the highest first, and then continues like a plain call.
    ASSERT_GE(stamped->GetLength(), 10u);
    EXPECT_EQ(stamped->data[0], raknet::kTimestamp);
    EXPECT_EQ(std::vector<uint8_t>(stamped->data.begin() + 1, stamped->data.begin() + 9),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(stamped->data[9], raknet::kRemoteProcedureCall);
    EXPECT_TRUE(calls.empty()) << "receiving runs nothing";

    // A null result means the call ran; otherwise the result is a text that gives the reason.
    EXPECT_EQ(pair.server.HandleRPCPacket(plain->data.data(), plain->GetLength(), plain->systemAddress), nullptr);
    EXPECT_EQ(pair.server.HandleRPCPacket(stamped->data.data(), stamped->GetLength(), stamped->systemAddress), nullptr);
    // Each entry is the number, the flag as a sign and the time, so "-7+0" is -7, true and no
    // timestamp: a call without one reports 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"-7+0", "-7+" + std::to_string(sentAt)}));

    pair.server.UnregisterRPC("Greet");
    EXPECT_STREQ(pair.server.HandleRPCPacket(plain->data.data(), plain->GetLength(), plain->systemAddress),
                 "The remote procedure call names no registered function.");
}

TEST(PeerTest, EveryCutOfACallIsRefusedWithoutRunningIt)
{
    Pair pair;
    int runs = 0;
    pair.server.RegisterRPC("Tick", [&](const raknet::RPCParameters&) { ++runs; });
    raknet::BitStream arguments;
    arguments.Write(uint32_t(0xDEADBEEF));
    const uint64_t sentAt = 5;
    ASSERT_TRUE(pair.client.RPC("Tick", &arguments, pair.server.GetInternalID(), &sentAt));
    auto packet = pair.server.Receive();
    ASSERT_TRUE(packet);
    // The packet has 23 bytes: 9 for the time, 1 for the call id, 1 for the name's length, 4 for
    // the name, 4 for the bit count and 4 for the argument. Lengths 0 to 22 therefore cut every
    // field once, at its start and inside it.
    for (size_t length = 0; length < packet->GetLength(); ++length)
    {
        const std::vector<uint8_t> cut(packet->data.begin(), packet->data.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_NE(pair.server.HandleRPCPacket(cut.data(), cut.size(), packet->systemAddress), nullptr) << length;
    }
    EXPECT_EQ(runs, 0);

    // The count claims 0xFFFFFFFF bits with one byte behind it. Rounding that up in 32 bits would
    // wrap to 6, which divides to 0 bytes and would seem to fit.
    std::vector<uint8_t> huge = {raknet::kRemoteProcedureCall, 4, 'T', 'i', 'c', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_STREQ(pair.server.HandleRPCPacket(huge.data(), huge.size(), packet->systemAddress),
                 "The remote procedure call's arguments run past the end of the packet.");
    const std::vector<uint8_t> other = {130, 1, 2};
    EXPECT_STREQ(pair.server.HandleRPCPacket(other.data(), other.size(), packet->systemAddress),
                 "The packet is not a remote procedure call.");
    // The whole packet still runs, so the refusals above came from the cuts and not from the call
    // itself.
    EXPECT_EQ(pair.server.HandleRPCPacket(packet->data.data(), packet->GetLength(), packet->systemAddress), nullptr);
    EXPECT_EQ(runs, 1);
}

TEST(PeerTest, ACallThroughTheProxyNamesItsRealTargetBeforeTheCall)
{
    Pair pair;
    const raknet::SystemAddress target{0x0A000102u, 0x1234, 0xFFFF};
    ASSERT_TRUE(pair.client.RPCThroughProxy("Go", nullptr, pair.server.GetInternalID(), target, nullptr));
    auto packet = pair.server.Receive();
    ASSERT_TRUE(packet);
    // Seven bytes precede an ordinary call: the id, the address with every bit inverted (0x0A
    // becomes 0xF5, 0x02 becomes 0xFD) and the port with its high byte first. The target's third
    // field is not sent. Null arguments still write a 32-bit count of 0.
    EXPECT_EQ(packet->data, (std::vector<uint8_t>{raknet::kProxiedRemoteProcedureCall, 0xF5, 0xFF, 0xFE, 0xFD, 0x12,
                                                  0x34, raknet::kRemoteProcedureCall, 2, 'G', 'o', 0, 0, 0, 0}));
    int runs = 0;
    pair.server.RegisterRPC("Go", [&](const raknet::RPCParameters& parameters) {
        EXPECT_EQ(parameters.numberOfBitsOfData, 0u);
        ++runs;
    });
    // Skips the seven leading bytes, after which the rest is handled like a call that came
    // directly.
    EXPECT_EQ(pair.server.HandleRPCPacket(packet->data.data() + 7, packet->GetLength() - 7, target), nullptr);
    EXPECT_EQ(runs, 1);
}
}
