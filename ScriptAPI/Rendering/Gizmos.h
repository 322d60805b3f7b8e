#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
// Debug drawing in the scene view; the player draws nothing and keeps no colour.
class Gizmos : public corvane::Object
{
    CORVANE_CLASS(Gizmos, corvane::Object)
    static void set_color(Color color) { INTERNAL_set_color(&color); }
    static void INTERNAL_set_color(Color* color);
    static void DrawLine(Vector3 from, Vector3 to) { INTERNAL_CALL_DrawLine(&from, &to); }
    static void INTERNAL_CALL_DrawLine(Vector3* from, Vector3* to);
};
}
