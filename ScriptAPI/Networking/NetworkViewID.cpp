/*
 * Gives script code two small value types, a player index and a view identifier, whose details
 * live in the engine. The values carry no address or owner themselves: the getters pass the index,
 * or the identifier's address, to internal calls at the time of asking. The address, port and id
 * getters first check whether the player is the local one, because the engine answers for that one
 * through separate calls. Both Equals methods go through Unboxed, which filters out null and
 * foreign objects.
 */
#include "ScriptAPI/Networking/NetworkViewID.h"

#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace KestrumEngine
{
namespace
{
#define KS_PLAYER_CALL(name, ...) KS_INTERNAL_CALL("KestrumEngine.NetworkPlayer::" name, __VA_ARGS__)
#define KS_VIEW_ID_CALL(name, ...) KS_INTERNAL_CALL("KestrumEngine.NetworkViewID::" name, __VA_ARGS__)

// Gives null both for a null object and for one of another class, so a caller needs just one
// check. The class must be the very same one.
template<class T>
const T* Unboxed(corvane::Object* other)
{
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<T>())
        return nullptr;
    return static_cast<const T*>(corvane::Unbox(other));
}

// The local index is asked for on each call and not cached, so the answer follows the engine's
// present state.
bool IsLocal(const NetworkPlayer& player)
{
    return player.index == KS_PLAYER_CALL("Internal_GetPlayerIndex()", int32_t())();
}
}

// Neither argument is used. The result has index 0, not -1, so comparing it with get_unassigned
// gives false.
NetworkPlayer NetworkPlayer::Make(corvane::String*, int32_t)
{
    Debug::LogError(corvane::String::New(kAddressConstructorMessage));
    return NetworkPlayer{0};
}

corvane::String* NetworkPlayer::get_address()
{
    // The local calls take no index; the peer calls look the player up by it.
    if (IsLocal(*this))
        return KS_PLAYER_CALL("Internal_GetLocalIP()", corvane::String * ())();
    return KS_PLAYER_CALL("Internal_GetIPAddress(System.Int32)", corvane::String * (int32_t))(index);
}

int32_t NetworkPlayer::get_port()
{
    if (IsLocal(*this))
        return KS_PLAYER_CALL("Internal_GetLocalPort()", int32_t())();
    return KS_PLAYER_CALL("Internal_GetPort(System.Int32)", int32_t(int32_t))(index);
}

corvane::String* NetworkPlayer::get_uniqueId()
{
    if (IsLocal(*this))
        return KS_PLAYER_CALL("Internal_GetLocalGUID()", corvane::String * ())();
    return KS_PLAYER_CALL("Internal_GetGUID(System.Int32)", corvane::String * (int32_t))(index);
}

// No index is passed, so the answer does not depend on which player value it is called on. The
// same holds for get_publicPort.
corvane::String* NetworkPlayer::get_publicAddress()
{
    return KS_PLAYER_CALL("Internal_GetExternalIP()", corvane::String * ())();
}

int32_t NetworkPlayer::get_publicPort()
{
    return KS_PLAYER_CALL("Internal_GetExternalPort()", int32_t())();
}

bool NetworkPlayer::Equals(corvane::Object* other) const
{
    const NetworkPlayer* player = Unboxed<NetworkPlayer>(other);
    // The null test must come first, as Unboxed gives null for a mismatch.
    return player != nullptr && player->index == index;
}

// Plain decimal text: the unassigned player reads "-1".
corvane::String* NetworkPlayer::ToString() const
{
    return corvane::String::New(std::to_string(index).c_str());
}

NetworkViewID NetworkViewID::get_unassigned()
{
    // Zeroed first, then filled by the engine through the pointer.
    NetworkViewID result{};
    KS_VIEW_ID_CALL("INTERNAL_get_unassigned(KestrumEngine.NetworkViewID&)", void(NetworkViewID*))(&result);
    return result;
}

bool NetworkViewID::get_ownedLocally()
{
    return KS_VIEW_ID_CALL("INTERNAL_CALL_Internal_IsMine(KestrumEngine.NetworkViewID&)",
                           bool(const NetworkViewID*))(this);
}

NetworkPlayer NetworkViewID::get_owner()
{
    NetworkPlayer owner{};
    // A NetworkPlayer is a single int32, so the address of its index serves as the address the
    // engine writes the player to.
    KS_VIEW_ID_CALL("INTERNAL_CALL_Internal_GetOwner(KestrumEngine.NetworkViewID&,KestrumEngine.NetworkPlayer&)",
                    int32_t(const NetworkViewID*, int32_t*))
    (this, &owner.index);
    return owner;
}

bool NetworkViewID::op_Equality(NetworkViewID lhs, NetworkViewID rhs)
{
    return KS_VIEW_ID_CALL("INTERNAL_CALL_Internal_Compare(KestrumEngine.NetworkViewID&,KestrumEngine.NetworkViewID&)",
                           bool(const NetworkViewID*, const NetworkViewID*))(&lhs, &rhs);
}

bool NetworkViewID::Equals(corvane::Object* other) const
{
    const NetworkViewID* viewID = Unboxed<NetworkViewID>(other);
    // Uses the same comparison as op_Equality, so boxed and plain identifiers agree on what is
    // equal.
    return viewID != nullptr && op_Equality(*this, *viewID);
}

corvane::String* NetworkViewID::ToString() const
{
    return KS_VIEW_ID_CALL("INTERNAL_CALL_Internal_GetString(KestrumEngine.NetworkViewID&)",
                           corvane::String * (const NetworkViewID*))(this);
}

using corvane::kFieldPrivate;

// The sizes must match the structs: one int32 makes 4 bytes here, three make 12 for NetworkViewID
// below.
CORVANE_DEFINE_VALUE_TYPE(NetworkPlayer, 4, KestrumEngineAssembly, "KestrumEngine", "NetworkPlayer",
                          corvane::kClassPublic, CORVANE_FIELD(index, kFieldPrivate), CORVANE_METHOD(get_unassigned),
                          CORVANE_METHOD(get_address), CORVANE_METHOD(get_port), CORVANE_METHOD(get_uniqueId),
                          CORVANE_METHOD(get_publicAddress), CORVANE_METHOD(get_publicPort),
                          CORVANE_METHOD(op_Equality), CORVANE_METHOD(op_Inequality), CORVANE_METHOD(Equals),
                          CORVANE_METHOD(GetHashCode), CORVANE_METHOD(ToString))
CORVANE_DEFINE_VALUE_TYPE(NetworkViewID, 12, KestrumEngineAssembly, "KestrumEngine", "NetworkViewID",
                          corvane::kClassPublic, CORVANE_FIELD(a, kFieldPrivate), CORVANE_FIELD(b, kFieldPrivate),
                          CORVANE_FIELD(c, kFieldPrivate), CORVANE_METHOD(get_unassigned),
                          CORVANE_METHOD(get_ownedLocally), CORVANE_METHOD(get_owner), CORVANE_METHOD(op_Equality),
                          CORVANE_METHOD(op_Inequality), CORVANE_METHOD(Equals), CORVANE_METHOD(GetHashCode),
                          CORVANE_METHOD(ToString))
}
