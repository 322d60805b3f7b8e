#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"

namespace KestrumEngine
{
// The engine's stack of GUI clip rectangles: what is pushed cuts everything drawn until its pop,
// its content shifted by the scroll offset.
class GUIClip : public corvane::Object
{
    CORVANE_CLASS(GUIClip, corvane::Object)
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};
}
