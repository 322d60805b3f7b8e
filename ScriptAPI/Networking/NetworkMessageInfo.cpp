/*
 * Resolves the network view that a remote call was sent to, from the identifier kept in the
 * message. An unassigned identifier never reaches the search: it is logged as an error and
 * answered with the engine's null view.
 */
#include "ScriptAPI/Networking/NetworkMessageInfo.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Networking/NetworkView.h"

namespace KestrumEngine
{
namespace
{
constexpr char kUnassignedViewMessage[] =
    "The message has no network view: its view ID is unassigned, so the null network view is returned.";
}

NetworkView* NetworkMessageInfo::get_networkView()
{
    // op_Equality asks the engine, so the engine decides what counts as unassigned.
    if (NetworkViewID::op_Equality(viewID, NetworkViewID::get_unassigned()))
    {
        Debug::LogError(corvane::String::New(kUnassignedViewMessage));
        return NullNetworkView();
    }
    return NetworkView::Find(viewID);
}

NetworkView* NetworkMessageInfo::NullNetworkView()
{
    corvane::Object* view =
        KS_INTERNAL_CALL("KestrumEngine.NetworkMessageInfo::NullNetworkView()", corvane::Object * ())();
    return StrictCast<NetworkView>(view);
}

using corvane::kFieldPrivate;

// The size is the sum of the fields: 8 bytes of timestamp, 4 of sender and 12 of viewID make 24.
CORVANE_DEFINE_VALUE_TYPE(NetworkMessageInfo, 24, KestrumEngineAssembly, "KestrumEngine", "NetworkMessageInfo",
                          corvane::kClassPublic, CORVANE_FIELD(timestamp, kFieldPrivate),
                          CORVANE_FIELD(sender, kFieldPrivate), CORVANE_FIELD(viewID, kFieldPrivate),
                          CORVANE_METHOD(get_timestamp), CORVANE_METHOD(get_sender), CORVANE_METHOD(get_networkView),
                          CORVANE_METHOD(NullNetworkView))
}
