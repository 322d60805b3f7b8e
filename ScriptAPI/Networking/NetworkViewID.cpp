#include "ScriptAPI/Networking/NetworkViewID.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
NetworkViewID NetworkViewID::get_unassigned()
{
    NetworkViewID result{};
    KS_INTERNAL_CALL("KestrumEngine.NetworkViewID::INTERNAL_get_unassigned(KestrumEngine.NetworkViewID&)",
                     void(NetworkViewID*))
    (&result);
    return result;
}

bool NetworkViewID::op_Equality(NetworkViewID lhs, NetworkViewID rhs)
{
    return KS_INTERNAL_CALL("KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare(KestrumEngine.NetworkViewID&,"
                            "KestrumEngine.NetworkViewID&)",
                            bool(const NetworkViewID*, const NetworkViewID*))(&lhs, &rhs);
}

using corvane::kFieldPrivate;

CORVANE_DEFINE_VALUE_TYPE(NetworkPlayer, 4, KestrumEngineAssembly, "KestrumEngine", "NetworkPlayer",
                          corvane::kClassPublic, CORVANE_FIELD(index, kFieldPrivate))
CORVANE_DEFINE_VALUE_TYPE(NetworkViewID, 12, KestrumEngineAssembly, "KestrumEngine", "NetworkViewID",
                          corvane::kClassPublic, CORVANE_FIELD(a, kFieldPrivate), CORVANE_FIELD(b, kFieldPrivate),
                          CORVANE_FIELD(c, kFieldPrivate), CORVANE_METHOD(get_unassigned), CORVANE_METHOD(op_Equality),
                          CORVANE_METHOD(op_Inequality))
}
