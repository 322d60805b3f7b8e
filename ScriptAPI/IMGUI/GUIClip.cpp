/*
 * Hands clip rectangles to the engine through internal calls that are bound by signature text. The
 * structs arrive by value and are passed on by address, so the engine works on this call's own
 * copies, which end when Push returns.
 */
#include "ScriptAPI/IMGUI/GUIClip.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIClip::INTERNAL_CALL_Push(KestrumEngine.Rect&,KestrumEngine.Vector2&,"
                     "KestrumEngine.Vector2&,System.Boolean)",
                     void(Rect*, Vector2*, Vector2*, bool))
    (&screenRect, &scrollOffset, &renderOffset, resetOffset);
}

void GUIClip::Pop()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIClip::Pop()", void())();
}

CORVANE_DEFINE_CLASS(GUIClip, KestrumEngineAssembly, "KestrumEngine", "GUIClip",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(Push), CORVANE_METHOD(Pop))
}
