/*
 * Reduces the canvas rectangles of several masks to their common area by intersecting them one
 * after another, and reports through a flag whether any area is left to draw in.
 */
#include "UISystem/Masking/ClipRectUtility.h"

#include "UISystem/Masking/RectClipMask.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::Rect;

Rect ClipRectUtility::IntersectRects(Rect a, Rect b)
{
    const float xMin = std::max(a.x, b.x);
    const float xMax = std::min(a.x + a.width, b.x + b.width);
    const float yMin = std::max(a.y, b.y);
    const float yMax = std::min(a.y + a.height, b.y + b.height);
    // Spans 0 to 10 and 10 to 20 meet at 10 and give width 0. Spans 0 to 10 and 15 to 20 would
    // give 10 - 15 = -5, so they fall through to the zero rectangle.
    if (xMax >= xMin && yMax >= yMin)
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    return Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

Rect ClipRectUtility::CombineClipRects(System::Collections::Generic::List<RectClipMask*>* masks, bool* valid)
{
    *valid = false;
    if (masks->get_Count() == 0)
        return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    Rect combined = masks->get_Item(0)->get_canvasRect();
    for (int32_t i = 0; i < masks->get_Count(); ++i)
        combined = IntersectRects(combined, masks->get_Item(i)->get_canvasRect());
    // Masks that merely touch are treated like disjoint ones: the result is zero and the flag
    // stays false.
    if (combined.width <= 0.0f || combined.height <= 0.0f)
        return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    *valid = true;
    return combined;
}

CORVANE_DEFINE_CLASS(ClipRectUtility, UISystemAssembly, "KestrumEngine.UI", "ClipRectUtility",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(IntersectRects))
