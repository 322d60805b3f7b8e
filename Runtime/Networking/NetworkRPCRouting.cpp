// Where the network manager sends remote procedure calls: to many players or one, the server's
// relaying of a client's call, and the buffer of calls replayed to players who join later.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"

namespace
{
// Delivers calls to single players or to the whole table, choosing for each player between a
// direct send and one through the proxy. RelayRPC is the server's entry for a client's call: it
// forwards the call and, if asked, stores it in m_RPCBuffer. RegisterNewClient later has
// SendBufferedRPCs replay that buffer to each newcomer, and RemoveRPCs thins it out. The number
// below must equal kRemoveRPCs in the packet dispatcher, which reads the command.
constexpr uint8_t kRemoveRPCsMessage = 130;

// The call's argument bytes, its bit length taken up to whole bytes.
raknet::BitStream CopyArguments(const raknet::BitStream& arguments)
{
    // 13 written bits become (13 + 7) / 8 = 2 bytes, while 16 bits stay at 2.
    return raknet::BitStream(arguments.GetData().data(), (arguments.GetWrittenBits() + 7) / 8);
}

bool HasGroupBit(uint32_t mask, int32_t group)
{
    // The range is tested first, because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined. With mask 5, group 2 matches and group 1 does not.
    return group >= 0 && group < 32 && (mask >> group & 1u);
}
}

bool NetworkManager::SendRPCTo(const PlayerTableEntry& player, const std::string& name,
                               const raknet::BitStream& arguments, const uint64_t* timestamp)
{
    // A relayed player has no connection of its own to this peer, so the call goes to the proxy
    // with the player's address as its destination.
    if (player.relayed)
        return m_Peer->RPCThroughProxy(name, &arguments, m_ProxyAddress, player.address, timestamp);
    return m_Peer->RPC(name, &arguments, player.address, timestamp);
}

void NetworkManager::SendRPCToAll(const std::string& name, const raknet::BitStream& arguments,
                                  const raknet::SystemAddress& excluded, const uint64_t* timestamp, int32_t group)
{
    for (const PlayerTableEntry& player : m_Players)
    {
        // Players marked as disconnected can still be in the table and are passed over. A failed
        // send is logged, and the loop goes on to the remaining players.
        if (player.address == excluded || player.disconnected || !SendsGroupTo(player.address, group))
            continue;
        if (!SendRPCTo(player, name, arguments, timestamp))
            NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                       player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                                      : "Couldn't send RPC function '%s'\n",
                       name.c_str());
    }
}

void NetworkManager::SendRPCToPlayer(const std::string& name, const raknet::BitStream& arguments, int32_t player)
{
    // Points into m_Players, so the table must not change before the send below.
    const PlayerTableEntry* target = nullptr;
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.playerIndex == player)
            target = &entry;
    if (!target)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), player);
        return;
    }
    if (target->relayed)
        NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Server sending proxied relay specific target RPC '%s' to %s",
                   name.c_str(), target->address.ToString().c_str());
    const uint64_t now = GetTime();
    if (!SendRPCTo(*target, name, arguments, &now))
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Couldn't relay RPC call '%s'", name.c_str());
}

void NetworkManager::RelayRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                              const uint64_t* timestamp, const raknet::SystemAddress& sender,
                              const raknet::BitStream& arguments)
{
    // The mode packs the target and the buffering flag into one number, so the target must be
    // masked out before it is compared.
    const int32_t target = mode & kRPCTargetMask;
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(),
               target, sender.ToString().c_str());
    if (!IsServer())
        return;
    // Both targets leave out the sender. Other targets are not forwarded here, though the call can
    // still be buffered.
    if (target == kRPCOthers || target == kRPCEveryone)
        SendRPCToAll(name, arguments, sender, timestamp, group);
    // The sender's player index is stored with the call, so that RemoveRPCs can later find the
    // calls by player.
    if (mode & kBufferedCall)
        AddToRPCBuffer(name, GetPlayerIndexForAddress(sender), viewID, group, arguments);
}

void NetworkManager::AddToRPCBuffer(const std::string& name, int32_t player, const NetworkViewID& viewID, int32_t group,
                                    const raknet::BitStream& arguments)
{
    // Calls are appended, so the replay keeps the order in which they were made.
    m_RPCBuffer.push_back({name, viewID, player, group, CopyArguments(arguments)});
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Added RPC '%s' to buffer.", name.c_str());
}

void NetworkManager::SendBufferedRPCs(const PlayerTableEntry& player)
{
    for (const BufferedRPC& call : m_RPCBuffer)
    {
        // Replayed calls carry the time of the replay, not that of the original call.
        const uint64_t now = GetTime();
        if (!SendRPCTo(player, call.name, call.arguments, &now))
            ErrorString(player.relayed ? "Couldn't send buffered RPCs to proxied client"
                                       : "Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(int32_t player, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client does not touch its own buffer but asks the server, where ReceiveRemoveRPCs checks
    // the request and runs the other branch of this method.
    if (IsClient())
    {
        m_WorkStream = raknet::BitStream();
        m_WorkStream.Write(kRemoveRPCsMessage);
        m_WorkStream.Write(player);
        viewID.Write(m_WorkStream);
        m_WorkStream.Write(groupMask);
        if (m_Peer->Send(m_WorkStream, m_ServerAddress))
            NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sent remove RPCs player command to server");
        else
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Failed to send remove RPCs command to network");
        return;
    }
    const NetworkViewID anyView{};
    int removed = 0;
    for (auto call = m_RPCBuffer.begin(); call != m_RPCBuffer.end();)
    {
        // A call is removed only if group, view and player all match; a default view ID or player
        // -1 matches any. So mask 1 with player 2 and a default view removes player 2's calls in
        // group 0. Calls with a group outside 0 to 31 stay.
        if (!HasGroupBit(groupMask, call->group) || (viewID != anyView && viewID != call->viewID) ||
            (player != -1 && player != call->player))
        {
            ++call;
            continue;
        }
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call->name.c_str(),
                   call->viewID.ToString().c_str(), call->player, call->group);
        // Erasing returns the next element, so the loop advances only for calls it keeps. The log
        // line comes first because the erased call can no longer be read.
        call = m_RPCBuffer.erase(call);
        ++removed;
    }
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "%d RPC function were removed with RemoveRPC", removed);
}
