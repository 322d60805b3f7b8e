// The network manager's handling of an arriving state message (IDs 127 and 128): who may send it,
// for which view, before the view applies it.

#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"

void NetworkManager::ReceiveStateUpdate(const raknet::SystemAddress& sender)
{
    uint8_t id = 0;
    double timestamp = -1.0;
    if (!m_WorkStream.Read(id))
        return;
    if (id == raknet::kTimestamp)
    {
        uint32_t high = 0, low = 0;
        if (!m_WorkStream.Read(high) || !m_WorkStream.Read(low) || !m_WorkStream.Read(id))
        {
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a state update from %s cut short in its header",
                       sender.ToString().c_str());
            return;
        }
        timestamp = static_cast<double>(uint64_t(high) << 32 | low) / 1000.0;
    }
    NetworkViewID viewID{};
    if (!viewID.Read(m_WorkStream))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a state update from %s cut short in its view ID",
                   sender.ToString().c_str());
        return;
    }
    const NetworkMessageInfo info{timestamp, GetPlayerIndexForAddress(sender), viewID};

    NetworkView* view = FindView(viewID);
    if (!view)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Received state update for view id' %s' but the NetworkView doesn't exist",
                   viewID.ToString().c_str());
        return;
    }
    const int32_t group = static_cast<int32_t>(view->GetGroup());
    if (!ReceivesGroupFrom(sender, group))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                   viewID.ToString().c_str(), group);
        return;
    }
    if (IsClient())
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                       "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const raknet::SystemAddress& expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (sender != expected)
        {
            NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                       "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                       sender.ToString().c_str());
            return;
        }
    }
    // Only the owner moves its object: a client may not steer the views of another player.
    else if (IsServer() && sender != view->GetOwnerAddress())
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Refused a state update for view ID '%s' from %s, which does not own the view",
                   viewID.ToString().c_str(), sender.ToString().c_str());
        return;
    }
    view->Unpack(m_WorkStream, info, id);
}
