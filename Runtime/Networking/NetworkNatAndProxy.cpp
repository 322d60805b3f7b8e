// How the network manager reaches peers behind home routers: the connect path through the relay
// proxy, NAT punch-through over the facilitator, the server's proxy registration and the
// connection tester's hand-over.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/Networking/NetworkServices.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
// Starts connections by one of three routes: straight to the server, through the proxy, or by NAT
// punch-through with the facilitator's help. The calls here only begin the work; the answers come
// back as packets, which DispatchPacket hands to HandleConnectionAccepted, HandleNatMessage,
// HandlePong or ReceiveProxyReply. In between, m_Password and, on the proxy route, m_ServerAddress
// hold the request. The facilitator, proxy and tester addresses stay important after connecting,
// because the packet handlers tell these services from players by comparing addresses.
constexpr uint8_t kServerInitToProxy = 136;
constexpr int32_t kProxyProtocolVersion = 1;
// "OnFailedToConnect" code of a NAT connect that no target answered.
constexpr int32_t kNatConnectNoResponse = -5;
// "OnServerInitialized" codes of the proxy's answer.
constexpr int32_t kRelayGiven = -2;
constexpr int32_t kRelayRefused = -1;

constexpr char kConnectFailedText[] =
    "Failed to connect. This is caused by an incorrect parameters, internal error or too "
    "many existing connections.";
}

// Returning kConnectStarted means only that the transport took the request. Success shows later,
// when HandleConnectionAccepted sends the client's init and ReceiveClientInit answers the reply; a
// refusal arrives as a packet that ends in FailedToConnect.
int32_t NetworkManager::ConnectToServer(const std::string& address, uint16_t port, const std::string& password)
{
    // A plain connect has an address to go to, so the punch-through plugin is detached and
    // m_UseNat cleared. HandleConnectionAccepted reads that flag to decide whether to start a
    // punch-through.
    if (m_UseNat)
        SetUseNat(false);
    if (m_UseProxy)
    {
        if (!ResolveServiceAddress(m_ProxyAddress, GetNetworkServiceHosts().proxy))
            ErrorString("Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                        "to a server.");
        // The transport connects to the proxy with the proxy's password; the server's own password
        // is kept in m_Password and travels inside the init message.
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword))
        {
            ErrorStringF("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return kProxyConnectFailed;
        }
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sent connect request to proxy at %s\n",
                   m_ProxyAddress.ToString().c_str());
        // The proxy is told the server in the client's first message.
        raknet::SystemAddress server;
        server.port = port;
        // A name that does not parse as an address resets the whole value, port included, so no
        // half-filled address is stored.
        if (!server.FromString(address == "localhost" ? "127.0.0.1" : address))
            server = raknet::SystemAddress();
        // SendClientInit writes this address into the message for the proxy. On the direct route
        // it is set there instead, from the address that accepted.
        m_ServerAddress = server;
        if (!password.empty())
            m_Password = password;
    }
    else if (!m_Peer->Connect(address, port, password))
    {
        ErrorString(kConnectFailedText);
        return kConnectFailed;
    }
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Running as client. No player ID set yet.");
    return kConnectStarted;
}

void NetworkManager::SetUseNat(bool useNat)
{
    // The flag is set before the address is resolved, so NAT stays enabled when the facilitator
    // cannot be resolved; that failure is only logged.
    m_UseNat = useNat;
    if (!useNat)
    {
        m_Peer->DetachPlugin(m_NatPunchthrough);
        return;
    }
    m_Peer->AttachPlugin(m_NatPunchthrough);
    if (!ResolveServiceAddress(m_FacilitatorAddress, GetNetworkServiceHosts().facilitator))
        ErrorString("Cannot resolve facilitator address, make sure you are connected to the internet before using "
                    "NAT punch-through.");
}

// Arms a wait that ends in one of two ways: the first pong makes HandlePong connect to its sender,
// or CheckPendingNatConnect gives up after kNatConnectTimeout. Both clear the flag, so one call
// leads to at most one of these outcomes.
void NetworkManager::BeginPendingNatConnect(const std::string& password)
{
    m_NatConnectPending = true;
    m_NatConnectStartTime = NetworkRealTime();
    m_Password = password;
}

void NetworkManager::SetUseProxy(bool useProxy, const std::string& proxyPassword)
{
    m_UseProxy = useProxy;
    m_ProxyPassword = proxyPassword;
    if (useProxy && !ResolveServiceAddress(m_ProxyAddress, GetNetworkServiceHosts().proxy))
        ErrorString("Cannot resolve proxy address, make sure you are connected to the internet before connecting to "
                    "a server.");
}

void NetworkManager::SetConnectionTester(std::unique_ptr<ConnectionTester> tester)
{
    // The manager owns the tester from here on. The move leaves the parameter null, which is why
    // the lines below test the member.
    m_ConnectionTester = std::move(tester);
    m_ConnectionTestStatus = m_ConnectionTester ? m_ConnectionTester->GetStatus() : kConnectionTestUndetermined;
    // Without a tester the last address is kept, so HandleConnectionEnded still recognises the end
    // of the former tester's connection and does not treat it as a player leaving.
    if (m_ConnectionTester)
        m_ConnectionTesterAddress = m_ConnectionTester->GetTesterAddress();
}

void NetworkManager::SetFacilitatorAddress(const raknet::SystemAddress& address)
{
    // Must be asked before the connection is closed, since it decides whether the new facilitator
    // is connected at once or left until it is needed.
    const bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress);
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    // HandleConnectionEnded on a server ignores packets from this old address. Without it, the end
    // of the closed connection would look like a client that disconnected.
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !m_Peer->Connect(address.ToString(false), address.port, ""))
        ErrorString("Internal problem connecting to new facilitator address");
}

void NetworkManager::StartNatPunchthrough()
{
    const std::string facilitator = m_FacilitatorAddress.ToString();
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Connected to facilitator at %s\n", facilitator.c_str());
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Doing NAT punch through to %s using %s\n",
               m_NatTarget.ToString().c_str(), facilitator.c_str());
    // The outcome arrives later in HandleNatMessage. A request that cannot be made is only logged
    // here, with no message to scripts.
    if (!m_NatPunchthrough.OpenNAT(m_NatTarget, m_FacilitatorAddress))
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Could not ask the NAT facilitator at %s to open the NAT",
                   facilitator.c_str());
}

void NetworkManager::HandleNatMessage(const raknet::Packet& packet, uint8_t id)
{
    // The second byte tells the side that asked for the punch-through from the side that was its
    // target. A packet too short to hold it counts as the target's. For the IDs in the default
    // case this byte belongs to the GUID, and the flag is not used.
    const bool startedHere = packet.GetLength() >= 2 && packet.data[1] != 0;
    switch (id)
    {
    case raknet::kNatPunchthroughSucceeded:
        // Both ends can be told of success, but only the one that asked goes on to connect; the
        // other waits for that connection.
        if (startedHere)
            ConnectAfterPunchthrough(packet);
        else
            NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                       "Successfully accepted NAT punchthrough connection from %s\n",
                       packet.systemAddress.ToString().c_str());
        return;
    case raknet::kNatPunchthroughFailed:
        if (startedHere)
        {
            ErrorStringF("Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString().c_str());
            FailedToConnect(id);
        }
        else
            ErrorStringF("Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
        return;
    default:
    {
        raknet::BitStream stream(packet.data.data(), packet.GetLength());
        uint8_t skipped = 0;
        raknet::RakNetGUID target;
        // The message ID comes before the GUID and has to be stepped over.
        stream.Read(skipped);
        raknet::ReadGuid(stream, target);
        if (id == raknet::kNatTargetNotConnected)
            ErrorStringF("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                         packet.systemAddress.ToString().c_str());
        else
            ErrorStringF("Connection to target %s lost\n", target.ToString().c_str());
        FailedToConnect(id);
    }
    }
}

void NetworkManager::ConnectAfterPunchthrough(const raknet::Packet& packet)
{
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Successfully performed NAT punchthrough to %s\n",
               packet.systemAddress.ToString().c_str());
    // The address taken is the one the packet came from, which the punch-through opened. The
    // transport's acceptance from it then leads to SendClientInit.
    m_ServerAddress = packet.systemAddress;
    if (!m_Peer->Connect(m_ServerAddress.ToString(false), m_ServerAddress.port, m_Password))
        ErrorString(kConnectFailedText);
}

void NetworkManager::HandlePong(const raknet::Packet& packet)
{
    LogStringF("Received pong from %s", packet.systemAddress.ToString().c_str());
    if (!m_NatConnectPending)
        return;
    // Cleared before connecting, so pongs from further targets are logged but start no second
    // connect.
    m_NatConnectPending = false;
    // The password argument refers to m_Password itself, so on the proxy route ConnectToServer
    // assigns the string to itself, which std::string allows.
    ConnectToServer(packet.systemAddress.ToString(false), packet.systemAddress.port, m_Password);
}

void NetworkManager::CheckPendingNatConnect()
{
    // A wait of exactly kNatConnectTimeout already counts as expired.
    if (!m_NatConnectPending || NetworkRealTime() - m_NatConnectStartTime < kNatConnectTimeout)
        return;
    m_NatConnectPending = false;
    NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Unable to connect internally to NAT target(s), no response.");
    // This code is negative, so scripts can tell it from the packet IDs that FailedToConnect
    // sends, which lie between 0 and 255.
    SendNetworkScriptMessage(kOnFailedToConnect, kNatConnectNoResponse);
}

// Reached when a server loses its facilitator, through HandleConnectionEnded. It makes one attempt
// per loss.
void NetworkManager::ReconnectToFacilitator()
{
    if (m_Peer->Connect(m_FacilitatorAddress.ToString(false), m_FacilitatorAddress.port, ""))
        LogString("Connection lost to NAT facilitator, reconnecting.\n");
    else
        ErrorStringF("Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
}

void NetworkManager::RegisterWithProxy()
{
    if (!m_UseProxy)
    {
        ErrorString("Connected to proxy server but proxy support not enabled.");
        return;
    }
    raknet::BitStream init;
    init.Write(kServerInitToProxy);
    init.Write(kProxyProtocolVersion);
    if (!m_Peer->Send(init, m_ProxyAddress))
        ErrorString("Failed to send server init to proxy server.");
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sending init req. to proxy server at %s",
               m_ProxyAddress.ToString().c_str());
}

void NetworkManager::ReceiveProxyReply(const raknet::Packet& packet)
{
    raknet::BitStream stream(packet.data.data(), packet.GetLength());
    uint8_t id = 0;
    uint32_t version = 0;
    int16_t port = 0;
    // The role and sender are checked before the reads, so only a server listening to its own
    // proxy can have its relay port changed.
    if (!IsServer() || packet.systemAddress != m_ProxyAddress || !stream.Read(id) || !stream.Read(version) ||
        !stream.Read(port))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed proxy reply from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Proxy version %d", static_cast<int32_t>(version));
    if (port != 0)
    {
        // The port travels as a signed 16-bit number: 40000 arrives as -25536, and the cast
        // restores 40000. Zero is left to mean that no port was available.
        m_RelayPort = static_cast<uint16_t>(port);
        NetworkLog(m_DebugLevel, NetworkLogKind::kDetail,
                   "Successfully initialized relay service from proxy server. Using port %u.", m_RelayPort);
        SendNetworkScriptMessage(kOnServerInitialized, kRelayGiven);
    }
    else
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kDetail,
                   "Failed to initialize relay service from proxy server. No available ports reported.");
        SendNetworkScriptMessage(kOnServerInitialized, kRelayRefused);
    }
}

void NetworkManager::ConnectionTestSucceeded()
{
    // Set even without a tester. With one, StepConnectionTester overwrites the status with the
    // tester's own result, so the tester is told of the success as well.
    m_ConnectionTestStatus = ConnectionTester::kStatusPublicIPIsConnectable;
    if (m_ConnectionTester)
        m_ConnectionTester->Succeeded();
}

void NetworkManager::StepConnectionTester()
{
    if (m_ConnectionTester)
        m_ConnectionTestStatus = m_ConnectionTester->Step(GetLocalPort(), NetworkRealTime(), m_DebugLevel);
}
