#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"

class RectClipMask;

// Combines the canvas rectangles of nested masks into the one rectangle that clips.
class ClipRectUtility : public corvane::Object
{
    CORVANE_CLASS(ClipRectUtility, corvane::Object)

    // The overlap of the rectangles; touching ones give a zero width or height, disjoint ones zero.
    static KestrumEngine::Rect IntersectRects(KestrumEngine::Rect a, KestrumEngine::Rect b);
    // The overlap of every mask's canvas rectangle; valid only when it has a positive area.
    static KestrumEngine::Rect CombineClipRects(System::Collections::Generic::List<RectClipMask*>* masks, bool* valid);
};
