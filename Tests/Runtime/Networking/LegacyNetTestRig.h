#pragma once

// Network managers on the in-process network, started as a server or connected as clients the
// way a host application would: nothing in the player starts one.

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrum::test
{
// Whether a recorded log entry is exactly the line.
inline bool Logged(const LogEntryRecorder& log, const std::string& line)
{
    const auto entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntryRecorder::Entry& entry) { return entry.message == line; });
}

// The stored settings of a network manager, for reading into one: the log level, the send rate
// and the prefab table.
struct StoredNetworkManager
{
    int32_t debugLevel = 0;
    float sendRate = 15.0f;
    NetworkManager::AssetToPrefab table;

    static const char* GetTypeString() { return "NetworkManager"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(debugLevel, "m_DebugLevel");
        transfer.Transfer(sendRate, "m_Sendrate");
        transfer.Transfer(table, "m_AssetToPrefab");
    }
};

class LegacyNetTestRig
{
public:
    LegacyNetTestRig()
    {
        EnsureObjectModelStarted();
        if (Object* previous = GetManagerInSlotIfAny(kTimeManagerSlot))
            m_PreviousTime = previous->GetInstanceID();
        m_Time = ProduceManager<TimeManager>();
        m_Time->SetClock(&ManualClock::Read);
        ManualClock::now = 0.0;
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
    }
    ~LegacyNetTestRig()
    {
        if (m_Installed)
            SetManagerInSlot(kNetworkManagerSlot, FindRegisteredObjectOnMainThread(m_PreviousNetwork));
        for (NetworkManager* manager : m_Managers)
            DeleteObjectImmediately(manager);
        DeleteObjectImmediately(m_Time);
        SetManagerInSlot(kTimeManagerSlot, FindRegisteredObjectOnMainThread(m_PreviousTime));
    }
    LegacyNetTestRig(const LegacyNetTestRig&) = delete;
    LegacyNetTestRig& operator=(const LegacyNetTestRig&) = delete;

    NetworkManager& Idle()
    {
        m_Managers.push_back(ProduceManager<NetworkManager>());
        return *m_Managers.back();
    }

    // A server as player 0 that takes this many clients.
    NetworkManager& Server(int32_t maxConnections = 4)
    {
        NetworkManager& server = Idle();
        EXPECT_TRUE(server.GetPeer().Startup(static_cast<uint16_t>(maxConnections), 0));
        server.GetPeer().SetMaximumIncomingConnections(static_cast<uint16_t>(maxConnections));
        server.SetRole({NetworkManager::kServer, 0, maxConnections, ~0});
        return server;
    }

    // A client whose connection attempt to the server has started.
    NetworkManager& Client(NetworkManager& server, const std::string& password = "")
    {
        NetworkManager& client = Idle();
        EXPECT_TRUE(client.GetPeer().Startup(1, 0));
        EXPECT_TRUE(client.GetPeer().Connect("127.0.0.1", server.GetPeer().GetInternalID().port, password));
        return client;
    }

    // Makes the manager the one of slot 13, which network views talk to.
    void Install(NetworkManager& manager)
    {
        if (!m_Installed)
            if (Object* previous = GetManagerInSlotIfAny(kNetworkManagerSlot))
                m_PreviousNetwork = previous->GetInstanceID();
        m_Installed = true;
        SetManagerInSlot(kNetworkManagerSlot, &manager);
    }

    // Every manager's per-frame step, a few times over, so handshakes finish.
    void Pump(int frames = 4)
    {
        for (int frame = 0; frame < frames; ++frame)
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
    }

    const std::vector<NetworkManager*>& Managers() const { return m_Managers; }

    // The same, with each manager the one of slot 13 during its own step, as if every peer ran in
    // a process of its own: its views and calls find it. The first manager stays installed after.
    void PumpEach(int frames = 4)
    {
        for (int frame = 0; frame < frames; ++frame)
            for (NetworkManager* manager : m_Managers)
            {
                Install(*manager);
                manager->NetworkUpdate();
            }
        if (!m_Managers.empty())
            Install(*m_Managers.front());
    }

private:
    TimeManager* m_Time = nullptr;
    int32_t m_PreviousTime = 0;
    int32_t m_PreviousNetwork = 0;
    bool m_Installed = false;
    std::vector<NetworkManager*> m_Managers;
};
}
