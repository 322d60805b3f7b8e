// Remote procedure calls on network views: the transport hands every call of a registered name to
// ReceiveRPC, which relays or buffers it on a server and runs the method on the view's scripts,
// its arguments decoded by the method's declared parameter types.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/RPCArguments.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <algorithm>

namespace
{
constexpr int kModeBits = 3;

void CopyRemainingBits(raknet::BitStream& from, raknet::BitStream& to)
{
    while (from.GetUnreadBits() > 0)
    {
        const int bits = static_cast<int>(std::min<size_t>(32, from.GetUnreadBits()));
        uint32_t value = 0;
        from.ReadBits(value, bits);
        to.WriteBits(value, bits);
    }
}

bool IsScript(const Object& object)
{
    return ClassRegistry::IsDerivedFrom(object.GetClassID(), CorvaneBehaviour::kClassID);
}
}

void NetworkView::RegisterRPCName(const std::string& name)
{
    NetworkManager* manager = GetNetworkManagerIfAny();
    if (!manager)
        return;
    manager->GetPeer().RegisterRPC(name, [name](const raknet::RPCParameters& call) { ReceiveRPC(name, call); });
}

void NetworkView::RegisterScriptRPCNames()
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (!core || !core->rpc || !gameObject)
        return;
    std::vector<ScriptingMethodPtr> methods;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Kestrum::Component* component = gameObject->GetComponentAtIndex(i);
        if (!component || !IsScript(*component))
            continue;
        for (ScriptingClassPtr klass = static_cast<CorvaneBehaviour*>(component)->GetScriptClass(); klass;
             klass = ScriptingClassGetParent(klass))
        {
            methods.clear();
            ScriptingClassGetMethods(klass, methods);
            for (ScriptingMethodPtr method : methods)
                if (ScriptingMethodHasAttribute(method, core->rpc))
                    RegisterRPCName(ScriptingMethodGetName(method));
        }
    }
}

void NetworkView::ReceiveRPC(const std::string& name, const raknet::RPCParameters& call)
{
    NetworkManager* manager = GetNetworkManagerIfAny();
    if (!manager)
        return;
    const int32_t level = manager->GetDebugLevel();
    const std::string sender = call.sender.ToString();
    raknet::BitStream parameters = RPCParameterStream(call);
    NetworkViewID viewID{};
    uint32_t mode = 0;
    if (!viewID.Read(parameters) || !parameters.ReadBits(mode, kModeBits))
    {
        NetworkLog(level, NetworkLogKind::kError, "Dropped RPC '%s' from %s: its view ID or mode is cut short",
                   name.c_str(), sender.c_str());
        return;
    }
    const int32_t target = static_cast<int32_t>(mode) & NetworkManager::kRPCTargetMask;
    NetworkLog(level, NetworkLogKind::kDetail, "Received RPC '%s'- mode %d - sender %s", name.c_str(), target,
               sender.c_str());

    if (target == NetworkManager::kRPCOnePlayer && parameters.GetUnreadBits() > 0)
    {
        bool relay = false;
        parameters.Read(relay);
        if (relay)
        {
            int32_t targetPlayer = 0;
            if (!parameters.Read(targetPlayer))
            {
                NetworkLog(level, NetworkLogKind::kError, "Dropped RPC '%s' from %s: its target player is cut short",
                           name.c_str(), sender.c_str());
                return;
            }
            NetworkLog(level, NetworkLogKind::kDetail, "Relaying RPC '%s' to player %d", name.c_str(), targetPlayer);
            raknet::BitStream forwarded;
            viewID.Write(forwarded);
            forwarded.WriteBits(mode, kModeBits);
            forwarded.Write(false);
            CopyRemainingBits(parameters, forwarded);
            manager->SendRPCToPlayer(name, forwarded, targetPlayer);
            return;
        }
    }
    const size_t argumentsStart = parameters.GetReadPosition();

    NetworkView* view = manager->FindView(viewID);
    if (!view)
    {
        NetworkLog(level, NetworkLogKind::kError,
                   "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name.c_str(),
                   viewID.ToString().c_str());
        return;
    }
    const int32_t group = static_cast<int32_t>(view->GetGroup());
    if (!manager->ReceivesGroupFrom(call.sender, group))
    {
        NetworkLog(level, NetworkLogKind::kInfo, "RPC %s is ignored since the group of the network view is disabled.",
                   name.c_str());
        return;
    }
    const uint64_t* timestamp = call.remoteTimestamp != 0 ? &call.remoteTimestamp : nullptr;
    manager->RelayRPC(name, static_cast<int32_t>(mode), viewID, group, timestamp, call.sender, parameters);
    const NetworkMessageInfo info{static_cast<double>(call.remoteTimestamp) / 1000.0,
                                  manager->GetPlayerIndexForAddress(call.sender), viewID};
    if (Kestrum::GameObject* gameObject = view->GetGameObjectPtr())
        InvokeRPC(*gameObject, name, parameters, argumentsStart, info, view->GetInstanceID());
}

void NetworkView::InvokeRPC(Kestrum::GameObject& gameObject, const std::string& name, raknet::BitStream& parameters,
                            size_t argumentsStart, const NetworkMessageInfo& info, int32_t viewInstanceID)
{
    // Each invocation runs script code, which may change or destroy the game object: it is found
    // again by ID before every step.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    const std::string gameObjectName = gameObject.GetName();
    bool found = false;
    for (int32_t index = 0;; ++index)
    {
        auto* current = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(gameObjectID));
        if (!current || index >= current->GetComponentCount())
            break;
        Kestrum::Component* component = current->GetComponentAtIndex(index);
        if (!component || !IsScript(*component))
            continue;
        ScriptingMethodPtr method;
        const RPCMethodLookup lookup = FindRPCMethod(*component, name, method);
        if (lookup == RPCMethodLookup::kFailed)
            return;
        if (lookup == RPCMethodLookup::kAbsent)
            continue;
        found = true;
        parameters.SetReadPosition(argumentsStart);
        if (InvokeRPCMethod(static_cast<CorvaneBehaviour&>(*component), method, parameters, info, viewInstanceID))
            return;
    }
    if (!found)
        ErrorStringF(viewInstanceID,
                     "RPC call failed because the function '%s' does not exist in any script attached to'%s'",
                     name.c_str(), gameObjectName.c_str());
}

NetworkView::RPCMethodLookup NetworkView::FindRPCMethod(Kestrum::Component& component, const std::string& name,
                                                        ScriptingMethodPtr& method)
{
    if (!IsScript(component))
    {
        ErrorString("RPC call failed because the observed object is not a script.", component.GetInstanceID());
        return RPCMethodLookup::kFailed;
    }
    auto& script = static_cast<CorvaneBehaviour&>(component);
    ScriptingClassPtr klass = script.GetScriptClass();
    method = klass ? ScriptingFindMethod(klass, name.c_str(), -1, kFindMethodNoStatic) : ScriptingMethodPtr();
    if (!method.IsNull())
    {
        const CoreScriptingClasses* core = GetCoreScriptingClasses();
        if (core && core->rpc && ScriptingMethodHasAttribute(method, core->rpc))
            return RPCMethodLookup::kFound;
        ErrorStringF(component.GetInstanceID(),
                     "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to "
                     "add the RPC attribute in front of the function declaration",
                     name.c_str(), ScriptingClassGetName(klass));
        return RPCMethodLookup::kFailed;
    }
    if (script.GetInstance())
        return RPCMethodLookup::kAbsent;
    ErrorStringF(component.GetInstanceID(),
                 "RPC call failed because the script couldn't be loaded. The function was '%s'.", name.c_str());
    return RPCMethodLookup::kFailed;
}

bool NetworkView::InvokeRPCMethod(CorvaneBehaviour& script, ScriptingMethodPtr method, raknet::BitStream& parameters,
                                  const NetworkMessageInfo& info, int32_t viewInstanceID)
{
    StatePacker packer(parameters, true);
    RPCArgumentStorage storage;
    NetworkMessageInfo message = info;
    ScriptingInvocation invocation(method);
    invocation.object = script.GetInstance();
    invocation.logContextInstanceID = script.GetInstanceID();
    const int count = ScriptingMethodGetParameterCount(method);
    bool matched = invocation.object != nullptr;
    for (int i = 0; i < count && matched; ++i)
        matched = AddRPCArgument(packer, parameters, ScriptingMethodGetParameterType(method, i), storage, message,
                                 invocation.arguments);
    if (!matched || !packer.IsOk())
    {
        ErrorStringF(viewInstanceID,
                     "Failed to invoke arriving RPC method because the parameters didn't match the function "
                     "declaration. '%s' of '%s'.",
                     ScriptingMethodGetName(method), ScriptingClassGetName(ScriptingMethodGetClass(method)));
        return false;
    }
    const int32_t scriptID = script.GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception)
        return false;
    if (result)
        if (CorvaneBehaviour* living = CorvaneBehaviour::FindLivingWithInstance(scriptID))
            StartCoroutine(*living, result, method);
    return true;
}
