#pragma once

#include "Platform/RakNet/NetworkTypes.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CorvaneBehaviour;
class Rigidbody;
class StatePacker;
class Transform;
namespace raknet
{
class BitStream;
struct RPCParameters;
}

// Ties a game object to the multiplayer game: its network identity, the component whose state it
// synchronises, the peer that owns it, and per-player bookkeeping by scope index (who is in scope,
// who has been sent the initial state). The network manager finds views by ID and keeps them in
// its lists while they are loaded and enabled.
class NetworkView : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 148;
    static constexpr char kClassName[] = "NetworkView";

    enum StateSynchronization : int32_t
    {
        kSynchronizationOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    int32_t GetDynamicClassID() const override;
    // An observed reference that does not resolve becomes the game object's transform.
    void Reset() override;
    // Joins the manager's loaded views; a scene ID loaded from a file takes the manager's level
    // prefix.
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDelete() override;
    DECLARE_OBJECT_TRANSFER()

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Takes the new ID, makes its owner this view's owner, and sizes the scope set to the
    // manager's scope indices with every new index in scope.
    void SetViewID(const NetworkViewID& viewID);
    const raknet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    uint32_t GetGroup() const { return m_Group; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    PPtr<Kestrum::Component> GetObserved() const { return m_Observed; }
    // What the script API sets: the observed component, the group (0 to 31) and the mode, which
    // moves an enabled view to the manager's list for it.
    void SetObserved(PPtr<Kestrum::Component> observed) { m_Observed = observed; }
    void SetGroup(uint32_t group) { m_Group = group & 31u; }
    void SetStateSynchronization(int32_t mode);

    // Forgets who has been sent the initial state and the owner's address word.
    void ResetInitialState();
    void SetScope(int32_t scopeIndex, bool inScope);
    // An index the set does not reach yet is put in scope first.
    bool IsInScope(int32_t scopeIndex);
    void SetInitialStateSent(int32_t scopeIndex, bool sent);
    bool WasInitialStateSent(int32_t scopeIndex) const;

    // State synchronisation. Sends the observed component's state to the players in scope: with
    // broadcast to every player but the address, else to the address only. A player that has not
    // had the initial state gets it; the others get an update, and none when nothing changed.
    void Send(const raknet::SystemAddress& address, bool broadcast);
    // The server's send: every player but the view's owner.
    void SendToAllButOwner();
    // Builds a state message (ID 127 update or 128 initial state) into the stream, in delta mode
    // when nextState is given. Whether the packed state changed; false when the observed object
    // is missing or of a kind that cannot be synchronised.
    bool Pack(raknet::BitStream& stream, dynamic_array<uint8_t>* nextState, const uint8_t* previousState,
              size_t previousLength, uint8_t messageID);
    // Applies an arriving state message whose header has been read up to the view ID.
    void Unpack(raknet::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID);
    bool WasInitialStateReceived() const { return m_InitialStateReceived; }
    const dynamic_array<uint8_t>& GetLastSentState() const { return m_LastSentState; }

    // Remote procedure calls. Makes the transport hand calls of the name to ReceiveRPC.
    static void RegisterRPCName(const std::string& name);
    // The transport's handler of a call on a view: relays or buffers it on a server and invokes
    // the method on the view's scripts.
    static void ReceiveRPC(const std::string& name, const raknet::RPCParameters& call);
    // Runs the call on the first script of the game object whose method takes it; the parameter
    // stream is read from argumentsStart. The view is named by instance ID, since a script may
    // destroy it.
    static void InvokeRPC(Kestrum::GameObject& gameObject, const std::string& name, raknet::BitStream& parameters,
                          size_t argumentsStart, const NetworkMessageInfo& info, int32_t viewInstanceID);
    enum class RPCMethodLookup
    {
        kFound,
        // This script has no such method: try the next one.
        kAbsent,
        // Logged; no other script is tried.
        kFailed,
    };
    static RPCMethodLookup FindRPCMethod(Kestrum::Component& component, const std::string& name,
                                         ScriptingMethodPtr& method);
    // Decodes the arguments by the method's parameter types and calls it; whether it ran without error.
    static bool InvokeRPCMethod(CorvaneBehaviour& script, ScriptingMethodPtr method, raknet::BitStream& parameters,
                                const NetworkMessageInfo& info, int32_t viewInstanceID);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void PackTransform(StatePacker& packer, Transform& transform);
    void UnpackTransform(StatePacker& packer, Transform& transform);
    void SerializeRigidbody(StatePacker& packer, Rigidbody& body);
    void SerializeAnimation(StatePacker& packer, Object& animation);
    void SerializeScript(StatePacker& packer, CorvaneBehaviour& script, const NetworkMessageInfo& info);
    // Sends to one player, through the proxy when the player is relayed; false when refused.
    bool SendStateTo(const raknet::BitStream& stream, bool relayed, const raknet::SystemAddress& address,
                     raknet::PacketReliability reliability, bool initial);
    // Registers the RPC method names of the game object's scripts.
    void RegisterScriptRPCNames();

    NetworkViewID m_ViewID{};
    PPtr<Kestrum::Component> m_Observed;
    raknet::SystemAddress m_OwnerAddress{0, 0, 0};
    uint32_t m_Group = 0;
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    dynamic_array<uint8_t> m_LastSentState;
    dynamic_array<uint8_t> m_LastReceivedState;
    bool m_InitialStateReceived = false;
};
