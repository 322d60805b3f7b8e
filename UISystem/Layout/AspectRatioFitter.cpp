/*
 * Resizes a rect immediately, outside the layout pass, so that its sides keep a fixed ratio. The
 * setters and OnEnable go through SetDirty, while a dimension change goes straight to UpdateRect,
 * where the work is done. That method clears the tracker, registers what it is about to drive,
 * then writes either one side or the anchors, position and sizeDelta derived from the parent's
 * size.
 */
#include "UISystem/Layout/AspectRatioFitter.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

namespace
{
constexpr float kSmallestRatio = 0.001f;
}

void AspectRatioFitter::set_aspectMode(int32_t value)
{
    if (SetIfChanged::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetIfChanged::SetStruct(m_AspectRatio, value))
        SetDirty();
}

RectTransform* AspectRatioFitter::get_rectTransform()
{
    if (KestrumEngine::Object::op_Equality(m_Rect, nullptr))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

// The rect keeps its last size; only the tracker entries are dropped, and the layout is queued to
// run again without them.
void AspectRatioFitter::OnDisable()
{
    m_Tracker.Clear();
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

void AspectRatioFitter::SetDirty()
{
    if (IsActive())
        UpdateRect();
}

float AspectRatioFitter::AppliedRatio()
{
    // Also catches NaN: the comparison is false.
    return m_AspectRatio > kSmallestRatio ? m_AspectRatio : kSmallestRatio;
}

void AspectRatioFitter::UpdateRect()
{
    // Checked here as well as in SetDirty, because OnRectTransformDimensionsChange calls this
    // method directly.
    if (!IsActive())
        return;
    RectTransform* rect = get_rectTransform();
    if (KestrumEngine::Object::op_Equality(rect, nullptr))
        return;
    // Clearing before the switch drops what the previous mode registered, so Off ends with nothing
    // driven and the size left as it was.
    m_Tracker.Clear();
    const float ratio = AppliedRatio();
    switch (m_AspectMode)
    {
    case WidthDrivesHeight:
        m_Tracker.Add(this, rect, 0x2000);
        rect->SetAxisSize(RectTransform::Axis::Vertical, rect->get_rect().width / ratio);
        break;
    case HeightDrivesWidth:
        m_Tracker.Add(this, rect, 0x1000);
        rect->SetAxisSize(RectTransform::Axis::Horizontal, rect->get_rect().height * ratio);
        break;
    case FitInsideParent:
    case CoverParent:
    {
        m_Tracker.Add(this, rect, 0x3F06);
        // The anchors must be stretched before the size is worked out, since
        // GetSizeDeltaToProduceSize reads them back.
        rect->set_anchorMin(Vector2(0.0f, 0.0f));
        rect->set_anchorMax(Vector2(1.0f, 1.0f));
        rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
        const Vector2 parent = GetParentSize();
        // Fitting shortens the side that would overflow; covering lengthens the other one.
        const bool parentIsWider = parent.y * ratio < parent.x;
        Vector2 sizeDelta(0.0f, 0.0f);
        // With a 200 by 100 parent and ratio 1, parentIsWider is true. Fitting sets sizeDelta.x to
        // 100 - 200 = -100, giving 100 by 100; covering sets sizeDelta.y to 200 - 100 = 100,
        // giving 200 by 200. The other side keeps a delta of 0 and so matches the parent.
        if (parentIsWider != (m_AspectMode == FitInsideParent))
            sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / ratio, 1);
        else
            sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * ratio, 0);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    default: break;
    }
}

Vector2 AspectRatioFitter::GetParentSize()
{
    auto* parent = KestrumEngine::SoftCast<RectTransform>(get_rectTransform()->get_parent());
    if (parent == nullptr)
        return Vector2(0.0f, 0.0f);
    const KestrumEngine::Rect rect = parent->get_rect();
    return Vector2(rect.width, rect.height);
}

// A rect's size is its parent's size times the anchor span, plus sizeDelta; this solves for
// sizeDelta. With a span of 0 the result is the size itself.
float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    RectTransform* rect = get_rectTransform();
    const Vector2 parent = GetParentSize();
    const float anchorSpan = axis == 0 ? rect->get_anchorMax().x - rect->get_anchorMin().x
                                       : rect->get_anchorMax().y - rect->get_anchorMin().y;
    return size - (axis == 0 ? parent.x : parent.y) * anchorSpan;
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(AspectRatioFitter, UISystemAssembly, "KestrumEngine.UI", "AspectRatioFitter",
                     corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Layout/Aspect Ratio Fitter", 142)),
                     corvane::Implements<ILayoutController, ILayoutSelfController>(),
                     CORVANE_FIELD(m_AspectMode, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_AspectRatio, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Rect, corvane::kFieldPrivate), CORVANE_METHOD(get_aspectMode),
                     CORVANE_METHOD(set_aspectMode), CORVANE_METHOD(get_aspectRatio), CORVANE_METHOD(set_aspectRatio),
                     CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnRectTransformDimensionsChange))
