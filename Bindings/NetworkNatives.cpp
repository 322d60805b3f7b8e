/*
 * Answers script questions about network players, view IDs and views, mostly by asking the network
 * manager at the time of the call. Nothing is cached here, so each answer reflects the manager's
 * current state. Text results are turned into new script strings, and a found view is returned as
 * its script wrapper. A macro builds the table entries, and GetNetworkNatives hands out the
 * finished table.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <string>

// The script API's NetworkPlayer, NetworkViewID, NetworkView lookup and NetworkMessageInfo over the
// network manager. Players cross as their index, view IDs by pointer.
namespace
{
ScriptingStringPtr NetworkPlayer_Internal_GetIPAddress(int32_t player)
{
    return ScriptingStringNew(GetNetworkManager().GetIPAddress(player));
}

int32_t NetworkPlayer_Internal_GetPort(int32_t player)
{
    return GetNetworkManager().GetPort(player);
}

ScriptingStringPtr NetworkPlayer_Internal_GetExternalIP()
{
    return ScriptingStringNew(GetNetworkManager().GetExternalIP());
}

int32_t NetworkPlayer_Internal_GetExternalPort()
{
    return GetNetworkManager().GetExternalPort();
}

// The address comes from a free function rather than the network manager, unlike the local port.
ScriptingStringPtr NetworkPlayer_Internal_GetLocalIP()
{
    return ScriptingStringNew(GetLocalIP());
}

int32_t NetworkPlayer_Internal_GetLocalPort()
{
    return GetNetworkManager().GetLocalPort();
}

int32_t NetworkPlayer_Internal_GetPlayerIndex()
{
    return GetNetworkManager().GetPlayerIndex();
}

ScriptingStringPtr NetworkPlayer_Internal_GetGUID(int32_t player)
{
    return ScriptingStringNew(GetNetworkManager().GetGUID(player));
}

ScriptingStringPtr NetworkPlayer_Internal_GetLocalGUID()
{
    return ScriptingStringNew(GetNetworkManager().GetLocalGUID());
}

// The unassigned ID is simply a value-initialised NetworkViewID, so its meaning follows that
// type's defaults.
void NetworkViewID_INTERNAL_get_unassigned(NetworkViewID* result)
{
    *result = NetworkViewID{};
}

bool NetworkViewID_INTERNAL_CALL_Internal_IsMine(const NetworkViewID* viewID)
{
    return GetNetworkManager().WasViewIdAllocatedByMe(*viewID);
}

// Delivers the owner's player index twice, through the pointer and as the return value; both must
// stay the same.
int32_t NetworkViewID_INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* viewID, int32_t* player)
{
    *player = GetNetworkManager().GetOwnerOfViewID(*viewID);
    return *player;
}

ScriptingStringPtr NetworkViewID_INTERNAL_CALL_Internal_GetString(const NetworkViewID* viewID)
{
    // The extra character leaves room for the terminating zero after an ID of the maximum length.
    char text[NetworkViewID::kMaxStringLength + 1];
    viewID->ToString(text);
    return ScriptingStringNew(text);
}

// Compares the IDs by value with their own equality operator, so two separate copies of one ID are
// equal.
bool NetworkViewID_INTERNAL_CALL_Internal_Compare(const NetworkViewID* a, const NetworkViewID* b)
{
    return *a == *b;
}

ScriptingObjectPtr NetworkView_INTERNAL_CALL_Find(const NetworkViewID* viewID)
{
    return GetScriptingWrapper(GetNetworkManager().FindView(*viewID));
}

// Gives scripts a null view reference without consulting the network manager.
ScriptingObjectPtr NetworkMessageInfo_NullNetworkView()
{
    return nullptr;
}

// Builds the script name and the function name from the same two words: NetworkPlayer and
// Internal_GetPort give "KestrumEngine.NetworkPlayer::Internal_GetPort" and
// NetworkPlayer_Internal_GetPort. Renaming a function here therefore also changes the name that
// scripts must use.
#define KS_NETWORK_NATIVE(className, name)                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #className "::" #name, reinterpret_cast<const void*>(&className##_##name)                     \
    }

// A misspelt entry fails to compile because its function does not exist, but a wrong parameter
// list goes unnoticed behind the pointer cast.
const InternalCallEntry kNetworkNatives[] = {
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetIPAddress),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetPort),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetExternalIP),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetExternalPort),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetLocalIP),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetLocalPort),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetPlayerIndex),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetGUID),
    KS_NETWORK_NATIVE(NetworkPlayer, Internal_GetLocalGUID),
    KS_NETWORK_NATIVE(NetworkViewID, INTERNAL_get_unassigned),
    KS_NETWORK_NATIVE(NetworkViewID, INTERNAL_CALL_Internal_IsMine),
    KS_NETWORK_NATIVE(NetworkViewID, INTERNAL_CALL_Internal_GetOwner),
    KS_NETWORK_NATIVE(NetworkViewID, INTERNAL_CALL_Internal_GetString),
    KS_NETWORK_NATIVE(NetworkViewID, INTERNAL_CALL_Internal_Compare),
    KS_NETWORK_NATIVE(NetworkView, INTERNAL_CALL_Find),
    KS_NETWORK_NATIVE(NetworkMessageInfo, NullNetworkView),
};
#undef KS_NETWORK_NATIVE
}

// The one function here visible to other source files; the natives are reached through the
// addresses in the table.
InternalCallFamily GetNetworkNatives()
{
    return MakeInternalCallFamily(kNetworkNatives);
}
