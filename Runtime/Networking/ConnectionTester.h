#pragma once

#include "Platform/RakNet/NatPunchthroughClient.h"
#include "Platform/RakNet/NatTypeDetectionClient.h"
#include "Platform/RakNet/Peer.h"

#include <cstdint>

// Asks a connection tester what NAT this machine sits behind (phase 1) or whether the game port
// can be reached from outside (any other positive phase), over a peer of its own. What creates
// one (starting its peer and connecting it to the tester) lies outside this system.
class ConnectionTester
{
public:
    enum Status : int32_t
    {
        kStatusError = -2,
        kStatusUndetermined = -1,
        kStatusPublicIPIsConnectable = 2,
        kStatusPortBlocked = 3,
        kStatusPortRestrictedNat = 5,
        kStatusSymmetricNat = 6,
        kStatusFullConeNat = 7,
        kStatusAddressRestrictedNat = 8,
    };
    static constexpr int32_t kPhaseIdle = 0;
    static constexpr int32_t kPhaseNatType = 1;
    static constexpr int32_t kPhasePublicAddress = 2;
    // A test still running after this many seconds fails.
    static constexpr double kTimeout = 60.0;
    // This machine asks the tester to connect to its game port (int32 port); the tester answers
    // kPortUnreachable when it could not.
    static constexpr uint8_t kRequestPublicAddressTest = 253;
    static constexpr uint8_t kPortUnreachable = 254;

    ConnectionTester(const raknet::SystemAddress& testerAddress, int32_t phase, double startTime);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // One frame: the time-out, then every packet from the tester. The game port is the network
    // manager's local port; now is the layer's real time. Answers the status.
    int32_t Step(int32_t gamePort, double now, int32_t debugLevel);
    // The tester reached the game port: the test is done.
    void Succeeded();

    raknet::Peer& GetPeer() { return m_Peer; }
    const raknet::SystemAddress& GetTesterAddress() const { return m_TesterAddress; }
    int32_t GetStatus() const { return m_Status; }
    int32_t GetPhase() const { return m_Phase; }

private:
    void HandlePacket(const raknet::Packet& packet, int32_t gamePort, int32_t debugLevel);
    void StartTest(int32_t gamePort, int32_t debugLevel);
    // Ends the phase with the status and lets the tester go.
    void Finish(int32_t status);

    int32_t m_Status = kStatusUndetermined;
    int32_t m_Phase = kPhaseIdle;
    raknet::Peer m_Peer;
    raknet::NatPunchthroughClient m_NatPunchthrough;
    raknet::NatTypeDetectionClient m_NatTypeDetection;
    raknet::SystemAddress m_TesterAddress;
    double m_StartTime = 0.0;
};
