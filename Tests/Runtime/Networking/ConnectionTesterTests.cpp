// The connection tester's state machine on virtual time: what the tester answers, the status
// that follows, the lines logged and the end of the tester's connection.

#include "Runtime/Networking/ConnectionTester.h"

#include "Platform/RakNet/BitStream.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// In hex this is 61A8, the two bytes the public address request is checked for.
constexpr int32_t kGamePort = 25000;
constexpr int32_t kLogEverything = 2;

// A tester service and a connection tester whose peer has connected to it.
struct TesterScene
{
    // Declared before the tester, so it is destroyed after it and the tester's peer never outlives
    // the service it is connected to.
    raknet::Peer service;
    std::unique_ptr<ConnectionTester> tester;

    // The service has to start first: started on port 0, it supplies through GetInternalID the
    // address the tester is built with and the port its peer connects to.
    explicit TesterScene(int32_t phase)
    {
        EXPECT_TRUE(service.Startup(2, 0));
        service.SetMaximumIncomingConnections(2);
        tester = std::make_unique<ConnectionTester>(service.GetInternalID(), phase, 0.0);
        EXPECT_TRUE(tester->GetPeer().Startup(1, 0));
        EXPECT_TRUE(tester->GetPeer().Connect("127.0.0.1", service.GetInternalID().port, ""));
    }
    raknet::SystemAddress Client() const { return tester->GetPeer().GetInternalID(); }
    // The service's packets other than the connection notice.
    std::vector<std::vector<uint8_t>> ServiceReceived()
    {
        // Reading empties the service's queue, so a second call returns just what arrived since
        // the first.
        std::vector<std::vector<uint8_t>> received;
        while (auto packet = service.Receive())
            if (packet->data[0] != raknet::kNewIncomingConnection)
                received.push_back(packet->data);
        return received;
    }
    // Sends the bytes as they are, the first being the message id. The tester acts on them in its
    // next Step, so a test answers between two steps.
    void Answer(const std::vector<uint8_t>& bytes)
    {
        raknet::BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(service.Send(stream, Client()));
    }
};

TEST(ConnectionTesterTest, ATesterThatNeverAnswersEndsInErrorAfterSixtySeconds)
{
    LogEntryRecorder log;
    TesterScene scene(ConnectionTester::kPhaseNatType);
    // Sixty seconds exactly is still within the limit; the step at 61 is past it.
    EXPECT_EQ(scene.tester->Step(kGamePort, 60.0, kLogEverything), ConnectionTester::kStatusUndetermined);
    EXPECT_EQ(scene.tester->Step(kGamePort, 61.0, kLogEverything), ConnectionTester::kStatusError);
    EXPECT_EQ(scene.tester->GetPhase(), ConnectionTester::kPhaseIdle);
    EXPECT_TRUE(Logged(log, "Timeout during connection test"));
    // Time runs on far beyond the limit, yet the idle phase neither starts a new test nor clears
    // the error.
    EXPECT_EQ(scene.tester->Step(kGamePort, 200.0, kLogEverything), ConnectionTester::kStatusError)
        << "an idle tester keeps its result";
}

TEST(ConnectionTesterTest, TheNatTypeAnswerGivesTheStatusAndEndsTheTest)
{
    struct Case
    {
        uint8_t type;
        int32_t status;
    };
    // Types 0 to 4 map to a status; 5 is the first value past them and must end the test as an
    // error.
    const Case cases[] = {
        {0, ConnectionTester::kStatusPublicIPIsConnectable}, {1, ConnectionTester::kStatusFullConeNat},
        {2, ConnectionTester::kStatusAddressRestrictedNat},  {3, ConnectionTester::kStatusPortRestrictedNat},
        {4, ConnectionTester::kStatusSymmetricNat},          {5, ConnectionTester::kStatusError},
    };
    for (const Case& c : cases)
    {
        LogEntryRecorder log;
        TesterScene scene(ConnectionTester::kPhaseNatType);
        // The first step sends the request and the second reads the answer, so the status is still
        // undetermined here.
        EXPECT_EQ(scene.tester->Step(kGamePort, 1.0, kLogEverything), ConnectionTester::kStatusUndetermined);
        EXPECT_TRUE(Logged(log, "Starting NAT connection test."));
        EXPECT_EQ(scene.ServiceReceived(), std::vector<std::vector<uint8_t>>{{raknet::kNatTypeDetectionRequest}});
        scene.Answer({raknet::kNatTypeDetectionResult, c.type});
        EXPECT_EQ(scene.tester->Step(kGamePort, 2.0, kLogEverything), c.status) << int(c.type);
        // Compares two truth values, so the line must be logged for type 5 and must be missing for
        // the valid types.
        EXPECT_EQ(Logged(log, "Connection Tester returned invalid NAT type."), c.type == 5) << int(c.type);
        // The connection is closed after an invalid type as well as after a valid one.
        EXPECT_FALSE(scene.tester->GetPeer().IsActive()) << int(c.type);
    }
}

TEST(ConnectionTesterTest, ThePublicAddressTestSendsTheGamePortAndAFailureAnswerBlocksIt)
{
    LogEntryRecorder log;
    TesterScene scene(ConnectionTester::kPhasePublicAddress);
    scene.tester->Step(kGamePort, 1.0, kLogEverything);
    EXPECT_TRUE(Logged(log, "Connection Tester requesting test on external IP and port 25000"));
    // The id byte is followed by the port as four bytes, highest first: 25000 is 0x61A8, hence 0,
    // 0, 0x61, 0xA8.
    const std::vector<std::vector<uint8_t>> request{{ConnectionTester::kRequestPublicAddressTest, 0, 0, 0x61, 0xA8}};
    EXPECT_EQ(scene.ServiceReceived(), request);
    scene.Answer({ConnectionTester::kPortUnreachable});
    EXPECT_EQ(scene.tester->Step(kGamePort, 2.0, kLogEverything), ConnectionTester::kStatusPortBlocked);
    EXPECT_FALSE(scene.tester->GetPeer().IsActive());
}

TEST(ConnectionTesterTest, ConnectionTroubleEndsInErrorWhileAStrangeMessageOnlyLogs)
{
    struct Case
    {
        uint8_t id;
        const char* line;
        int32_t status;
    };
    // A null line marks the message the tester does not know: it is logged with its number and
    // sender, and the test goes on.
    const Case cases[] = {
        {raknet::kNoFreeIncomingConnections, "The connection tester is not accepting new connections, test finished.",
         ConnectionTester::kStatusError},
        {raknet::kBanned, "The connection tester has banned this connection.", ConnectionTester::kStatusError},
        {99, nullptr, ConnectionTester::kStatusUndetermined},
    };
    for (const Case& c : cases)
    {
        LogEntryRecorder log;
        TesterScene scene(ConnectionTester::kPhaseNatType);
        scene.tester->Step(kGamePort, 1.0, kLogEverything);
        scene.Answer({c.id});
        EXPECT_EQ(scene.tester->Step(kGamePort, 2.0, kLogEverything), c.status) << int(c.id);
        if (c.line)
            EXPECT_TRUE(Logged(log, c.line)) << int(c.id);
        else
            EXPECT_TRUE(Logged(log, "Received invalid message type 99 from connection tester at " +
                                        scene.service.GetInternalID().ToString()));
        // The connection stays open just for the unknown message; the two refusals close it.
        EXPECT_EQ(scene.tester->GetPeer().IsActive(), c.line == nullptr) << int(c.id);
    }

    LogEntryRecorder log;
    TesterScene lost(ConnectionTester::kPhaseNatType);
    lost.tester->Step(kGamePort, 1.0, kLogEverything);
    // The service goes away after the first step, when the test is already under way, so the
    // second step meets a lost connection instead of an answer.
    lost.service.Shutdown();
    EXPECT_EQ(lost.tester->Step(kGamePort, 2.0, kLogEverything), ConnectionTester::kStatusError);
    EXPECT_TRUE(Logged(log, "Disconnected from connection tester."));
}

TEST(ConnectionTesterTest, TheNetworkManagerCopiesTheStatusAndTheTestersConnectionToTheGamePortEndsTheTest)
{
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    auto scene = std::make_unique<TesterScene>(ConnectionTester::kPhasePublicAddress);
    // Taken from the scene, which keeps the service alive to the end of the test. The next line
    // moves the tester out, so scene->tester is null from then on and the scene's Client() can't
    // be called any more.
    raknet::Peer& service = scene->service;
    server.SetConnectionTester(std::move(scene->tester));
    // One frame is enough for the manager to step its tester and copy the status.
    rig.Pump(1);
    EXPECT_EQ(server.GetConnectionTestStatus(), ConnectionTester::kStatusUndetermined);
    // The tester reaches the game port from the tester's own address.
    ASSERT_TRUE(service.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, ""));
    rig.Pump(1);
    EXPECT_EQ(server.GetConnectionTestStatus(), ConnectionTester::kStatusPublicIPIsConnectable);
    EXPECT_FALSE(server.GetConnectionTester()->GetPeer().IsActive());
    // The tester's connection to the game port proves the port reachable but must not add a
    // player.
    EXPECT_EQ(server.GetPlayerTable().size(), 0u);

    // Shutting down drops the tester and puts the status back to undetermined, although the test
    // had finished with a result.
    server.NetworkOnShutdown();
    EXPECT_EQ(server.GetConnectionTester(), nullptr);
    EXPECT_EQ(server.GetConnectionTestStatus(), NetworkManager::kConnectionTestUndetermined);
}
}
