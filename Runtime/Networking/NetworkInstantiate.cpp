/*
 * Handles the four networking calls that arrive from other peers: creating a prefab clone,
 * destroying an object, asking for a batch of view IDs and receiving one. The manager registers
 * the handlers on its peer, and each handler rereads its parameters from a bit stream in the order
 * they were written. Creation runs in a strict sequence: validate the message, clone without
 * awakening, number the views, awaken, then notify the scripts. A create message is relayed after
 * it was handled locally, while a destroy is passed on only by the server. For view IDs, the
 * server answers a request with a batch number, which the receiving side adds to its own
 * allocator.
 */
#include "Runtime/Networking/NetworkInstantiate.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/RPCArguments.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Serialization/Lifetime/CloneObject.h"

#include <vector>

namespace
{
constexpr char kInstantiateCall[] = "__RPCNetworkInstantiate";
constexpr char kDestroyCall[] = "__RPCNetworkDestroy";
constexpr char kRequestBatchCall[] = "__RPCRequestViewIDBatch";
constexpr char kReceiveBatchCall[] = "__RPCReceiveViewIDBatch";
// The prefab's game object itself rather than one of its components.
constexpr uint8_t kWholePrefab = 255;
// Everyone, kept for later joiners.
constexpr int32_t kInstantiateRelayMode = NetworkManager::kRPCEveryone | NetworkManager::kBufferedCall;
// The shortest compact view ID.
constexpr size_t kMinimumViewIDBits = 16;

// The game object's components in order, then each child's hierarchy in child order.
void CollectDepthFirst(Kestrum::GameObject& gameObject, std::vector<Kestrum::Component*>& components)
{
    // The walk order is part of the protocol: view IDs are matched to views purely by position, so
    // changing it would give views the wrong IDs.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        components.push_back(gameObject.GetComponentAtIndex(i));
    Transform* transform = gameObject.QueryTransform();
    if (!transform)
        return;
    // A child without a game object is skipped together with everything below it.
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i); child && child->GetGameObjectPtr())
            CollectDepthFirst(*child->GetGameObjectPtr(), components);
}

// Null gives false, and classes derived from classID count as matches, so callers can cast to the
// base type after a true result.
bool IsClassOf(const Object* object, int32_t classID)
{
    return object && ClassRegistry::IsDerivedFrom(object->GetClassID(), classID);
}

// Numbers the clone's network views in walk order from the message's IDs.
void AssignViewIDs(Kestrum::GameObject& clone, const std::vector<NetworkViewID>& viewIDs, int32_t level)
{
    std::vector<Kestrum::Component*> components;
    CollectDepthFirst(clone, components);
    // Counts the views met, not the IDs handed out, so that a mismatch shows in both directions.
    // With 3 views and 2 IDs, the first two views are numbered, the third keeps the ID it had, and
    // 3 != 2 logs the error. The clone is kept either way.
    size_t views = 0;
    for (Kestrum::Component* component : components)
    {
        if (!IsClassOf(component, NetworkView::kClassID))
            continue;
        if (views < viewIDs.size())
            static_cast<NetworkView*>(component)->SetViewID(viewIDs[views]);
        ++views;
    }
    if (views != viewIDs.size())
        NetworkLog(level, NetworkLogKind::kError,
                   "Network.Instantiate received non-matching number of view id's as contained in prefab");
}

// Tells every script of the clone's hierarchy that it was instantiated over the network.
void CallOnNetworkInstantiate(int32_t cloneID, const NetworkMessageInfo& info, int32_t level)
{
    // Looked up by ID because awakening has already run by now and the object may no longer exist.
    auto* clone = static_cast<Kestrum::GameObject*>(InstanceIDToObject(cloneID));
    if (!clone)
        return;
    std::vector<Kestrum::Component*> components;
    CollectDepthFirst(*clone, components);
    // IDs are gathered before the first call, so a script that adds or destroys components can't
    // disturb the iteration.
    std::vector<int32_t> scripts;
    for (Kestrum::Component* component : components)
        if (IsClassOf(component, CorvaneBehaviour::kClassID))
            scripts.push_back(component->GetInstanceID());
    // Script code runs between the calls: each script is found again by its ID.
    for (int32_t scriptID : scripts)
    {
        auto* script = static_cast<CorvaneBehaviour*>(InstanceIDToObject(scriptID));
        if (!script)
            continue;
        ScriptingObjectPtr instance = script->GetInstance();
        if (!instance)
        {
            NetworkLog(level, NetworkLogKind::kError,
                       "Network instantiated object, %s, has a missing script component attached", script->GetName());
            continue;
        }
        CorvaneScriptCache* cache = script->GetScriptCache();
        // Scripts that don't implement the message are passed over silently, unlike a missing
        // script instance, which is logged.
        ScriptingMethodPtr method = cache ? cache->GetMethod(kScriptOnNetworkInstantiate) : ScriptingMethodPtr();
        if (method.IsNull())
            continue;
        // Each script gets its own copy, since the invocation takes a pointer to a mutable struct
        // and info must stay the same for the next script.
        NetworkMessageInfo message = info;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.logContextInstanceID = scriptID;
        invocation.arguments.AddStruct(&message);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
}

// Zero stands for "no timestamp" and becomes null. The result points into call, so it must not be
// used after call is gone.
const uint64_t* TimestampOf(const raknet::RPCParameters& call)
{
    return call.remoteTimestamp != 0 ? &call.remoteTimestamp : nullptr;
}
}

void NetworkManager::RegisterInternalRPCs()
{
    // The handlers capture this, so the manager has to outlive its registrations, and the peer
    // must exist before this runs.
    m_Peer->RegisterRPC(kInstantiateCall,
                        [this](const raknet::RPCParameters& call) { OnRPCNetworkInstantiate(*this, call); });
    m_Peer->RegisterRPC(kReceiveBatchCall,
                        [this](const raknet::RPCParameters& call) { OnRPCReceiveViewIDBatch(*this, call); });
    m_Peer->RegisterRPC(kRequestBatchCall,
                        [this](const raknet::RPCParameters& call) { OnRPCRequestViewIDBatch(*this, call); });
    m_Peer->RegisterRPC(kDestroyCall, [this](const raknet::RPCParameters& call) { OnRPCNetworkDestroy(*this, call); });
}

void OnRPCNetworkInstantiate(NetworkManager& manager, const raknet::RPCParameters& call)
{
    // The group is read on its own first, so that a message for a disabled group is dropped before
    // any object is created; such a message isn't relayed either.
    raknet::BitStream stream = RPCParameterStream(call);
    int32_t group = 0;
    if (!stream.Read(group))
    {
        NetworkLog(manager.GetDebugLevel(), NetworkLogKind::kError,
                   "Dropped a Network.Instantiate from %s without its group", call.sender.ToString().c_str());
        return;
    }
    if (!manager.ReceivesGroupFrom(call.sender, group))
    {
        NetworkLog(manager.GetDebugLevel(), NetworkLogKind::kInfo,
                   "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // InstantiateFromStream reads the group again as its first field, so it needs the stream from
    // the start.
    stream.ResetReadPosition();
    InstantiateFromStream(manager, stream, call.sender, call.remoteTimestamp);
    // The relay needs the whole message, and the read above has moved the position.
    stream.ResetReadPosition();
    manager.RelayRPC(kInstantiateCall, kInstantiateRelayMode, NetworkViewID{}, group, TimestampOf(call), call.sender,
                     stream);
}

// Reads group, four GUID words, component index, position, rotation, view ID count and the IDs, in
// that order. Returns the clone of the game object or component that was named, or null if the
// message is malformed, the prefab or component can't be found, cloning fails, or the clone is
// gone after its scripts ran.
Object* InstantiateFromStream(NetworkManager& manager, raknet::BitStream& stream, const raknet::SystemAddress& sender,
                              uint64_t timestamp)
{
    const int32_t level = manager.GetDebugLevel();
    StatePacker packer(stream, true);
    int32_t group = 0;
    AssetGUID guid;
    uint8_t componentIndex = 0;
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::Identity();
    int32_t count = 0;
    packer.Serialize(group);
    // Each word is read as a signed integer; the cast back to unsigned keeps its bits.
    for (uint32_t& word : guid.data)
    {
        int32_t value = 0;
        packer.Serialize(value);
        word = static_cast<uint32_t>(value);
    }
    packer.Serialize(componentIndex);
    packer.Serialize(position, -1.0f);
    packer.Serialize(rotation, -1.0f);
    packer.Serialize(count);
    // The count comes from the sender: it must fit the bits left before anything is made for it.
    if (!packer.IsOk() || count < 0 || static_cast<size_t>(count) > stream.GetUnreadBits() / kMinimumViewIDBits)
    {
        NetworkLog(level, NetworkLogKind::kError, "Dropped a malformed Network.Instantiate from %s",
                   sender.ToString().c_str());
        return nullptr;
    }
    // The check above bounds this allocation: with 40 unread bits, at most 40 / 16 = 2 IDs are
    // accepted. A count of 0 is valid and leaves the list empty.
    std::vector<NetworkViewID> viewIDs(static_cast<size_t>(count));
    for (NetworkViewID& viewID : viewIDs)
        packer.Serialize(viewID);
    // A second check is needed because 16 bits is only the minimum per ID; longer ones can still
    // exhaust the stream.
    if (!packer.IsOk())
    {
        NetworkLog(level, NetworkLogKind::kError, "Dropped a malformed Network.Instantiate from %s",
                   sender.ToString().c_str());
        return nullptr;
    }

    const auto entry = manager.FindPrefabByGUID(guid);
    if (entry == manager.GetAssetToPrefab().end())
    {
        NetworkLog(
            level, NetworkLogKind::kError,
            "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Kestrum::GameObject* prefab = entry->second.Deref();
    if (!prefab)
    {
        NetworkLog(level, NetworkLogKind::kError,
                   "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    // Index 255 is reserved for the prefab itself, so only components 0 to 254 can be addressed.
    if (componentIndex != kWholePrefab)
    {
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetworkLog(level, NetworkLogKind::kError, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentAtIndex(componentIndex);
    }

    // Carries the set of clones from the cloning step to AwakeClones, so both must use the same
    // table.
    TempRemapTable table(MemoryLabel::TempAlloc);
    Object* clone = InstantiateUnawoken(*source, position, rotation, table);
    if (!clone)
        return nullptr;
    // When a component was cloned, its game object is used, so that views and scripts of the whole
    // hierarchy are covered.
    Kestrum::GameObject* cloneObject = IsClassOf(clone, Kestrum::GameObject::kClassID)
                                           ? static_cast<Kestrum::GameObject*>(clone)
                                           : static_cast<Kestrum::Component*>(clone)->GetGameObjectPtr();
    // Must come before AwakeClones, so that code running on awakening already finds the views
    // numbered.
    if (cloneObject)
        AssignViewIDs(*cloneObject, viewIDs, level);
    // Remembered before script code can run; the lookup at the end then yields null instead of a
    // dangling pointer if the clone was destroyed meanwhile.
    const int32_t cloneID = clone->GetInstanceID();
    AwakeClones(table);
    if (cloneObject)
    {
        // Converts milliseconds to seconds, as a double to keep the fraction: 2500 becomes 2.5.
        const NetworkMessageInfo info{static_cast<double>(timestamp) / 1000.0, manager.GetPlayerIndexForAddress(sender),
                                      NetworkViewID{}};
        CallOnNetworkInstantiate(cloneObject->GetInstanceID(), info, level);
    }
    return InstanceIDToObject(cloneID);
}

void OnRPCNetworkDestroy(NetworkManager& manager, const raknet::RPCParameters& call)
{
    const int32_t level = manager.GetDebugLevel();
    raknet::BitStream stream = RPCParameterStream(call);
    NetworkViewID viewID{};
    if (!viewID.Read(stream))
    {
        NetworkLog(level, NetworkLogKind::kError, "Dropped a Network.Destroy from %s without its view ID",
                   call.sender.ToString().c_str());
        return;
    }
    NetworkLog(level, NetworkLogKind::kDetail, "Network destroying view ID '%s'", viewID.ToString().c_str());
    // Stays 0 if the view isn't found; the server still passes the call on, with that group.
    int32_t group = 0;
    if (NetworkView* view = manager.FindView(viewID))
    {
        // Only the owner removes its object: a client may not delete the objects of another player.
        if (manager.IsServer() && call.sender != view->GetOwnerAddress())
        {
            NetworkLog(level, NetworkLogKind::kError,
                       "Refused a Network.Destroy of view ID '%s' from %s, which does not own the view",
                       viewID.ToString().c_str(), call.sender.ToString().c_str());
            return;
        }
        // Read before the destruction, because the view goes away with its game object.
        group = static_cast<int32_t>(view->GetGroup());
        DestroyObjectHighLevel(view->GetGameObjectPtr());
    }
    else
        NetworkLog(level, NetworkLogKind::kError,
                   "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                   viewID.ToString().c_str());
    // A refused destroy has returned by now and isn't passed on. The rewind puts the view ID back
    // in front of the reader.
    if (manager.IsServer())
    {
        stream.ResetReadPosition();
        manager.SendRPCToAll(kDestroyCall, stream, call.sender, nullptr, group);
    }
}

void OnRPCRequestViewIDBatch(NetworkManager& manager, const raknet::RPCParameters& call)
{
    const int32_t level = manager.GetDebugLevel();
    // On anything but a server the player stays -1, so the request is rejected the same way as one
    // from an unlisted sender.
    const int32_t player = manager.IsServer() ? manager.GetPlayerIndexForAddress(call.sender) : -1;
    if (player == -1)
    {
        NetworkLog(level, NetworkLogKind::kError, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    NetworkViewIDAllocator& allocator = manager.GetViewIDAllocator();
    const int32_t batch = allocator.AssignBatch(player);
    raknet::BitStream answer;
    // Written as 32 unsigned bits, which is what OnRPCReceiveViewIDBatch reads back.
    answer.Write(static_cast<uint32_t>(batch));
    if (manager.GetPeer().RPC(kReceiveBatchCall, &answer, call.sender, nullptr))
        NetworkLog(level, NetworkLogKind::kDetail, "Sent batch %d of size %d to %d\n", batch, allocator.GetBatchSize(),
                   player);
    else
        NetworkLog(level, NetworkLogKind::kError, "Failed to send RPC batch to client!");
}

void OnRPCReceiveViewIDBatch(NetworkManager& manager, const raknet::RPCParameters& call)
{
    raknet::BitStream stream = RPCParameterStream(call);
    uint32_t batch = 0;
    // Only the server hands out batches: from anyone else a batch would let a peer claim IDs.
    NetworkViewIDAllocator& allocator = manager.GetViewIDAllocator();
    // The order matters: AddOwnBatch changes the allocator and so runs last, once the other tests
    // have passed. The INT32_MAX limit keeps the cast from going negative, as 2147483648 would.
    if (!stream.Read(batch) || batch > INT32_MAX || call.sender != manager.GetServerAddress() ||
        !allocator.AddOwnBatch(static_cast<int32_t>(batch)))
    {
        NetworkLog(manager.GetDebugLevel(), NetworkLogKind::kError, "Failed receiving RPC batch index");
        return;
    }
    // Reached only for an accepted batch; after a rejected one the request still counts as
    // outstanding.
    allocator.LowerOutstandingBatchRequests();
}
