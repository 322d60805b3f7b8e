// The master server client against a fake master server on the in-process network: registration,
// updates and removal of the host row, host list queries and their malformed rows, the server's
// own messages and the idle query peer.

#include "Runtime/Networking/MasterServerInterface.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/DatabaseTable.h"
#include "Platform/RakNet/LightweightDatabaseClient.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Runtime/Networking/NetworkSystemCalls.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Networking/ServicePeer.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// This device as the host registration sees it: one interface, 10.0.0.5.
sockaddr_in g_HostAddress{};
// Both objects are global because OneInterface hands out pointers to them that must stay valid
// after it returns.
ifaddrs g_HostInterface{};

int OneInterface(ifaddrs** list)
{
    g_HostAddress.sin_family = AF_INET;
    inet_pton(AF_INET, "10.0.0.5", &g_HostAddress.sin_addr);
    // Clearing the entry also nulls ifa_next, so the list ends after this one interface.
    g_HostInterface = {};
    g_HostInterface.ifa_name = const_cast<char*>("eth0");
    g_HostInterface.ifa_flags = IFF_UP;
    g_HostInterface.ifa_addr = reinterpret_cast<sockaddr*>(&g_HostAddress);
    *list = &g_HostInterface;
    return 0;
}

// The list lives in the globals above, so there is nothing to release.
void FreeNothing(ifaddrs*) {}

// One host row update as the fake master server reads it.
struct RowUpdate
{
    uint8_t version[3] = {};
    std::string table;
    bool hasIdentifier = false;
    uint32_t identifier = 0;
    std::vector<raknet::CellUpdate> cells;
};

// Reads the fields in the order they were written; the stream carries no field names, so one read
// missing or out of place would shift everything after it. A failed read is recorded as a test
// failure and reading goes on.
RowUpdate ReadRowUpdate(const std::vector<uint8_t>& bytes)
{
    raknet::BitStream stream(bytes.data(), bytes.size());
    RowUpdate update;
    uint8_t id = 0, mode = 0, count = 0;
    bool password = true;
    EXPECT_TRUE(stream.Read(id) && stream.ReadBytes(update.version, 3));
    EXPECT_EQ(id, raknet::kDatabaseUpdateRow);
    EXPECT_TRUE(raknet::StringCompressor::DecodeString(update.table, raknet::kMaxTableNameLength, stream));
    EXPECT_TRUE(stream.Read(password) && stream.Read(mode) && stream.Read(update.hasIdentifier));
    // The identifier is in the stream only when the flag before it is set, which a first
    // registration leaves off.
    if (update.hasIdentifier)
        EXPECT_TRUE(stream.Read(update.identifier));
    EXPECT_TRUE(stream.Read(count));
    for (uint8_t i = 0; i < count; ++i)
        EXPECT_TRUE(raknet::ReadCellUpdate(stream, update.cells.emplace_back()));
    return update;
}

// Builds the content of an IP address cell: 16 bytes for an address, padded with zeros. An address
// of 16 characters fills its slot and leaves no terminator. The byte count must have room for the
// addresses given, as the copy does not check it.
std::vector<uint8_t> Slots(const std::vector<std::string>& addresses, size_t byteCount)
{
    std::vector<uint8_t> bytes(byteCount, 0);
    for (size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(bytes.data() + i * 16, addresses[i].data(), std::min<size_t>(addresses[i].size(), 16));
    return bytes;
}

// A master server, a server or client network manager in slot 13 and the master server client in
// slot 14.
class MasterServerInterfaceTest : public ::testing::Test
{
protected:
    // The fake master server's address and the fake interface list are in place before the client
    // is made, so it finds these and not the real ones.
    void SetUp() override
    {
        GetNetworkServiceHosts().masterServer = m_Master.HostSetting();
        NetworkSystemCalls& calls = GetNetworkSystemCalls();
        calls.getInterfaces = &OneInterface;
        calls.freeInterfaces = &FreeNothing;
        m_Previous = GetManagerInSlotIfAny(kMasterServerInterfaceSlot);
        m_Interface = ProduceManager<MasterServerInterface>();
        SetManagerInSlot(kMasterServerInterfaceSlot, m_Interface);
    }
    void TearDown() override
    {
        // The slot gets its previous manager back before the client is deleted, so it doesn't
        // point to a deleted object in between.
        SetManagerInSlot(kMasterServerInterfaceSlot, m_Previous);
        DeleteObjectImmediately(m_Interface);
        GetNetworkSystemCalls() = SystemNetworkCalls();
    }

    // A running server with the rig's default of four connections, placed in slot 13 where the
    // client looks for the network manager.
    NetworkManager& Host()
    {
        NetworkManager& server = m_Rig.Server();
        m_Rig.Install(server);
        return server;
    }
    // A manager whose peer has not been started; tests that need it running call Startup
    // themselves.
    NetworkManager& Player()
    {
        NetworkManager& idle = m_Rig.Idle();
        m_Rig.Install(idle);
        return idle;
    }
    // In a frame the network managers go first and the master server client after them, so the
    // client's update works with what the managers have just received. The clock stands still
    // here; tests move it by setting ManualClock::now.
    void Pump(int frames = 3)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            m_Rig.Pump(1);
            m_Interface->NetworkUpdate();
        }
    }
    // The master server's messages other than connection notices; remembers who sent them.
    std::vector<std::vector<uint8_t>> MasterReceived()
    {
        std::vector<std::vector<uint8_t>> messages;
        while (auto packet = m_Master.peer.Receive())
        {
            // Taken from connection notices too, so the sender is known even when no message is
            // returned. A test must call this method before it replies to m_LastSender.
            m_LastSender = packet->systemAddress;
            if (packet->data[0] != raknet::kNewIncomingConnection)
                messages.push_back(packet->data);
        }
        return messages;
    }

    ServiceHostsScope m_Hosts;
    ServicePeer m_Master;
    // Its constructor sets the manual clock to 0, so times in the tests count from the start of
    // the test.
    LegacyNetTestRig m_Rig;
    ScriptListener m_Listener;
    Object* m_Previous = nullptr;
    MasterServerInterface* m_Interface = nullptr;
    raknet::SystemAddress m_LastSender;
};

TEST_F(MasterServerInterfaceTest, TheClientIsClass155InSlot14WithItsDefaults)
{
    const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(MasterServerInterface::kClassID);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "MasterServerInterface");
    EXPECT_NE(record->factory, nullptr);
    ASSERT_NE(record->base, nullptr);
    EXPECT_EQ(record->base->classID, GlobalGameManager::kClassID);
    EXPECT_STREQ(GetManagerSlotClassName(kMasterServerInterfaceSlot), record->name) << "slot 14 finds it by name";
    EXPECT_EQ(m_Interface->GetMasterServerAddress().port, 23466);
    EXPECT_EQ(m_Interface->GetUpdateRate(), 10);
    // -1 means the master server has given no identifier; UnregisterHost brings the value back.
    EXPECT_EQ(m_Interface->GetHostIdentifier(), -1);
}

TEST_F(MasterServerInterfaceTest, AHostRegistersOnceConnectedAndSendsOnlyChangesLater)
{
    NetworkManager& server = Host();
    // Registering just notes the request. The row goes out during the pump, once the connection to
    // the master server stands.
    m_Interface->RegisterHost("arena", "Duel", "bring friends");
    EXPECT_TRUE(m_Interface->IsRegistrationPending());
    Pump();
    auto messages = MasterReceived();
    ASSERT_EQ(messages.size(), 1u);
    const RowUpdate registration = ReadRowUpdate(messages[0]);
    EXPECT_EQ(registration.version[0], 2);
    EXPECT_EQ(registration.table, "arena");
    EXPECT_FALSE(registration.hasIdentifier);
    ASSERT_EQ(registration.cells.size(), 8u);
    // The order matters as well as the names, because the checks below pick the cells by index.
    const std::vector<std::string> names = {
        "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(registration.cells[i].columnName, names[i]);
    EXPECT_EQ(registration.cells[1].cell.text, "Duel");
    EXPECT_DOUBLE_EQ(registration.cells[2].cell.number, 1) << "the host itself";
    // Four connections plus the host itself.
    EXPECT_DOUBLE_EQ(registration.cells[3].cell.number, 5);
    // One interface gives one slot of 16 bytes.
    EXPECT_EQ(registration.cells[5].cell.bytes, Slots({"10.0.0.5"}, 16));
    EXPECT_DOUBLE_EQ(registration.cells[6].cell.number, server.GetLocalPort());
    EXPECT_EQ(registration.cells[7].cell.text, "bring friends");
    EXPECT_TRUE(m_Interface->IsRegistered());

    // Message 200 carries the row's identifier in four bytes, highest first, so these make 77. The
    // reply can be addressed because MasterReceived has noted the sender.
    m_Master.Send({200, 0, 0, 0, 77}, m_LastSender);
    Pump(1);
    EXPECT_EQ(m_Interface->GetHostIdentifier(), 77);
    EXPECT_EQ(m_Listener.Heard("OnMasterServerEvent"), std::vector<std::string>{"OnMasterServerEvent Listener 3"});

    ManualClock::now = 1.0;
    // The changed comment would make a new row worth sending, so silence here shows that the
    // second registration came too early.
    m_Interface->RegisterHost("arena", "Duel", "again");
    m_Interface->SendHostUpdate();
    Pump(1);
    EXPECT_TRUE(MasterReceived().empty()) << "too soon to register, nothing changed to update";

    // Changes one value of the row, so the periodic update has something to send once it is due.
    server.GetPeer().SetIncomingPassword("s3cret");
    ManualClock::now = 9.5;
    Pump(1);
    EXPECT_TRUE(MasterReceived().empty()) << "the periodic update waits more than 10 seconds";
    // The wait counts from the registration at 0: the SendHostUpdate call at 1.0 sent nothing and
    // did not restart it, or 10.5 would still be too early.
    ManualClock::now = 10.5;
    Pump(1);
    messages = MasterReceived();
    ASSERT_EQ(messages.size(), 1u);
    const RowUpdate update = ReadRowUpdate(messages[0]);
    // With the identifier the master server can find the existing row instead of adding another.
    EXPECT_TRUE(update.hasIdentifier);
    EXPECT_EQ(update.identifier, 77u);
    // The password cell sits at index 4 as in the registration, so the changed cell does not
    // travel alone, where it would be at index 0.
    EXPECT_DOUBLE_EQ(update.cells[4].cell.number, 1) << "password protected";

    m_Interface->UnregisterHost();
    // No pump in between: the removal is sent by UnregisterHost itself.
    messages = MasterReceived();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], raknet::kDatabaseRemoveRow);
    EXPECT_EQ(m_Interface->GetHostIdentifier(), -1);
    EXPECT_FALSE(m_Interface->IsRegistered());
}

TEST_F(MasterServerInterfaceTest, AOneCharacterGameNameIsRegisteredButNeverRefreshed)
{
    NetworkManager& server = Host();
    m_Interface->RegisterHost("arena", "D", "");
    Pump();
    EXPECT_EQ(MasterReceived().size(), 1u);
    server.GetPeer().SetIncomingPassword("s3cret");
    // The changed password and a clock far past the ten seconds would both call for an update,
    // which leaves the short name as the reason for the silence.
    ManualClock::now = 30.0;
    Pump();
    EXPECT_TRUE(MasterReceived().empty());
}

TEST_F(MasterServerInterfaceTest, ARegistrationTheHostCannotMakeIsRefusedWithItsEvent)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool running;
        const char* line;
        const char* heard;
    };
    // The order counts: the case that isn't running shuts the peer down and nothing starts it
    // again, so it must come last.
    const Case cases[] = {
        {"", "Duel", true, "Empty game type given during host registration, aborting",
         "OnMasterServerEvent Listener 0"},
        {"arena", "", true, "Empty game name given during host registration, aborting",
         "OnMasterServerEvent Listener 1"},
        {"arena", "Duel", false, "It's not possible to register a host until it is running.",
         "OnMasterServerEvent Listener 2"},
    };
    NetworkManager& idle = Player();
    ASSERT_TRUE(idle.GetPeer().Startup(2, 0));
    for (const Case& c : cases)
    {
        if (!c.running)
            idle.GetPeer().Shutdown();
        LogEntryRecorder log;
        // Forgets the events of the case before, so the check below hears this one's alone.
        SceneGraphEvents().clear();
        m_Interface->RegisterHost(c.type, c.name, "");
        EXPECT_TRUE(Logged(log, c.line)) << c.line;
        EXPECT_EQ(m_Listener.Heard("OnMasterServerEvent"), std::vector<std::string>{c.heard});
        // A refused registration must not stay behind and go out later.
        EXPECT_FALSE(m_Interface->IsRegistrationPending());
    }
}

TEST_F(MasterServerInterfaceTest, AQueryWaitsForTheConnectionAndItsReplyBecomesTheHostList)
{
    Player();
    // Asked twice before any connection exists; the first call is kept as pending and a single
    // request goes out.
    m_Interface->QueryHostList("arena");
    m_Interface->QueryHostList("arena");
    EXPECT_TRUE(m_Interface->IsQueryPending());
    Pump();
    const auto queries = MasterReceived();
    // The request opens with its id and the same three version bytes, 2, 0, 0, that the client
    // uses.
    ASSERT_EQ(queries.size(), 1u) << "the second query waited for the first";
    EXPECT_EQ(std::vector<uint8_t>(queries[0].begin(), queries[0].begin() + 4),
              (std::vector<uint8_t>{raknet::kDatabaseQueryRequest, 2, 0, 0}));

    // Four leading columns come before the game's own, so NAT is column 4, the game name 5, the
    // address 9, the port 10 and the tag 12. The rows below address their cells by these numbers.
    raknet::DatabaseTable table;
    for (int i = 0; i < 4; ++i)
        table.columns.push_back({"own" + std::to_string(i), raknet::kNumericCell});
    table.columns.insert(table.columns.end(), {{"NAT", raknet::kNumericCell},
                                               {"Game name", raknet::kTextCell},
                                               {"Connected players", raknet::kNumericCell},
                                               {"Player limit", raknet::kNumericCell},
                                               {"Password protected", raknet::kNumericCell},
                                               {"IP address", raknet::kBinaryCell},
                                               {"Port", raknet::kNumericCell},
                                               {"Comment", raknet::kTextCell},
                                               {"Host tag", raknet::kTextCell}});
    // Cells start out empty and set fills them one by one. A null tag leaves its cell empty, and
    // the comment in column 11 is never filled, which is why the host's comment reads as an empty
    // string.
    auto row = [&](const char* name, std::vector<uint8_t> ip, double port, const char* tag) {
        raknet::DatabaseTable::Row r;
        r.cells.resize(table.columns.size());
        auto set = [&](size_t column, auto assign) {
            r.cells[column].isEmpty = false;
            assign(r.cells[column]);
        };
        set(4, [](raknet::DatabaseCell& c) { c.number = 1; });
        if (name)
            set(5, [&](raknet::DatabaseCell& c) { c.text = name; });
        set(6, [](raknet::DatabaseCell& c) { c.number = 2.9; });
        set(7, [](raknet::DatabaseCell& c) { c.number = 8; });
        set(8, [](raknet::DatabaseCell& c) { c.number = 1; });
        set(9, [&](raknet::DatabaseCell& c) { c.bytes = ip; });
        set(10, [&](raknet::DatabaseCell& c) { c.number = port; });
        if (tag)
            set(12, [&](raknet::DatabaseCell& c) { c.text = tag; });
        return r;
    };
    // 48 bytes are three slots, of which two are used; the empty third must not turn into an
    // address.
    table.rows.push_back(row("Two addresses", Slots({"10.0.0.1", "192.168.1.20"}, 48), 25000, "a"));
    // This row and the next lack something a host needs, a tag and a port other than 0, and are
    // dropped from the list.
    table.rows.push_back(row("No tag", Slots({"10.0.0.1"}, 16), 25000, nullptr));
    table.rows.push_back(row("No port", Slots({"10.0.0.1"}, 16), 0, "c"));
    // 40 bytes are two and a half slots. The host stays in the list, but without addresses.
    table.rows.push_back(row("Forty bytes", Slots({"10.0.0.1"}, 40), 25001, "d"));
    // The first address fills its 16 bytes without a terminator, so reading has to stop at the
    // slot's edge or it would run on into 10.0.0.2.
    table.rows.push_back(row("Unterminated", Slots({"1234567890123456", "10.0.0.2"}, 32), 25002, "e"));
    raknet::BitStream reply;
    reply.Write(uint8_t{raknet::kDatabaseQueryReply});
    table.Serialize(reply);

    LogEntryRecorder log;
    // Goes to the query peer, whose address MasterReceived noted when the request came in.
    m_Master.Send(reply, m_LastSender);
    Pump(1);
    const std::vector<HostData>& hosts = m_Interface->GetHostList();
    // Five rows less the two without a tag or port.
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].gameName, "Two addresses");
    EXPECT_EQ(hosts[0].gameType, "arena");
    EXPECT_EQ(hosts[0].IP, (std::vector<std::string>{"10.0.0.1", "192.168.1.20"}));
    EXPECT_EQ(hosts[0].connectedPlayers, 2) << "truncated";
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].comment, "");
    EXPECT_EQ(hosts[0].guid, "a");
    EXPECT_EQ(hosts[1].gameName, "Forty bytes");
    EXPECT_TRUE(hosts[1].IP.empty());
    EXPECT_EQ(hosts[2].IP, (std::vector<std::string>{"1234567890123456", "10.0.0.2"}));
    EXPECT_TRUE(Logged(log, "Malformed data inside IP information packet. Size was 40.000000"));
    int malformed = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        malformed += entry.message == "Received malformed data in the host list from the master server\n";
    // One line for each dropped row; the row with 40 bytes is reported by the different line
    // checked above.
    EXPECT_EQ(malformed, 2);
    // The event comes once for the reply as a whole, dropped rows or not.
    EXPECT_EQ(m_Listener.Heard("OnMasterServerEvent"), std::vector<std::string>{"OnMasterServerEvent Listener 4"});
}

TEST_F(MasterServerInterfaceTest, TheQueryPeerIsShutDownTwentySecondsAfterTheLastQuery)
{
    Player();
    m_Interface->QueryHostList("arena");
    Pump();
    ASSERT_TRUE(m_Interface->GetQueryPeer().IsActive());
    // The query was made at 0, so 19 is within the twenty seconds and 20.5 is past them.
    ManualClock::now = 19.0;
    Pump(1);
    EXPECT_TRUE(m_Interface->GetQueryPeer().IsActive());
    ManualClock::now = 20.5;
    Pump(1);
    EXPECT_FALSE(m_Interface->GetQueryPeer().IsActive());
}

TEST_F(MasterServerInterfaceTest, TheMasterServersOwnMessagesAreLoggedSafelyAndAnswered)
{
    Player();
    m_Interface->QueryHostList("arena");
    Pump();
    // Called for its side effects: it takes the query off the queue and notes the query peer's
    // address for the replies below.
    MasterReceived();
    const raknet::SystemAddress queryPeer = m_LastSender;
    struct Case
    {
        std::vector<uint8_t> message;
        const char* line;
        const char* heard;
    };
    // Held in a variable of its own because the table keeps just a pointer to its characters.
    const std::string unknown = "Unknown message from master server (" + m_Master.Address().ToString() + ") 99";
    // Message 202 is a text with its length in four bytes before it. Length 0 logs nothing; length
    // 5 logs the text, with the control character written out as \x01 and %s left as plain
    // characters; length 0xFFFFFFFF with one byte following is dropped.
    const Case cases[] = {
        {{202, 0, 0, 0, 0}, nullptr, nullptr},
        {{202, 0, 0, 0, 5, 'h', 'i', 0x01, '%', 's'}, "Message from master server: hi\\x01%s", nullptr},
        {{202, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},
         "Dropped a message from the master server whose length runs past its end",
         nullptr},
        {{79}, "Unkown game type", nullptr},
        {{80}, "Incorrect master server password", nullptr},
        {{22}, "Temporarily banned from the master server", "OnFailedToConnectToMasterServer Listener 22"},
        {{99}, unknown.c_str(), nullptr},
    };
    for (const Case& c : cases)
    {
        LogEntryRecorder log;
        SceneGraphEvents().clear();
        m_Master.Send(c.message, queryPeer);
        Pump(1);
        if (c.line)
            EXPECT_TRUE(Logged(log, c.line)) << c.line;
        else
            EXPECT_EQ(log.Count(), 0);
        // Of these messages the ban alone reaches scripts, with its message number 22 as the
        // value.
        EXPECT_EQ(m_Listener.Heard("OnFailedToConnectToMasterServer"),
                  c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    }
}

TEST_F(MasterServerInterfaceTest, ARedirectMovesQueriesAndTheFacilitatorToTheNewAddresses)
{
    NetworkManager& player = Player();
    ASSERT_TRUE(player.GetPeer().Startup(2, 0));
    m_Interface->QueryHostList("arena");
    Pump();
    MasterReceived();
    ServicePeer next;
    // The redirect holds the new master server's address and port, then the facilitator's. Both
    // addresses are written with their bits inverted, so the client has to invert them again:
    // ~0x0A000007 becomes 10.0.0.7.
    raknet::BitStream redirect;
    redirect.Write(uint8_t{201});
    redirect.Write(~next.Address().binaryAddress);
    redirect.Write(static_cast<int16_t>(next.Address().port));
    redirect.Write(~0x0A000007u);
    redirect.Write(int16_t{5000});
    m_Master.Send(redirect, m_LastSender);
    Pump();
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), next.Address());
    EXPECT_EQ(player.GetFacilitatorAddress(), (raknet::SystemAddress{0x0A000007u, 5000, 0xFFFF}));
    // The manager keeps the address of the master server that sent the redirect.
    EXPECT_EQ(player.GetOldMasterServerAddress(), m_Master.Address());
    const auto queries = next.Messages();
    ASSERT_EQ(queries.size(), 1u) << "the query goes again to the new master server";
    EXPECT_EQ(queries[0][0], raknet::kDatabaseQueryRequest);
}

TEST_F(MasterServerInterfaceTest, AHostThatLosesTheMasterServerReconnectsAndRegistersAgain)
{
    NetworkManager& server = Host();
    m_Interface->RegisterHost("arena", "Duel", "");
    Pump();
    ASSERT_EQ(MasterReceived().size(), 1u);
    // Short of the ten seconds, so the row that arrives next is a new registration and not the
    // periodic update.
    ManualClock::now = 5.0;
    // Closed from the master server's side; the host has not unregistered and still wants its row
    // listed.
    m_Master.peer.CloseConnection(server.GetPeer().GetInternalID(), false);
    Pump();
    const auto messages = MasterReceived();
    ASSERT_EQ(messages.size(), 1u);
    const RowUpdate again = ReadRowUpdate(messages[0]);
    EXPECT_EQ(again.table, "arena");
    // A periodic update would need something changed, and nothing has; the new connection gets the
    // eight cells regardless.
    EXPECT_EQ(again.cells.size(), 8u) << "the whole row goes to the new connection";
    EXPECT_TRUE(m_Listener.Heard("OnDisconnectedFromMasterServer").empty()) << "a host reconnects quietly";
}
}
