// The receiving side of the multiplayer layer's calls over the bytes a peer may send: a network
// view's remote procedure call, an instantiation, a destroy and the two view-ID batch calls, each
// on a server (from a connected client) and on a client (from its server). Nothing may read past
// the parameters, and no count from the wire may make anything larger than the parameters allow.
//
// Input: a choice byte (bit 0: the server receives; bits 1-3: the call; bits 4-6: how many bits
// of the last parameter byte are unused), then the parameter bytes.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkInstantiate.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
constexpr NetworkViewID kFuzzViewID{0, 1, NetworkViewID::kSceneID};

enum FuzzedCall : uint8_t
{
    kViewCall,
    kInstantiate,
    kDestroy,
    kRequestBatch,
    kReceiveBatch,
    kCallCount,
};

// A server and one client joined to it on the in-process network, each with a view of the fuzzed
// ID; made once and kept for every input.
struct FuzzPeers
{
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    int32_t viewObjects[2] = {0, 0};

    FuzzPeers()
    {
        kestrum::test::EnsureSceneGraphStarted();
        server = kestrum::test::ProduceManager<NetworkManager>();
        client = kestrum::test::ProduceManager<NetworkManager>();
        Require(server->GetPeer().Startup(4, 0));
        server->GetPeer().SetMaximumIncomingConnections(4);
        server->SetRole({NetworkManager::kServer, 0, 4, ~0});
        Require(client->GetPeer().Startup(1, 0));
        Require(client->GetPeer().Connect("127.0.0.1", server->GetPeer().GetInternalID().port, ""));
        for (int frame = 0; frame < 4; ++frame)
            for (NetworkManager* manager : {client, server})
                manager->NetworkUpdate();
        Require(client->IsClient());
    }

    // The view of the receiving peer (the one in slot 13), made again when a destroy took it.
    void EnsureView(int peer)
    {
        if (viewObjects[peer] != 0 && InstanceIDToObject(viewObjects[peer]) != nullptr)
            return;
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Fuzzed");
        kestrum::test::AddNewComponent<NetworkView>(*gameObject)->SetViewID(kFuzzViewID);
        viewObjects[peer] = gameObject->GetInstanceID();
    }
};

FuzzPeers& Peers()
{
    static FuzzPeers peers;
    return peers;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzPeers& peers = Peers();
    InputReader input(data, size);
    const uint8_t choice = input.Take<uint8_t>();
    const Bytes parameters = input.TakeRest();
    const bool onServer = (choice & 1) != 0;
    NetworkManager& receiver = onServer ? *peers.server : *peers.client;
    NetworkManager& sender = onServer ? *peers.client : *peers.server;
    SetManagerInSlot(kNetworkManagerSlot, &receiver);
    peers.EnsureView(onServer ? 0 : 1);

    raknet::RPCParameters call;
    call.input = parameters.data();
    const size_t unused = parameters.empty() ? 0 : (choice >> 4 & 7);
    call.numberOfBitsOfData = parameters.size() * 8 - unused;
    call.sender = onServer ? sender.GetPeer().GetInternalID() : receiver.GetServerAddress();
    call.remoteTimestamp = 1000;
    switch ((choice >> 1 & 7) % kCallCount)
    {
    case kViewCall: NetworkView::ReceiveRPC("Fuzzed", call); break;
    case kInstantiate: OnRPCNetworkInstantiate(receiver, call); break;
    case kDestroy: OnRPCNetworkDestroy(receiver, call); break;
    case kRequestBatch: OnRPCRequestViewIDBatch(receiver, call); break;
    default: OnRPCReceiveViewIDBatch(receiver, call); break;
    }
    // Whatever a call sent or kept is dropped, so inputs do not pile up.
    if (receiver.IsServer())
        receiver.RemoveRPCs(-1, NetworkViewID{}, ~0u);
    while (sender.GetPeer().Receive())
    {
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const auto add = [&seeds](const std::string& name, uint8_t choice, const raknet::BitStream& stream) {
        Bytes seed{choice};
        seed.insert(seed.end(), stream.GetData().begin(), stream.GetData().end());
        seeds.Add(name, seed);
    };
    for (const uint32_t mode : {0u, 2u | 4u, 3u})
    {
        raknet::BitStream call;
        kFuzzViewID.Write(call);
        call.WriteBits(mode, 3);
        if (mode == 3)
        {
            call.Write(true);
            call.Write(int32_t(1));
        }
        call.Write(int32_t(3));
        call.Write(int32_t(7));
        add("view-call-mode-" + std::to_string(mode), static_cast<uint8_t>(1 | kViewCall << 1), call);
    }

    raknet::BitStream instantiate;
    StatePacker packer(instantiate, false);
    int32_t group = 0, word = 1, count = 2;
    uint8_t index = 255;
    Vector3f position(1, 2, 3);
    Quaternionf rotation(0, 0, 0, 1);
    NetworkViewID first{0, 10, NetworkViewID::kAllocatedID}, second{0, 11, NetworkViewID::kAllocatedID};
    packer.Serialize(group);
    for (int i = 0; i < 4; ++i)
        packer.Serialize(word);
    packer.Serialize(index);
    packer.Serialize(position, -1.0f);
    packer.Serialize(rotation, -1.0f);
    packer.Serialize(count);
    packer.Serialize(first);
    packer.Serialize(second);
    add("instantiate-on-server", static_cast<uint8_t>(1 | kInstantiate << 1), instantiate);
    add("instantiate-on-client", static_cast<uint8_t>(kInstantiate << 1), instantiate);

    raknet::BitStream destroy;
    kFuzzViewID.Write(destroy);
    add("destroy-on-server", static_cast<uint8_t>(1 | kDestroy << 1), destroy);
    add("destroy-on-client", static_cast<uint8_t>(kDestroy << 1), destroy);

    add("request-batch", static_cast<uint8_t>(1 | kRequestBatch << 1), raknet::BitStream());
    raknet::BitStream batch;
    batch.Write(uint32_t(5));
    add("receive-batch", static_cast<uint8_t>(kReceiveBatch << 1), batch);
}
