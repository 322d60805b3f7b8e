// The dispatcher's reactions on the in-process network, with the outside services played by bare
// peers: connections a client did not ask for, the facilitator and NAT punch-through messages,
// pongs and pending NAT connects, the client-init batches, the relay proxy on both sides, the
// connect call's answers and a client's remove-RPC command.

#include "Platform/RakNet/BitStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Networking/ServicePeer.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Sets the debug level the way stored settings are loaded, by writing them to a stream and reading
// that into the manager. The other settings are read along with it at the defaults of
// StoredNetworkManager, so call this before changing any of them.
void LogDetails(NetworkManager& manager)
{
    StoredNetworkManager settings;
    settings.debugLevel = 2;
    ReadObject(manager, WriteStreamed(settings));
}

void WriteInvertedAddress(raknet::BitStream& stream, const raknet::SystemAddress& address)
{
    stream.Write(~address.binaryAddress);
    stream.Write(static_cast<int16_t>(address.port));
}

std::vector<uint8_t> WrittenBytes(const raknet::BitStream& stream)
{
    // Bits are rounded up to whole bytes, so a partly filled last byte is kept: 33 written bits
    // give (33 + 7) / 8 = 5 bytes.
    return std::vector<uint8_t>(stream.GetData().begin(),
                                stream.GetData().begin() + static_cast<ptrdiff_t>((stream.GetWrittenBits() + 7) / 8));
}

// Gives a manager whose peer runs and accepts connections while the manager has taken no role.
// Port 0 is passed, so callers read the actual port from GetInternalID(). A failed start is
// reported by EXPECT, because ASSERT cannot be used in a function that returns a value.
NetworkManager& StartedIdle(LegacyNetTestRig& rig, uint16_t connections = 2)
{
    NetworkManager& manager = rig.Idle();
    EXPECT_TRUE(manager.GetPeer().Startup(connections, 0));
    manager.GetPeer().SetMaximumIncomingConnections(connections);
    return manager;
}

// Looks for a part of any message, where a negated Logged check would need the exact line. This
// suits texts that must not appear in any form, such as passwords.
bool NoEntryContains(const LogEntryRecorder& log, const std::string& text)
{
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos)
            return false;
    return true;
}

TEST(NetworkPacketDispatchTest, AConnectionToAPeerThatIsNoServerIsClosed)
{
    LegacyNetTestRig rig;
    NetworkManager& client = StartedIdle(rig);
    // The role is set directly, without a handshake, so the stranger's connection is the only one
    // there is.
    client.SetRole({NetworkManager::kClient, 1, 1, ~0});
    ServicePeer stranger;
    LogEntryRecorder log;
    ASSERT_TRUE(stranger.peer.Connect("127.0.0.1", client.GetPeer().GetInternalID().port, ""));
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "New incoming connection but not a server."));
    EXPECT_EQ(client.GetPeer().NumberOfConnections(), 0u);
    // The transport accepts the stranger first and the manager then closes the connection, so the
    // stranger sees an acceptance followed by a disconnect.
    EXPECT_EQ(stranger.IDs(),
              (std::vector<uint8_t>{raknet::kConnectionRequestAccepted, raknet::kDisconnectionNotification}));
}

TEST(NetworkPacketDispatchTest, AServerThatLosesItsFacilitatorReconnectsAndTellsScriptsNothing)
{
    ServiceHostsScope hosts;
    ServicePeer facilitator;
    // The host has to be replaced before the rig makes the server, which takes its facilitator
    // address from this setting, as the assertion below confirms.
    GetNetworkServiceHosts().facilitator = facilitator.HostSetting();
    LegacyNetTestRig rig;
    ScriptListener listener;
    NetworkManager& server = rig.Server();
    server.SetUseNat(true);
    ASSERT_EQ(server.GetFacilitatorAddress(), facilitator.Address());
    ASSERT_TRUE(server.GetPeer().Connect("127.0.0.1", facilitator.Address().port, ""));
    rig.Pump(1);
    const raknet::SystemAddress serverAddress = server.GetPeer().GetInternalID();
    facilitator.IDs();

    LogEntryRecorder log;
    facilitator.peer.CloseConnection(serverAddress, false);
    // Two frames leave room for both steps, noticing the loss and completing the new connection.
    rig.Pump(2);
    EXPECT_TRUE(Logged(log, "Connection lost to NAT facilitator, reconnecting.\n"));
    EXPECT_TRUE(facilitator.peer.IsConnected(serverAddress));
    // The facilitator has no entry in the player table, so its loss must not go down the path of a
    // leaving player, nor reach scripts as a lost server.
    EXPECT_TRUE(NoEntryContains(log, "disconnected")) << "no player left";
    EXPECT_TRUE(listener.Heard("OnDisconnectedFromServer").empty());
}

TEST(NetworkPacketDispatchTest, NatPunchthroughAsksTheFacilitatorAndReportsItsAnswers)
{
    ServiceHostsScope hosts;
    ServicePeer facilitator;
    GetNetworkServiceHosts().facilitator = facilitator.HostSetting();
    LegacyNetTestRig rig;
    ScriptListener listener;
    NetworkManager& client = StartedIdle(rig);
    client.SetUseNat(true);
    // Set before connecting, because the request for this target goes out as soon as the
    // facilitator has accepted the connection.
    client.SetNatTarget(raknet::RakNetGUID{42});
    ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", facilitator.Address().port, ""));
    rig.Pump(1);
    // The request is the message ID and the target's GUID as eight big-endian bytes, so 42 stands
    // in the last one.
    EXPECT_EQ(facilitator.Messages(),
              (std::vector<std::vector<uint8_t>>{{raknet::kNatPunchthroughRequest, 0, 0, 0, 0, 0, 0, 0, 42}}));

    const raknet::SystemAddress to = client.GetPeer().GetInternalID();
    const std::string from = facilitator.Address().ToString();
    // The two punch-through failures carry a flag but no GUID, so their log lines name the GUID of
    // the message's sender, here the facilitator, and not target 42.
    const std::string facilitatorGuid = client.GetPeer().GetGuidFromSystemAddress(facilitator.Address()).ToString();
    struct Case
    {
        std::vector<uint8_t> message;
        std::string line;
        const char* heard;
    };
    // The flag byte tells the sides apart: 1 is the side that began the attempt, whose scripts
    // hear of the failure, and 0 the receiving side, where it is only logged. A null heard means
    // that scripts must hear nothing.
    const Case cases[] = {
        {{raknet::kNatTargetNotConnected, 0, 0, 0, 0, 0, 0, 0, 42},
         "NAT target 42 not connected to NAT facilitator " + from + "\n",
         "OnFailedToConnect Listener 69"},
        {{raknet::kNatConnectionToTargetLost, 0, 0, 0, 0, 0, 0, 0, 42},
         "Connection to target 42 lost\n",
         "OnFailedToConnect Listener 71"},
        {{raknet::kNatPunchthroughFailed, 1},
         "Initiating NAT punchthrough attempt to target " + facilitatorGuid + " failed\n",
         "OnFailedToConnect Listener 73"},
        {{raknet::kNatPunchthroughFailed, 0},
         "Receiving NAT punchthrough attempt from target " + facilitatorGuid + " failed\n",
         nullptr},
    };
    for (const Case& c : cases)
    {
        LogEntryRecorder log;
        // The listener reads from a shared event list, so without this a case would also see the
        // events of the cases before it.
        SceneGraphEvents().clear();
        facilitator.Send(c.message, to);
        rig.Pump(1);
        EXPECT_TRUE(Logged(log, c.line)) << c.line;
        EXPECT_EQ(listener.Heard("OnFailedToConnect"),
                  c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{})
            << c.line;
    }

    // The side that asked connects to the host the punch-through reached.
    facilitator.Send({raknet::kNatPunchthroughSucceeded, 1}, to);
    rig.Pump(1);
    // The target is taken from the sender of the success message. The bare peer sent it, so it
    // plays the reached host here as well as the facilitator.
    EXPECT_EQ(client.GetServerAddress(), facilitator.Address());
}

TEST(NetworkPacketDispatchTest, APongConnectsOnlyWhileANatConnectIsPendingWhichGivesUpAfterSixSeconds)
{
    LegacyNetTestRig rig;
    ScriptListener listener;
    ServicePeer host;
    NetworkManager& client = StartedIdle(rig);
    // The client is connected to the host beforehand on purpose. A connect made on a pong then
    // fails at once with the "already connected" line, which makes the attempt visible in the log.
    ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", host.Address().port, ""));
    rig.Pump(1);
    const raknet::SystemAddress to = client.GetPeer().GetInternalID();
    const std::string alreadyConnected = "Failed to connect to " + host.Address().ToString() +
                                         " because this system is already connected. This can occur when the network "
                                         "connection is disconnected too quickly for the remote system to receive the "
                                         "disconnect notification, for example when using Network.Disconnect(0).";
    {
        LogEntryRecorder log;
        host.Send({raknet::kPong}, to);
        rig.Pump(2);
        EXPECT_TRUE(Logged(log, "Received pong from " + host.Address().ToString()));
        EXPECT_FALSE(Logged(log, alreadyConnected)) << "no connect was tried";
    }
    {
        LogEntryRecorder log;
        // The same pong as before, now with a connect pending: it triggers the attempt and ends
        // the pending state, so a further pong would be back in the first case.
        client.BeginPendingNatConnect("");
        host.Send({raknet::kPong}, to);
        rig.Pump(2);
        EXPECT_FALSE(client.IsNatConnectPending());
        EXPECT_TRUE(Logged(log, alreadyConnected)) << "the pong's sender was connected to again";
    }
    {
        LogEntryRecorder log;
        SceneGraphEvents().clear();
        client.BeginPendingNatConnect("");
        // Still pending at 5.9 and given up at 6.0, so the limit counts as reached at exactly six
        // seconds.
        ManualClock::now = 5.9;
        rig.Pump(1);
        EXPECT_TRUE(client.IsNatConnectPending());
        ManualClock::now = 6.0;
        rig.Pump(1);
        EXPECT_FALSE(client.IsNatConnectPending());
        EXPECT_TRUE(Logged(log, "Unable to connect internally to NAT target(s), no response."));
        // Giving up is reported to scripts as -5, not as one of the message IDs that the
        // facilitator's failures pass on.
        EXPECT_EQ(listener.Heard("OnFailedToConnect"), std::vector<std::string>{"OnFailedToConnect Listener -5"});
    }
}

// What a bare client learns from the server's answer to its announcement.
struct ClientInit
{
    // The players start at -1, which no accepted client or server has, so a field that was not
    // read cannot pass for a real index.
    int32_t serverPlayer = -1;
    int32_t player = -1;
    uint32_t batchSize = 0;
    std::vector<uint32_t> batches;
};

ClientInit ReadClientInit(const std::vector<uint8_t>& bytes)
{
    raknet::BitStream stream(bytes.data(), bytes.size());
    uint8_t id = 0;
    int32_t version = 0;
    uint32_t count = 0;
    ClientInit init;
    // Reads the fields in the order they are sent, and the && chain stops at the first that fails.
    // A count that was not reached stays 0, so the loop below then reads nothing.
    EXPECT_TRUE(stream.Read(id) && stream.Read(version) && stream.Read(init.serverPlayer) && stream.Read(init.player) &&
                stream.Read(init.batchSize) && stream.Read(count));
    EXPECT_EQ(id, 129);
    EXPECT_EQ(version, 1);
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_TRUE(stream.Read(init.batches.emplace_back()));
    return init;
}

TEST(NetworkPacketDispatchTest, EachJoiningClientGetsTheBatchesItsMinimumOfViewIDsNeeds)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    ServicePeer first, second;
    std::vector<ClientInit> inits;
    for (ServicePeer* client : {&first, &second})
    {
        ASSERT_TRUE(client->peer.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, ""));
        rig.Pump(1);
        // The announcement is ID 131 and version 1 as four big-endian bytes. It is sent a frame
        // after the connect, once the connection is up.
        client->Send({131, 0, 0, 0, 1}, server.GetPeer().GetInternalID());
        rig.Pump(1);
        const auto messages = client->Messages();
        // IDs() also shows the accepted connection, but Messages() does not, so the init is the
        // single message expected here.
        ASSERT_EQ(messages.size(), 1u);
        inits.push_back(ReadClientInit(messages[0]));
    }
    EXPECT_EQ(inits[0].player, 1);
    EXPECT_EQ(inits[1].player, 2);
    EXPECT_EQ(inits[0].serverPlayer, 0);
    EXPECT_EQ(inits[0].batchSize, 50u);
    // The division is whole: 99 / 50 is 1, plus 1 gives 2 batches, which cover exactly 100 IDs. A
    // minimum of 101 would give 100 / 50 + 1 = 3.
    EXPECT_EQ(inits[0].batches.size(), 2u) << "(100 - 1) / 50 + 1";
    EXPECT_EQ(inits[1].batches.size(), 2u);
    // Each batch is a range of view IDs, so two clients given the same ones could create views
    // with equal IDs.
    EXPECT_NE(inits[0].batches, inits[1].batches);
}

// A server registered with a relay proxy that a bare peer plays.
class ProxiedServerTest : public ::testing::Test
{
protected:
    // The order matters: the proxy's host is set before the server is made, and the proxy is
    // switched on before the connect, so the server registers as soon as the connection is
    // accepted. A failed ASSERT here also skips the test body.
    void SetUp() override
    {
        GetNetworkServiceHosts().proxy = m_Proxy.HostSetting();
        m_Server = &m_Rig.Server();
        m_Rig.Install(*m_Server);
        m_Server->SetUseProxy(true, "");
        ASSERT_TRUE(m_Server->GetPeer().Connect("127.0.0.1", m_Proxy.Address().port, ""));
        m_Rig.Pump(1);
        m_To = m_Server->GetPeer().GetInternalID();
    }
    // The proxy hands on a message of the relayed client: 135, its address, the message.
    void Relay(const raknet::BitStream& message)
    {
        // The relayed client exists only as an address inside these bytes; no peer stands behind
        // it. The server has to take the sender from the wrapper, since the connection itself
        // belongs to the proxy.
        raknet::BitStream relayed;
        relayed.Write(uint8_t{135});
        WriteInvertedAddress(relayed, m_Client);
        const std::vector<uint8_t> bytes = WrittenBytes(message);
        relayed.WriteBytes(bytes.data(), bytes.size());
        m_Proxy.Send(relayed, m_To);
        m_Rig.Pump(1);
    }
    void RelayAnnouncement()
    {
        raknet::BitStream announce;
        announce.Write(uint8_t{131});
        announce.Write(int32_t{1});
        Relay(announce);
    }

    // Members are destroyed in reverse order, so the rig and its managers go before the proxy
    // peer, and the hosts scope goes last.
    ServiceHostsScope m_Hosts;
    ServicePeer m_Proxy;
    LegacyNetTestRig m_Rig;
    ScriptListener m_Listener;
    NetworkManager* m_Server = nullptr;
    raknet::SystemAddress m_To;
    const raknet::SystemAddress m_Client{0x0A000009u, 5000, 0xFFFF};
};

TEST_F(ProxiedServerTest, TheServerRegistersWithTheProxyAndTakesTheClientsItRelays)
{
    EXPECT_EQ(m_Proxy.Messages(), (std::vector<std::vector<uint8_t>>{{136, 0, 0, 0, 1}}));
    // The last two bytes are the relay port: 0x9C40 is 40000. The second answer carries port 0,
    // which reports a failure and must leave the known port alone.
    m_Proxy.Send({136, 0, 0, 0, 3, 0x9C, 0x40}, m_To);
    m_Proxy.Send({136, 0, 0, 0, 3, 0, 0}, m_To);
    m_Rig.Pump(1);
    EXPECT_EQ(m_Server->GetRelayPort(), 40000);
    EXPECT_EQ(m_Server->GetIPAddress(NetworkManager::kServerPlayerFromClient), "127.0.0.1");
    EXPECT_EQ(m_Server->GetPort(NetworkManager::kServerPlayerFromClient), 40000) << "clients reach it there";
    EXPECT_EQ(m_Server->GetGUID(NetworkManager::kServerPlayerFromClient),
              m_Server->GetPeer().GetGuidFromSystemAddress(m_Proxy.Address()).ToString());
    // Scripts hear both answers in the order they were sent: -2 for the one with a port, -1 for
    // the one without.
    EXPECT_EQ(m_Listener.Heard("OnServerInitialized"),
              (std::vector<std::string>{"OnServerInitialized Listener -2", "OnServerInitialized Listener -1"}));

    RelayAnnouncement();
    ASSERT_EQ(m_Server->GetPlayerTable().size(), 1u);
    EXPECT_TRUE(m_Server->GetPlayerTable()[0].relayed);
    EXPECT_EQ(m_Server->GetPlayerTable()[0].address, m_Client);
    const auto relayed = m_Proxy.Messages();
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(relayed[0].begin(), relayed[0].begin() + 8),
              (std::vector<uint8_t>{134, 0xF5, 0xFF, 0xFF, 0xF6, 0x13, 0x88, 129}))
        << "the init goes through the proxy to the client";

    // The inner message's ID follows its own timestamp when it has one.
    for (const bool timestamp : {false, true})
    {
        LogEntryRecorder log;
        raknet::BitStream message;
        if (timestamp)
        {
            message.Write(uint8_t{raknet::kTimestamp});
            message.Write(uint32_t{0});
            message.Write(uint32_t{1000});
        }
        message.Write(uint8_t{99});
        Relay(message);
        EXPECT_TRUE(Logged(log, "Unhandled relayed message 99 from 10.0.0.9|5000")) << timestamp;
    }

    raknet::BitStream leaves;
    leaves.Write(uint8_t{raknet::kDisconnectionNotification});
    // The relayed notice removes the client it names, although the connection it came over is the
    // proxy's.
    Relay(leaves);
    EXPECT_TRUE(m_Server->GetPlayerTable().empty());
}

TEST_F(ProxiedServerTest, ARelayedStateUpdateIsCheckedAsTheClientsOwn)
{
    LogDetails(*m_Server);
    Kestrum::GameObject* gameObject = NewGameObject("Viewed");
    auto* view = AddNewComponent<NetworkView>(*gameObject);
    // A scene view that the relayed client does not own, so its update has to be refused on
    // ownership.
    view->SetViewID(NetworkViewID{0, 1, NetworkViewID::kSceneID});
    RelayAnnouncement();
    // The message stops after the view ID and carries no state, because both blocks expect the
    // update to be turned away. It is built anew for each call.
    auto stateUpdate = [&] {
        raknet::BitStream message;
        message.Write(uint8_t{raknet::kTimestamp});
        message.Write(uint32_t{0});
        message.Write(uint32_t{1000});
        message.Write(uint8_t{127});
        view->GetViewID().Write(message);
        return message;
    };
    {
        LogEntryRecorder log;
        Relay(stateUpdate());
        EXPECT_TRUE(Logged(log, "State update from client 10.0.0.9|5000, through proxy"));
        EXPECT_TRUE(Logged(log, "Refused a state update for view ID 'SceneID: 1 Level Prefix: 0' from 10.0.0.9|5000, "
                                "which does not own the view"))
            << "dispatched by the inner ID after the timestamp, from the client's own address";
    }
    {
        // Only the player's receiving groups change between the two blocks, from all to none. The
        // same bytes from the same client are now answered by the disabled channel.
        ASSERT_TRUE(m_Server->SetPlayerGroups(1, 0, ~0));
        LogEntryRecorder log;
        Relay(stateUpdate());
        EXPECT_TRUE(Logged(log, "Received state update for view 'SceneID: 1 Level Prefix: 0' and ignored it because "
                                "the channel 0 is disabled.\n"));
    }
    DestroyHierarchy(gameObject);
}

TEST(NetworkPacketDispatchTest, AClientThroughTheProxyNamesItsServerAndPasswordOnlyToTheProxy)
{
    ServiceHostsScope hosts;
    ServicePeer proxy;
    // Two passwords are in play: this one opens the connection to the proxy, while "pw" belongs to
    // the game server and travels inside the message to the proxy.
    proxy.peer.SetIncomingPassword("proxy-s3cret");
    GetNetworkServiceHosts().proxy = proxy.HostSetting();
    LegacyNetTestRig rig;
    ScriptListener listener;
    LogEntryRecorder log;
    NetworkManager& client = StartedIdle(rig, 1);
    // The debug level is raised so that the password search at the end also covers the detailed
    // log lines.
    LogDetails(client);
    client.SetUseProxy(true, "proxy-s3cret");
    ASSERT_EQ(client.ConnectToServer("10.1.2.3", 7777, "pw"), NetworkManager::kConnectStarted);
    // The game server's password has to be kept for now, because it is sent in a later frame, once
    // the proxy has accepted the connection.
    EXPECT_TRUE(client.HasStoredPassword());
    rig.Pump(1);

    // Built with the stream's own writes and not as a list of bytes, because the flags need not
    // end on a byte boundary, which would shift all that follows them.
    raknet::BitStream expected;
    expected.Write(uint8_t{132});
    expected.Write(int32_t{1});
    WriteInvertedAddress(expected, raknet::SystemAddress{0x0A010203u, 7777, 0xFFFF});
    expected.Write(true);
    expected.Write(uint32_t{0});
    // The length of the password goes ahead of its two bytes, which are written without a
    // terminating zero.
    expected.Write(uint32_t{2});
    expected.WriteBytes(reinterpret_cast<const uint8_t*>("pw"), 2);
    expected.Write(false);
    expected.Write(int32_t{1});
    EXPECT_EQ(proxy.Messages(), std::vector<std::vector<uint8_t>>{WrittenBytes(expected)});

    const raknet::SystemAddress to = client.GetPeer().GetInternalID();
    // An init with version 1, server 0, player 3, batch size 50 and a batch count of 0. A client
    // accepts it without any batches.
    proxy.Send({129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 50, 0, 0, 0, 0}, to);
    rig.Pump(1);
    ASSERT_TRUE(client.IsClient());
    EXPECT_EQ(client.GetServerAddress(), proxy.Address()) << "the server is reached through the proxy";

    // For a client behind a proxy, losing the proxy means losing the server, so scripts hear
    // OnDisconnectedFromServer as they would on a direct connection.
    proxy.peer.CloseConnection(to, true);
    rig.Pump(1);
    EXPECT_TRUE(Logged(log, "Lost connection to proxy server at " + proxy.Address().ToString()));
    EXPECT_EQ(listener.Heard("OnDisconnectedFromServer"),
              std::vector<std::string>{"OnDisconnectedFromServer Listener 19"});
    // The recorder was made before the client, so this covers every line from its setup to its
    // disconnect.
    EXPECT_TRUE(NoEntryContains(log, "proxy-s3cret"));
}

TEST(NetworkPacketDispatchTest, ConnectingAnswersWhetherTheAttemptStartedAndKeepsOnlyAGivenPassword)
{
    // A null line means that no message is checked. For the failing proxy case the text is merely
    // a marker, since the expected line holds the proxy's address, which is known only inside the
    // loop.
    struct Case
    {
        const char* name;
        bool proxy;
        bool started;
        const char* password;
        int32_t result;
        bool stored;
        const char* line;
    };
    // A password is kept in just one combination, a proxy together with a password that is not
    // empty. The direct "pw" and the empty proxy password both leave nothing stored.
    const Case cases[] = {
        {"direct", false, true, "pw", NetworkManager::kConnectStarted, false, nullptr},
        {"direct, peer not running", false, false, "", NetworkManager::kConnectFailed, false,
         "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
         "connections."},
        {"proxy, no password", true, true, "", NetworkManager::kConnectStarted, false, nullptr},
        {"proxy, password", true, true, "s3cret", NetworkManager::kConnectStarted, true, nullptr},
        {"proxy, peer not running", true, false, "", NetworkManager::kProxyConnectFailed, false, "proxy"},
    };
    for (const Case& c : cases)
    {
        ServiceHostsScope hosts;
        ServicePeer proxy;
        GetNetworkServiceHosts().proxy = proxy.HostSetting();
        LegacyNetTestRig rig;
        // An idle manager whose peer was not started makes the connect fail within the call
        // itself, with a different result code for the direct and the proxy path.
        NetworkManager& client = c.started ? StartedIdle(rig, 1) : rig.Idle();
        if (c.proxy)
            client.SetUseProxy(true, "");
        LogEntryRecorder log;
        // No frame is pumped afterwards, so only the immediate answer is tested, and it does not
        // matter whether anything listens on port 9.
        EXPECT_EQ(client.ConnectToServer("127.0.0.1", 9, c.password), c.result) << c.name;
        EXPECT_EQ(client.HasStoredPassword(), c.stored) << c.name;
        if (c.line && c.proxy)
            EXPECT_TRUE(Logged(log, "Failed to connect to proxy server at " + proxy.Address().ToString() + "\n"))
                << c.name;
        else if (c.line)
            EXPECT_TRUE(Logged(log, c.line)) << c.name;
        EXPECT_TRUE(NoEntryContains(log, "s3cret")) << c.name;
    }
}

TEST(NetworkPacketDispatchTest, AClientMayRemoveOnlyItsOwnBufferedCalls)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    NetworkManager& first = rig.Client(server);
    NetworkManager& second = rig.Client(server);
    rig.Pump();
    ASSERT_EQ(second.GetPlayerIndex(), 2);
    const raknet::BitStream arguments;
    // One buffered call for each client, alike in view ID and group, so the player index alone
    // decides which of them a removal takes.
    server.AddToRPCBuffer("FirstsCall", 1, NetworkViewID{}, 0, arguments);
    server.AddToRPCBuffer("SecondsCall", 2, NetworkViewID{}, 0, arguments);

    LogEntryRecorder log;
    // The second client names player 1. The server compares that with the player it knows at the
    // sender's address, and refuses the whole command.
    second.RemoveRPCs(1, NetworkViewID{}, ~0u);
    rig.Pump();
    EXPECT_EQ(server.GetRPCBuffer().size(), 2u);
    EXPECT_TRUE(Logged(log, "Refused a remove RPCs command for player 1 from " +
                                second.GetPeer().GetInternalID().ToString() +
                                " (player 2), which may only remove its own"));

    // -1 stands for every player, but coming from a client it is narrowed to the sender, so
    // "SecondsCall" goes and "FirstsCall" stays.
    second.RemoveRPCs(-1, NetworkViewID{}, ~0u);
    rig.Pump();
    ASSERT_EQ(server.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server.GetRPCBuffer().front().name, "FirstsCall") << "every player means the sender's own";
    (void)first;
}

TEST(NetworkPacketDispatchTest, AnInitializationWhoseBatchesLieOutsideTheViewIDsIsDropped)
{
    struct Case
    {
        uint32_t batch;
        bool taken;
    };
    // With batches of 50 the last whole range of non-negative IDs is batch 42949671.
    const Case cases[] = {{0, true}, {42949671, true}, {42949672, false}, {0x80000000u, false}, {0xFFFFFFFFu, false}};
    // Batch 42949671 covers IDs 2147483550 to 2147483599, below the limit of 2147483647. Batch
    // 42949672 would end at 2147483649, beyond it. 0x80000000 times 50 wraps to 0 in 32 bits, so a
    // check on a wrapped product would wrongly take it.
    for (const Case& c : cases)
    {
        LegacyNetTestRig rig;
        ServicePeer server;
        NetworkManager& client = StartedIdle(rig, 1);
        ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", server.Address().port, ""));
        rig.Pump(1);
        raknet::BitStream init;
        init.Write(uint8_t{129});
        // Version 1, server player 0 and player 1, written as four bytes each. They are valid in
        // every case, so the batch number alone decides the outcome.
        for (const int32_t field : {1, 0, 1})
            init.Write(field);
        init.Write(uint32_t{50});
        init.Write(uint32_t{1});
        init.Write(c.batch);
        server.Send(init, client.GetPeer().GetInternalID());
        LogEntryRecorder log;
        rig.Pump(1);
        EXPECT_EQ(client.IsClient(), c.taken) << c.batch;
        // A taken init enters the server as the single player. A dropped one must leave no entry
        // behind.
        EXPECT_EQ(client.GetPlayerTable().size(), c.taken ? 1u : 0u) << c.batch;
    }
}

TEST(NetworkPacketDispatchTest, AMovedFacilitatorIsFollowedAndTheOldOnesNoticesAreIgnored)
{
    ServiceHostsScope hosts;
    ServicePeer oldFacilitator, newFacilitator;
    GetNetworkServiceHosts().facilitator = oldFacilitator.HostSetting();
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    server.SetUseNat(true);
    ASSERT_TRUE(server.GetPeer().Connect("127.0.0.1", oldFacilitator.Address().port, ""));
    rig.Pump(1);
    // Takes out what the old facilitator has received up to now, so the later IDs() call shows
    // only what the move itself sends.
    oldFacilitator.IDs();

    // Changing the address while connected closes the old connection, dials the new facilitator
    // and remembers the old address, by which late notices can be recognised.
    server.SetFacilitatorAddress(newFacilitator.Address());
    rig.Pump(1);
    const raknet::SystemAddress serverAddress = server.GetPeer().GetInternalID();
    EXPECT_EQ(oldFacilitator.IDs(), std::vector<uint8_t>{raknet::kDisconnectionNotification});
    EXPECT_TRUE(newFacilitator.peer.IsConnected(serverAddress));
    EXPECT_EQ(server.GetOldFacilitatorAddress(), oldFacilitator.Address());

    // A notice still coming from the old facilitator is no player leaving.
    ASSERT_TRUE(oldFacilitator.peer.Connect("127.0.0.1", serverAddress.port, ""));
    rig.Pump(1);
    LogEntryRecorder log;
    oldFacilitator.peer.CloseConnection(serverAddress, false);
    rig.Pump(1);
    // An empty log rules out both wrong reactions at once: reconnecting as to the current
    // facilitator, and reporting a player who left.
    EXPECT_EQ(log.Count(), 0) << "nothing is done about the old facilitator";
}
}
