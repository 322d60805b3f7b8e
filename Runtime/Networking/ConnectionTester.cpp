/*
 * Runs one connection test as a small state machine driven by Step. Once the tester accepts the
 * connection, StartTest sends the request that fits the phase, and the answer, or a connection
 * failure, arrives as a packet that HandlePacket turns into a status through Finish. A positive
 * phase means a test is running; the idle phase makes Step return the stored status without
 * reading packets.
 */
#include "Runtime/Networking/ConnectionTester.h"

#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/NetworkLog.h"

ConnectionTester::ConnectionTester(const raknet::SystemAddress& testerAddress, int32_t phase, double startTime)
    : m_Phase(phase),
      m_TesterAddress(testerAddress),
      m_StartTime(startTime)
{
    m_Peer.AttachPlugin(m_NatTypeDetection);
}

ConnectionTester::~ConnectionTester()
{
    // The plugin is declared after the peer and so is destroyed before it; without this the peer
    // would still refer to a dead plugin.
    m_Peer.DetachPlugin(m_NatTypeDetection);
}

int32_t ConnectionTester::Step(int32_t gamePort, double now, int32_t debugLevel)
{
    // The limit is exclusive, so a test aged exactly 60.0 seconds goes on. An idle tester is not
    // timed, which keeps a finished status from turning into an error later.
    if (m_Phase > kPhaseIdle && now - m_StartTime > kTimeout)
    {
        LogString("Timeout during connection test");
        m_Phase = kPhaseIdle;
        m_Status = kStatusError;
        return m_Status;
    }
    if (!m_Peer.IsActive() || m_Phase <= kPhaseIdle)
        return m_Status;
    // HandlePacket reads the message id from data[0], so a packet without data has to be dropped
    // here.
    while (std::unique_ptr<raknet::Packet> packet = m_Peer.Receive())
        if (!packet->data.empty())
            HandlePacket(*packet, gamePort, debugLevel);
    return m_Status;
}

void ConnectionTester::Succeeded()
{
    Finish(kStatusPublicIPIsConnectable);
}

void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    // Going idle also disarms the time-out in Step, so the status stored above stays as the test's
    // result.
    m_Phase = kPhaseIdle;
    m_Peer.Shutdown();
}

namespace
{
int32_t StatusOfNatType(uint8_t type)
{
    switch (type)
    {
    case raknet::kNatTypeNone: return ConnectionTester::kStatusPublicIPIsConnectable;
    case raknet::kNatTypeFullCone: return ConnectionTester::kStatusFullConeNat;
    case raknet::kNatTypeAddressRestricted: return ConnectionTester::kStatusAddressRestrictedNat;
    case raknet::kNatTypePortRestricted: return ConnectionTester::kStatusPortRestrictedNat;
    case raknet::kNatTypeSymmetric: return ConnectionTester::kStatusSymmetricNat;
    // A type without a case becomes kStatusError, which HandlePacket reports as an invalid answer.
    default: return ConnectionTester::kStatusError;
    }
}
}

void ConnectionTester::HandlePacket(const raknet::Packet& packet, int32_t gamePort, int32_t debugLevel)
{
    switch (packet.data[0])
    {
    case raknet::kConnectionRequestAccepted: StartTest(gamePort, debugLevel); return;
    case raknet::kAlreadyConnected:
        NetworkLog(debugLevel, NetworkLogKind::kInfo,
                   "Already connected to connection tester, attempting to trigger new test.");
        StartTest(gamePort, debugLevel);
        return;
    case raknet::kConnectionAttemptFailed:
        NetworkLog(debugLevel, NetworkLogKind::kInfo, "Failed to connect to connection tester at %s",
                   packet.systemAddress.ToString().c_str());
        Finish(kStatusError);
        return;
    case raknet::kNoFreeIncomingConnections:
        NetworkLog(debugLevel, NetworkLogKind::kError,
                   "The connection tester is not accepting new connections, test finished.");
        Finish(kStatusError);
        return;
    case raknet::kDisconnectionNotification:
        NetworkLog(debugLevel, NetworkLogKind::kInfo, "Disconnected from connection tester.");
        Finish(kStatusError);
        return;
    case raknet::kConnectionLost:
        NetworkLog(debugLevel, NetworkLogKind::kError, "Lost connection to connection tester.");
        Finish(kStatusError);
        return;
    case raknet::kBanned:
        NetworkLog(debugLevel, NetworkLogKind::kInfo, "The connection tester has banned this connection.");
        Finish(kStatusError);
        return;
    case raknet::kNatTypeDetectionResult:
    {
        // Byte 1 carries the NAT type. A packet of length 1 fails the size test and yields
        // kStatusError (-2) without reading past the end.
        const int32_t status = packet.GetLength() >= 2 ? StatusOfNatType(packet.data[1]) : kStatusError;
        if (status == kStatusError)
            NetworkLog(debugLevel, NetworkLogKind::kError, "Connection Tester returned invalid NAT type.");
        Finish(status);
        return;
    }
    case kPortUnreachable: Finish(kStatusPortBlocked); return;
    default:
        NetworkLog(debugLevel, NetworkLogKind::kInfo, "Received invalid message type %d from connection tester at %s",
                   packet.data[0], packet.systemAddress.ToString().c_str());
    }
}

void ConnectionTester::StartTest(int32_t gamePort, int32_t debugLevel)
{
    // DetectNATType's answer comes back as kNatTypeDetectionResult.
    if (m_Phase == kPhaseNatType)
    {
        NetworkLog(debugLevel, NetworkLogKind::kInfo, "Starting NAT connection test.");
        m_NatTypeDetection.DetectNATType(m_TesterAddress);
        return;
    }
    raknet::BitStream request;
    // The tester reads the id byte first and the 32-bit port after it, so the order and width of
    // these writes are part of the protocol. Only failure comes back as a packet here; success
    // arrives through Succeeded.
    request.Write(kRequestPublicAddressTest);
    request.Write(gamePort);
    m_Peer.Send(request, m_TesterAddress);
    NetworkLog(debugLevel, NetworkLogKind::kInfo, "Connection Tester requesting test on external IP and port %d",
               gamePort);
}
