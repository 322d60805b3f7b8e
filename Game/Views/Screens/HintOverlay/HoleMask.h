#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "UISystem/Graphics/Graphic.h"

namespace KestrumEngine
{
class RectTransform;
}

// The dimming of the hint overlay: its rectangle in its colour, except the holes left uncovered
// over the highlighted frames.
class HoleMask : public Graphic
{
    CORVANE_CLASS(HoleMask, Graphic)

public:
    using Frames = System::Collections::Generic::List<KestrumEngine::RectTransform*>;
    using Holes = System::Collections::Generic::List<KestrumEngine::Rect>;

    // The holes of the first n frames (no more than there are): each frame's local position less
    // half its size, with its size.
    void SetHoles(Frames* frames, int32_t n);
    // The holes left uncovered; none before the first SetHoles.
    Holes* get_Holes() { return holes; }
    void OnPopulateMesh(VertexHelper* vertices) override;

    Holes* holes = nullptr;
};
