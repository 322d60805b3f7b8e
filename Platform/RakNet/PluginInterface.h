#pragma once

namespace raknet
{
class Peer;

// A helper that works through one peer while attached to it. The peer forgets its plugins when it
// is destroyed, and a plugin destroyed while attached detaches itself.
class PluginInterface
{
public:
    PluginInterface() = default;
    virtual ~PluginInterface();
    PluginInterface(const PluginInterface&) = delete;
    PluginInterface& operator=(const PluginInterface&) = delete;

    // Null while detached.
    Peer* GetPeer() const { return m_Peer; }

private:
    friend class Peer;
    Peer* m_Peer = nullptr;
};
}
