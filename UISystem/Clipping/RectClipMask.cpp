/*
 * Works out a mask's rectangle in canvas space by carrying its four world corners into the
 * canvas's local space and taking the box around them. The macro at the end registers the class,
 * its cached field and both methods with the scripting runtime.
 */
#include "UISystem/Clipping/RectClipMask.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::Vector3;

KestrumEngine::RectTransform* RectClipMask::get_rectTransform()
{
    // Looked up on first use and then kept; a lookup that finds nothing is tried again on the next
    // call.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<KestrumEngine::RectTransform>();
    return m_RectTransform;
}

KestrumEngine::Rect RectClipMask::get_canvasRect()
{
    KestrumEngine::RectTransform* rect = get_rectTransform();
    auto* canvas = GetComponentInParent<KestrumEngine::Canvas>();
    if (KestrumEngine::Object::op_Equality(canvas, nullptr))
        return rect->get_rect();
    auto* corners = corvane::Array<Vector3>::New(4);
    rect->GetCornersWorld(corners);
    KestrumEngine::Transform* canvasTransform = canvas->get_transform();
    // Both bounds start at a real corner. Starting from zero would stretch the box to the canvas
    // origin.
    Vector3 low = canvasTransform->InverseTransformPoint((*corners)[0]);
    Vector3 high = low;
    // A mask turned against its canvas has no fixed lowest corner, so all four are compared:
    // (0,-1), (-1,0), (0,1) and (1,0) give the rectangle at (-1,-1) sized 2 by 2.
    for (size_t i = 1; i < 4; ++i)
    {
        const Vector3 corner = canvasTransform->InverseTransformPoint((*corners)[i]);
        low = Vector3(std::min(low.x, corner.x), std::min(low.y, corner.y), 0.0f);
        high = Vector3(std::max(high.x, corner.x), std::max(high.y, corner.y), 0.0f);
    }
    return KestrumEngine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

CORVANE_DEFINE_CLASS(
    RectClipMask, UISystemAssembly, "KestrumEngine.UI", "RectClipMask", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/2D Rect Mask")),
    CORVANE_FIELD(m_RectTransform, corvane::kFieldPrivate), CORVANE_METHOD(get_rectTransform),
    CORVANE_METHOD(get_canvasRect))
