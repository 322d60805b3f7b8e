#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class Canvas;
class RectTransform;
}

// Maps a rect into the space of a canvas through two corner arrays made once and reused.
class RectCornerMapper : public corvane::Object
{
    CORVANE_CLASS(RectCornerMapper, corvane::Object)

    RectCornerMapper();

    // The rect's lower-left to upper-right corner in the canvas's local space; zero without a canvas.
    KestrumEngine::Rect GetCanvasRect(KestrumEngine::RectTransform* rect, KestrumEngine::Canvas* canvas);

    corvane::Array<KestrumEngine::Vector3>* m_WorldCorners = nullptr;
    corvane::Array<KestrumEngine::Vector3>* m_CanvasCorners = nullptr;
};
