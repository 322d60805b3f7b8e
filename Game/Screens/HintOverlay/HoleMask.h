#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "UISystem/Graphics/Graphic.h"

#include <vector>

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

    // The holes of the first n frames (no more than there are): each frame's local position less
    // half its size, with its size.
    void SetHoles(Frames* frames, int32_t n);
    const std::vector<KestrumEngine::Rect>& get_Holes() const { return holes; }
    void OnPopulateMesh(VertexHelper* vertices) override;

private:
    std::vector<KestrumEngine::Rect> holes;
};
