/*
 * Converts a rect transform to a plain Rect in a canvas's local space by way of its world corners.
 * Every conversion overwrites the same two arrays, so their contents hold only until the next
 * call.
 */
#include "UISystem/Masking/RectCornerMapper.h"

#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Rect;
using KestrumEngine::Vector3;

RectCornerMapper::RectCornerMapper()
{
    m_WorldCorners = corvane::Array<Vector3>::New(4);
    m_CanvasCorners = corvane::Array<Vector3>::New(4);
}

Rect RectCornerMapper::GetCanvasRect(KestrumEngine::RectTransform* rect, KestrumEngine::Canvas* canvas)
{
    if (!ui_graphics::Exists(canvas))
        return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    rect->GetCornersWorld(m_WorldCorners);
    KestrumEngine::Transform* space = canvas->get_transform();
    for (int32_t i = 0; i < 4; ++i)
        (*m_CanvasCorners)[i] = space->InverseTransformPoint((*m_WorldCorners)[i]);
    // Corners 0 and 2 are the lower left and upper right. Corners (-50, -20) and (50, 20) give a
    // rect at (-50, -20) that is 100 wide and 40 high.
    const Vector3 low = (*m_CanvasCorners)[0];
    const Vector3 high = (*m_CanvasCorners)[2];
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

CORVANE_DEFINE_CLASS(RectCornerMapper, UISystemAssembly, "KestrumEngine.UI", "RectCornerMapper",
                     corvane::kClassNotPublic, CORVANE_FIELD(m_WorldCorners, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CanvasCorners, corvane::kFieldPrivate), CORVANE_METHOD(GetCanvasRect))
