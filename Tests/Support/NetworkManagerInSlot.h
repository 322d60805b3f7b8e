#pragma once

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

namespace kestrum::test
{
// A network manager with its default settings in slot 13 while it lives, as the player has one
// once the global managers are loaded.
class NetworkManagerInSlot
{
public:
    NetworkManagerInSlot()
    {
        EnsureObjectModelStarted();
        m_Manager = ProduceManager<NetworkManager>();
        SetManagerInSlot(kNetworkManagerSlot, m_Manager);
    }
    // Deleting the manager empties its slot.
    ~NetworkManagerInSlot() { DeleteObjectImmediately(m_Manager); }
    NetworkManagerInSlot(const NetworkManagerInSlot&) = delete;
    NetworkManagerInSlot& operator=(const NetworkManagerInSlot&) = delete;

    NetworkManager& Manager() { return *m_Manager; }

private:
    NetworkManager* m_Manager;
};
}
