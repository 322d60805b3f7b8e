#pragma once

#include "Runtime/Networking/NetworkViewIDAllocator.h"

#include <cstdint>
#include <string>

class Object;
struct NetworkViewID;

// The legacy multiplayer game's manager. This build has no multiplayer transport: the peer is a
// null peer that never connects, so there are no players and no network views, and every player
// query answers the empty or zero result of an absent player.
class NetworkManager
{
public:
    // The player index that stands for the server as seen from a client.
    static constexpr int32_t kServerPlayerFromClient = -2;

    enum PeerType : int32_t
    {
        kNotConnected = 0,
        kServer = 1,
        kClient = 2,
    };

    PeerType GetPeerType() const { return m_PeerType; }
    // This peer's own player index; -1 while not connected.
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

    // The address, port and GUID of a player index; an absent player gives "", 0 and "0".
    std::string GetIPAddress(int32_t player) const;
    int32_t GetPort(int32_t player) const;
    std::string GetGUID(int32_t player) const;
    // This peer's address as others see it, and its port (low 16 bits); "" and 0 without a
    // transport.
    std::string GetExternalIP() const;
    int32_t GetExternalPort() const;
    // 0 while the transport is not active.
    int32_t GetLocalPort() const;
    std::string GetLocalGUID() const;

    int32_t GetOwnerOfViewID(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const { return GetOwnerOfViewID(viewID) == m_PlayerIndex; }
    // The network view with the ID; null, after logging the miss, when none has it.
    Object* ViewIDToNetworkView(const NetworkViewID& viewID) const;

private:
    PeerType m_PeerType = kNotConnected;
    int32_t m_PlayerIndex = -1;
    NetworkViewIDAllocator m_ViewIDAllocator;
};

// The process's network manager.
NetworkManager& GetNetworkManager();
