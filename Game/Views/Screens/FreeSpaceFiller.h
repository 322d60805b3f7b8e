#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <vector>

namespace KestrumEngine
{
class RectTransform;
class Transform;
}

// Covers an area with pooled rectangular items everywhere but over holes (the rectangles of given
// UI elements): the area is cut into a grid along the holes' edges, and every cell whose centre is
// in no hole gets one item sized to it. Items are reused across fills; missing ones are cloned from
// the first, surplus ones deactivated.
class FreeSpaceFiller : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FreeSpaceFiller, KestrumEngine::CorvaneBehaviour)

public:
    using RectList = System::Collections::Generic::List<KestrumEngine::RectTransform*>;

    // The first min(count, holes) holes; a null list does nothing.
    void Fill(RectList* holes, int32_t count);
    // The pool starts over from the pool parent's children with rect transforms, in child order.
    void InitPool();

    KestrumEngine::Transform* poolParent = nullptr;
    KestrumEngine::RectTransform* area = nullptr;
    RectList* pool = nullptr;
    int32_t usedCount = 0;

    static constexpr float kEdgeTolerance = 0.0001f;
    static constexpr int32_t kLeastPoolCapacity = 5;
    static constexpr char kEmptyPoolMessage[] = "The free-space filler has no items to cover the area with";

private:
    void Layout(const std::vector<KestrumEngine::Rect>& holes);
    void FillBand(const std::vector<KestrumEngine::Rect>& holes, const KestrumEngine::Rect& bounds, float y0, float y1);
    void Place(float x0, float y0, float x1, float y1);
};
