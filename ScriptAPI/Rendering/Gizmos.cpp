/*
 * Sends the gizmo colour and lines to the engine by reference, on behalf of the by-value wrappers
 * in the header. The colour is not kept in this class and does not travel with a line, so
 * set_color has to come before the DrawLine it is meant for.
 */
#include "ScriptAPI/Rendering/Gizmos.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void Gizmos::INTERNAL_set_color(Color* color)
{
    KS_INTERNAL_CALL("KestrumEngine.Gizmos::INTERNAL_set_color(KestrumEngine.Color&)", void(Color*))(color);
}

void Gizmos::INTERNAL_CALL_DrawLine(Vector3* from, Vector3* to)
{
    KS_INTERNAL_CALL("KestrumEngine.Gizmos::INTERNAL_CALL_DrawLine(KestrumEngine.Vector3&,KestrumEngine.Vector3&)",
                     void(Vector3*, Vector3*))
    (from, to);
}

CORVANE_DEFINE_CLASS(Gizmos, KestrumEngineAssembly, "KestrumEngine", "Gizmos",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_color),
                     CORVANE_METHOD(INTERNAL_set_color), CORVANE_METHOD(DrawLine),
                     CORVANE_METHOD(INTERNAL_CALL_DrawLine))
}
