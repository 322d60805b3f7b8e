/*
 * Finds a network view by its identifier through one internal call.
 */
#include "ScriptAPI/Networking/NetworkView.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
NetworkView* NetworkView::Find(NetworkViewID viewID)
{
    // The engine reads the identifier by address; viewID is this call's own copy, so the pointer
    // is valid only until the call returns.
    corvane::Object* view =
        KS_INTERNAL_CALL("KestrumEngine.NetworkView::INTERNAL_CALL_Find(KestrumEngine.NetworkViewID&)",
                         corvane::Object * (const NetworkViewID*))(&viewID);
    return StrictCast<NetworkView>(view);
}

CORVANE_DEFINE_CLASS(NetworkView, KestrumEngineAssembly, "KestrumEngine", "NetworkView",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(Find))
}
