// Packets from an untrusted peer, read by the network manager as a server or as a client (its
// dispatcher, the handshake, state updates, remote procedure calls and relayed messages) or by
// the master server client.
//
// Input: a role byte (low two bits: 0 server, 1 client, 2 master server client; bit 2: the sender
// first joins as a player or, for a client, the client takes a valid initialization), then
// packets, each a length byte and that many bytes.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/DatabaseTable.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;

namespace
{
// Compared with the low two bits of the role byte. The fourth value, 3, matches none of these: it
// takes the same connecting branch as a client, but bit 2 then has no effect.
enum Role : uint8_t
{
    kAsServer = 0,
    kAsClient = 1,
    kAsMasterServerClient = 2,
};
// Lies outside the mask of 3 that picks the role, so both can share one byte: 5 is a client that
// is initialized first. The master server client ignores it.
constexpr uint8_t kJoinFirst = 4;

const Bytes kAnnounce = {131, 0, 0, 0, 1};
const Bytes kClientInit = {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 0};

// A length byte of 0 in the input gives an empty packet, which is dropped here, so Send is only
// reached with at least one byte.
void SendRaw(raknet::Peer& from, const Bytes& bytes, const raknet::SystemAddress& to)
{
    if (bytes.empty())
        return;
    raknet::BitStream stream;
    stream.WriteBytes(bytes.data(), bytes.size());
    from.Send(stream, to);
}

// Discards whatever has arrived at the peer, so that replies to one packet do not pile up while
// later ones are sent.
void Drain(raknet::Peer& peer)
{
    while (peer.Receive())
    {
    }
}

// The manager in slot 13 and the master server client in slot 14 for one input.
struct SlotScope
{
    Object* previous13;
    Object* previous14;
    // The initializers read both slots before the body overwrites them; the destructor puts those
    // earlier objects back.
    SlotScope(Object* network, Object* masterServer)
        : previous13(GetManagerInSlotIfAny(kNetworkManagerSlot)),
          previous14(GetManagerInSlotIfAny(kMasterServerInterfaceSlot))
    {
        SetManagerInSlot(kNetworkManagerSlot, network);
        SetManagerInSlot(kMasterServerInterfaceSlot, masterServer);
    }
    ~SlotScope()
    {
        SetManagerInSlot(kNetworkManagerSlot, previous13);
        SetManagerInSlot(kMasterServerInterfaceSlot, previous14);
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const uint8_t role = input.Take<uint8_t>();
    ScopedObject networkObject(NetworkManager::kClassID);
    ScopedObject masterServerObject(MasterServerInterface::kClassID);
    Require(networkObject.Get() && masterServerObject.Get());
    auto& manager = static_cast<NetworkManager&>(*networkObject.Get());
    auto& masterServer = static_cast<MasterServerInterface&>(*masterServerObject.Get());
    // Declared after the two scoped objects and therefore destroyed before them: the slots get
    // their earlier contents back while the manager and master server client still exist.
    SlotScope slots(&manager, &masterServer);

    raknet::Peer remote;
    // Both peers must be started before their addresses are taken, since the ports in those
    // addresses are what Connect uses below. Both also accept incoming connections, because the
    // role decides which one connects.
    Require(remote.Startup(4, 0) && manager.GetPeer().Startup(4, 0));
    remote.SetMaximumIncomingConnections(4);
    manager.GetPeer().SetMaximumIncomingConnections(4);
    const raknet::SystemAddress managerAddress = manager.GetPeer().GetInternalID();
    const raknet::SystemAddress remoteAddress = remote.GetInternalID();
    if ((role & 3) == kAsServer)
    {
        manager.SetRole({NetworkManager::kServer, 0, 4, ~0});
        Require(remote.Connect("127.0.0.1", managerAddress.port, ""));
        // Gives the manager an update between the connection and the announcement, so the two are
        // not first seen together.
        manager.NetworkUpdate();
        if (role & kJoinFirst)
            SendRaw(remote, kAnnounce, managerAddress);
    }
    else
    {
        Require(manager.GetPeer().Connect("127.0.0.1", remoteAddress.port, ""));
        manager.NetworkUpdate();
        if ((role & 3) == kAsClient && (role & kJoinFirst))
            SendRaw(remote, kClientInit, managerAddress);
    }
    manager.NetworkUpdate();
    Drain(remote);

    while (input.Remaining() > 0)
    {
        // Each round uses up at least the length byte, so the loop ends, and a packet holds at
        // most 255 bytes. The bytes 2, 74, 1 give the packet {74, 1}.
        const Bytes packet = input.TakeBytes(input.Take<uint8_t>());
        if ((role & 3) == kAsMasterServerClient)
        {
            if (packet.empty())
                continue;
            // This role skips the connection: the packet is handed straight to the master server
            // client, with the remote's address filled in as its sender.
            raknet::Packet received;
            received.systemAddress = remoteAddress;
            received.data = packet;
            masterServer.ProcessPacket(received);
            continue;
        }
        SendRaw(remote, packet, managerAddress);
        // One update per packet lets each packet meet the state the previous one left behind.
        manager.NetworkUpdate();
        Drain(remote);
    }
    // Both are shut down while they still sit in their slots and the remote peer still exists; the
    // locals are destroyed only after this.
    manager.Disconnect(0, true);
    masterServer.NetworkOnShutdown();
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // Writes the layout that the packet loop reads. The length is cut to one byte while all the
    // bytes are written, so a packet must stay within 255 bytes: one of 300 would get the length
    // 44, and its remainder would be read as further packets.
    auto seed = [&](const std::string& name, uint8_t role, const std::vector<Bytes>& packets) {
        InputBuilder input;
        input.Put(role);
        for (const Bytes& packet : packets)
        {
            input.Put(static_cast<uint8_t>(packet.size()));
            input.PutBytes(packet);
        }
        seeds.Add(name, input.Get());
    };
    // Leaves out kJoinFirst because the announcement is itself the packet under test.
    seed("server-join", kAsServer, {kAnnounce});
    seed("server-remove-rpcs", kAsServer | kJoinFirst, {{130, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}});
    seed("server-rpc", kAsServer | kJoinFirst, {{11,  21,  '_', '_', 'R', 'P', 'C', 'N', 'e', 't', 'w', 'o', 'r',
                                                 'k', 'D', 'e', 's', 't', 'r', 'o', 'y', 0,   0,   0,   8,   0x55}});
    seed("server-proxied", kAsServer, {{135, 0xF5, 0xFF, 0xFF, 0xF6, 0x13, 0x88, 27, 0, 0, 0, 0, 0, 0, 0, 1, 127, 0}});
    seed("server-state", kAsServer | kJoinFirst, {{27, 0, 0, 0, 0, 0, 0, 3, 0xE8, 127, 0x40, 0x05}});
    seed("client-init", kAsClient, {kClientInit});
    seed("client-joined", kAsClient | kJoinFirst, {{128, 0x40, 0x05, 1, 2, 3}, {74, 1}, {69, 0, 0, 0, 0, 0, 0, 0, 7}});

    raknet::DatabaseTable table;
    table.columns = {{"Game name", raknet::kTextCell}, {"IP address", raknet::kBinaryCell}};
    raknet::DatabaseCell name, address;
    name.isEmpty = false;
    name.text = "Duel";
    address.isEmpty = false;
    address.bytes.assign(40, '1');
    // The cells follow the order of the columns: the text cell for the name, then the binary cell
    // for the address.
    table.rows.push_back({1, {name, address}});
    raknet::BitStream reply;
    reply.Write(uint8_t{78});
    table.Serialize(reply);
    seed("master-server", kAsMasterServerClient,
         {Bytes(reply.GetData().begin(), reply.GetData().end()), {202, 0, 0, 0, 3, 'h', 'e', 'y'}, {200, 0, 0, 0, 9}});
}
