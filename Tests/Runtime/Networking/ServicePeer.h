#pragma once

// A bare transport peer that plays one of the outside services (facilitator, proxy, master server,
// a raw client) on the in-process network, so a test decides every byte it sends.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/Networking/NetworkServices.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrum::test
{
struct ServicePeer
{
    raknet::Peer peer;

    ServicePeer()
    {
        EXPECT_TRUE(peer.Startup(8, 0));
        peer.SetMaximumIncomingConnections(8);
    }
    raknet::SystemAddress Address() const { return peer.GetInternalID(); }
    // "127.0.0.1:port", the form of a service host setting.
    std::string HostSetting() const { return "127.0.0.1:" + std::to_string(Address().port); }
    void Send(const std::vector<uint8_t>& bytes, const raknet::SystemAddress& to)
    {
        raknet::BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(peer.Send(stream, to));
    }
    void Send(const raknet::BitStream& stream, const raknet::SystemAddress& to) { EXPECT_TRUE(peer.Send(stream, to)); }
    // Every waiting packet's bytes, connection notices left out.
    std::vector<std::vector<uint8_t>> Messages()
    {
        std::vector<std::vector<uint8_t>> messages;
        while (auto packet = peer.Receive())
            if (packet->data[0] != raknet::kNewIncomingConnection &&
                packet->data[0] != raknet::kConnectionRequestAccepted)
                messages.push_back(packet->data);
        return messages;
    }
    // The IDs of every waiting packet.
    std::vector<uint8_t> IDs()
    {
        std::vector<uint8_t> ids;
        while (auto packet = peer.Receive())
            ids.push_back(packet->data[0]);
        return ids;
    }
};

// The service host settings of a test, put back to none afterwards.
struct ServiceHostsScope
{
    ServiceHostsScope() { GetNetworkServiceHosts() = {}; }
    ~ServiceHostsScope() { GetNetworkServiceHosts() = {}; }
};

// A game object whose recording component hears the network's script messages ("OnFailedToConnect
// Listener -5").
struct ScriptListener
{
    Kestrum::GameObject* gameObject;

    ScriptListener()
    {
        EnsureSceneGraphStarted();
        gameObject = NewGameObject("Listener");
        AddNewComponent<RecordingComponent>(*gameObject);
        SceneGraphEvents().clear();
    }
    ~ScriptListener() { DestroyHierarchy(gameObject); }
    ScriptListener(const ScriptListener&) = delete;
    ScriptListener& operator=(const ScriptListener&) = delete;

    std::vector<std::string> Heard(const std::string& message) const
    {
        return SceneGraphEventsStartingWith(message + " ");
    }
};
}
