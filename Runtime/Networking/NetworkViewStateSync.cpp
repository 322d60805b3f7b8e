// A network view's state synchronisation: which players get its state, the two state messages
// (an update against the last state sent, or the full initial state) and how each kind of observed
// component is written and read.

#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/IAnimationStateNetworkProvider.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

namespace
{
constexpr uint8_t kStateUpdate = 127;
constexpr uint8_t kInitialState = 128;
// In front of the state messages of a client that reaches its server through the proxy.
constexpr uint8_t kProxiedClientMessage = 133;

// The legacy animation component's class, registered by the animation module.
constexpr int32_t kAnimationClassID = 111;

constexpr float kPositionMaxDelta = 0.00001f;
constexpr float kRotationMaxDelta = 0.0001f;
constexpr float kAnimationMaxDelta = 0.01f;
// Animation states up to this many are packed in a buffer on the stack.
constexpr int32_t kStackAnimationStates = 165;

enum class ObservedKind
{
    kMissing,
    kRigidbody,
    kTransform,
    kAnimation,
    kScript,
    kUnsupported,
};

ObservedKind KindOf(Object* observed)
{
    if (observed == nullptr)
        return ObservedKind::kMissing;
    const int32_t classID = observed->GetClassID();
    IPhysics* physics = GetPhysicsModule();
    if (physics && physics->AsRigidbody(*observed))
        return ObservedKind::kRigidbody;
    if (ClassRegistry::IsDerivedFrom(classID, Transform::kClassID))
        return ObservedKind::kTransform;
    if (ClassRegistry::IsDerivedFrom(classID, kAnimationClassID))
        return ObservedKind::kAnimation;
    if (ClassRegistry::IsDerivedFrom(classID, CorvaneBehaviour::kClassID))
        return ObservedKind::kScript;
    return ObservedKind::kUnsupported;
}

int32_t DebugLevel()
{
    const NetworkManager* manager = GetNetworkManagerIfAny();
    return manager ? manager->GetDebugLevel() : NetworkManager::kDefaultDebugLevel;
}

void WriteTime(raknet::BitStream& stream, uint64_t time)
{
    stream.Write(static_cast<uint32_t>(time >> 32));
    stream.Write(static_cast<uint32_t>(time));
}

// A transform's local position, rotation and scale as a state message carries them.
struct LocalPose
{
    explicit LocalPose(const Transform& transform)
        : position(transform.GetLocalPosition()),
          rotation(transform.GetLocalRotation()),
          scale(transform.GetLocalScale())
    {
    }
    void Serialize(StatePacker& packer)
    {
        packer.Serialize(position, kPositionMaxDelta);
        packer.Serialize(rotation, kRotationMaxDelta);
        packer.Serialize(scale, kPositionMaxDelta);
    }

    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

// The animation states of one pass: on the stack while few, else from the temporary allocator.
class AnimationStateBuffer
{
public:
    explicit AnimationStateBuffer(int32_t count) : m_Heap(MemoryLabel::TempAlloc)
    {
        if (count > kStackAnimationStates)
        {
            m_Heap.resize_uninitialized(static_cast<size_t>(count));
            m_States = m_Heap.data();
        }
    }
    NetworkAnimationState* Get() { return m_States; }

private:
    NetworkAnimationState m_Stack[kStackAnimationStates];
    dynamic_array<NetworkAnimationState> m_Heap;
    NetworkAnimationState* m_States = m_Stack;
};
}

void NetworkView::Send(const raknet::SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerIfAny();
    if (!manager)
        return;
    const std::vector<PlayerTableEntry> players = manager->GetPlayerTable();
    std::vector<const PlayerTableEntry*> updates;
    std::vector<const PlayerTableEntry*> initials;
    for (const PlayerTableEntry& player : players)
    {
        const bool addressed = broadcast ? player.address != address : player.address == address;
        const bool selected =
            manager->IsClient() || (manager->SendsGroupTo(player.address, static_cast<int32_t>(m_Group)) && addressed);
        if (!selected || !IsInScope(player.scopeIndex))
            continue;
        if (WasInitialStateSent(player.scopeIndex))
            updates.push_back(&player);
        else
            initials.push_back(&player);
    }

    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    const int32_t level = manager->GetDebugLevel();
    const char* broadcastText = broadcast ? "on" : "off";
    raknet::BitStream stream;
    if (!updates.empty())
    {
        dynamic_array<uint8_t> next(MemoryLabel::Network);
        const bool changed = delta ? Pack(stream, &next, m_LastSentState.data(), m_LastSentState.size(), kStateUpdate)
                                   : Pack(stream, nullptr, nullptr, 0, kStateUpdate);
        if (changed)
        {
            const raknet::PacketReliability reliability =
                delta ? raknet::kReliableOrdered : raknet::kUnreliableSequenced;
            for (const PlayerTableEntry* player : updates)
                SendStateTo(stream, player->relayed, player->address, reliability, false);
            NetworkLog(level, NetworkLogKind::kDetail, "Sending generic state update, broadcast %s, view ID '%s'\n",
                       broadcastText, m_ViewID.ToString().c_str());
            if (delta)
                m_LastSentState = std::move(next);
        }
    }
    if (!initials.empty())
    {
        dynamic_array<uint8_t> next(MemoryLabel::Network);
        // A player counts as having the initial state only once one could be packed: a view that
        // cannot pack now must still start with it when it can.
        if (!Pack(stream, delta ? &next : nullptr, nullptr, 0, kInitialState))
            return;
        for (const PlayerTableEntry* player : initials)
        {
            SetInitialStateSent(player->scopeIndex, true);
            SendStateTo(stream, player->relayed, player->address, raknet::kReliableOrdered, true);
        }
        NetworkLog(level, NetworkLogKind::kDetail, "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                   broadcastText, m_ViewID.ToString().c_str());
        if (delta)
            m_LastSentState = std::move(next);
    }
}

void NetworkView::SendToAllButOwner()
{
    Send(m_OwnerAddress, true);
}

bool NetworkView::SendStateTo(const raknet::BitStream& stream, bool relayed, const raknet::SystemAddress& address,
                              raknet::PacketReliability reliability, bool initial)
{
    NetworkManager& manager = GetNetworkManager();
    const int32_t level = manager.GetDebugLevel();
    if (!relayed)
    {
        if (manager.GetPeer().Send(stream, address, reliability))
            return true;
        NetworkLog(level, NetworkLogKind::kError,
                   initial ? "Failed to send initial update" : "Failed to send state update");
        return false;
    }
    // The proxy forwards what follows the target's address to that player.
    raknet::BitStream relay;
    relay.Write(static_cast<uint8_t>(raknet::kProxiedRemoteProcedureCall));
    relay.Write(~address.binaryAddress);
    relay.Write(static_cast<int16_t>(address.port));
    relay.WriteBytes(stream.GetData().data(), (stream.GetWrittenBits() + 7) / 8);
    NetworkLog(level, NetworkLogKind::kDetail,
               initial ? "Sending initial state relay message through proxy, destination is %s"
                       : "Sending state update relay message through proxy, destination is %s",
               address.ToString().c_str());
    if (manager.GetPeer().Send(relay, manager.GetProxyAddress(), reliability))
        return true;
    NetworkLog(level, NetworkLogKind::kError,
               initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
    return false;
}

bool NetworkView::Pack(raknet::BitStream& stream, dynamic_array<uint8_t>* nextState, const uint8_t* previousState,
                       size_t previousLength, uint8_t messageID)
{
    Kestrum::Component* observed = m_Observed.Deref();
    const ObservedKind kind = KindOf(observed);
    if (kind == ObservedKind::kMissing)
        return false;
    if (kind == ObservedKind::kUnsupported)
    {
        NetworkLog(DebugLevel(), NetworkLogKind::kError,
                   "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                   observed->GetName());
        return false;
    }

    stream = raknet::BitStream();
    const NetworkManager* manager = GetNetworkManagerIfAny();
    if (manager && manager->IsClient() && manager->GetUseProxy())
        stream.Write(kProxiedClientMessage);
    stream.Write(static_cast<uint8_t>(raknet::kTimestamp));
    WriteTime(stream, manager ? manager->GetTime() : 0);
    stream.Write(messageID);
    m_ViewID.Write(stream);

    StatePacker packer =
        nextState ? StatePacker(stream, nextState, previousState, previousLength, false) : StatePacker(stream, false);
    switch (kind)
    {
    case ObservedKind::kRigidbody: SerializeRigidbody(packer, *GetPhysicsModule()->AsRigidbody(*observed)); break;
    case ObservedKind::kTransform: PackTransform(packer, static_cast<Transform&>(*observed)); break;
    case ObservedKind::kAnimation: SerializeAnimation(packer, *observed); break;
    default:
    {
        const NetworkMessageInfo info{-1.0, -1, m_ViewID};
        SerializeScript(packer, static_cast<CorvaneBehaviour&>(*observed), info);
    }
    }
    return messageID == kInitialState || packer.HasChanged();
}

void NetworkView::Unpack(raknet::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID)
{
    const int32_t level = DebugLevel();
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == kInitialState)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (delta && !m_InitialStateReceived)
    {
        NetworkLog(level, NetworkLogKind::kError,
                   "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                   m_ViewID.ToString().c_str());
        return;
    }

    Kestrum::Component* observed = m_Observed.Deref();
    const ObservedKind kind = KindOf(observed);
    if (kind == ObservedKind::kMissing)
    {
        LogString("Receiving state for an object whose network view exists but the observed object no longer exists",
                  GetInstanceID());
        return;
    }
    if (kind == ObservedKind::kUnsupported)
    {
        ErrorString("Network View synchronization error. Received packet but the observed class is not supported as "
                    "a synchronization type",
                    GetInstanceID());
        return;
    }

    dynamic_array<uint8_t> next(MemoryLabel::Network);
    StatePacker packer = delta
                             ? StatePacker(stream, &next, m_LastReceivedState.data(), m_LastReceivedState.size(), true)
                             : StatePacker(stream, true);
    switch (kind)
    {
    case ObservedKind::kRigidbody: SerializeRigidbody(packer, *GetPhysicsModule()->AsRigidbody(*observed)); break;
    case ObservedKind::kTransform: UnpackTransform(packer, static_cast<Transform&>(*observed)); break;
    case ObservedKind::kAnimation: SerializeAnimation(packer, *observed); break;
    default: SerializeScript(packer, static_cast<CorvaneBehaviour&>(*observed), info);
    }
    NetworkLog(level, NetworkLogKind::kDetail, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    if (delta)
        m_LastReceivedState = std::move(next);
}

void NetworkView::PackTransform(StatePacker& packer, Transform& transform)
{
    LocalPose pose(transform);
    pose.Serialize(packer);
}

void NetworkView::UnpackTransform(StatePacker& packer, Transform& transform)
{
    LocalPose pose(transform);
    pose.Serialize(packer);
    // A message cut short would place the object with made-up values.
    if (packer.IsOk())
        transform.SetLocalTRS(pose.position, pose.rotation, pose.scale);
}

void NetworkView::SerializeRigidbody(StatePacker& packer, Rigidbody& body)
{
    IPhysics* physics = GetPhysicsModule();
    if (!physics)
        return;
    RigidbodyState state{};
    if (packer.IsWriting())
        physics->GetRigidbodyState(body, state);
    packer.Serialize(state.position, kPositionMaxDelta);
    packer.Serialize(state.rotation, kRotationMaxDelta);
    packer.Serialize(state.velocity, kPositionMaxDelta);
    packer.Serialize(state.angularVelocity, kPositionMaxDelta);
    if (packer.IsReading() && packer.IsOk())
        physics->SetRigidbodyState(body, state);
}

void NetworkView::SerializeAnimation(StatePacker& packer, Object& animation)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (!provider)
        return;
    const int32_t count = provider->GetNetworkStateCount(animation);
    if (count <= 0)
        return;
    AnimationStateBuffer buffer(count);
    NetworkAnimationState* states = buffer.Get();
    if (packer.IsWriting())
        provider->RetrieveNetworkStates(animation, states, count);
    for (int32_t i = 0; i < count; ++i)
    {
        bool enabled = packer.IsWriting() && states[i].enabled != 0;
        if (packer.IsReading())
            states[i] = NetworkAnimationState{0, 0.0f, 0.0f};
        packer.Serialize(enabled);
        packer.Serialize(states[i].weight, kAnimationMaxDelta);
        packer.Serialize(states[i].time, kAnimationMaxDelta);
        states[i].enabled = enabled ? 1 : 0;
    }
    if (packer.IsReading() && packer.IsOk())
        provider->AssignNetworkStates(animation, states, count);
}

void NetworkView::SerializeScript(StatePacker& packer, CorvaneBehaviour& script, const NetworkMessageInfo& info)
{
    const Kestrum::GameObject* gameObject = script.GetGameObjectPtr();
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    ScriptingObjectPtr instance = script.GetInstance();
    CorvaneScriptCache* cache = script.GetScriptCache();
    if (!gameObject || !gameObject->IsActive() || !instance || !cache || !core || !core->bitStream)
        return;
    ScriptingMethodPtr method = cache->GetMethod(kScriptOnSerializeNetworkView);
    if (method.IsNull())
        return;
    ScriptingObjectPtr stream = ScriptingObjectNew(core->bitStream);
    if (!stream)
        return;
    SetNativeRecord(stream, &packer);
    NetworkMessageInfo message = info;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.logContextInstanceID = script.GetInstanceID();
    invocation.arguments.AddObject(stream);
    if (ScriptingMethodGetParameterCount(method) > 1)
        invocation.arguments.AddStruct(&message);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // The script may keep the stream; it must not reach the packer once this pass is over.
    SetNativeRecord(stream, nullptr);
}
