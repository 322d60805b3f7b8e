/*
 * Sizes a rect from what its layout elements ask for, one axis at a time. Changes to the settings,
 * enabling and dimension changes only mark the layout dirty; the resizing happens when
 * SetLayoutHorizontal and then SetLayoutVertical are called. Both share one tracker, which the
 * horizontal call empties for the two of them, so that order matters.
 */
#include "UISystem/Layout/ContentSizeFitter.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Layout/LayoutInterfaces.h"
#include "UISystem/Layout/LayoutQuery.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::RectTransform;

void ContentSizeFitter::set_horizontalFit(int32_t value)
{
    if (SetIfChanged::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(int32_t value)
{
    if (SetIfChanged::SetStruct(m_VerticalFit, value))
        SetDirty();
}

RectTransform* ContentSizeFitter::get_rectTransform()
{
    if (KestrumEngine::Object::op_Equality(m_Rect, nullptr))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

// Does not clear the tracker, since that would drop the entry the horizontal call has just added.
// Running second also lets a height that depends on the width be measured against the new width.
void ContentSizeFitter::SetLayoutVertical()
{
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const int32_t fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    RectTransform* rect = get_rectTransform();
    // An unconstrained axis is neither registered nor resized, so its size stays free to be set
    // elsewhere.
    if (fit == Unconstrained || KestrumEngine::Object::op_Equality(rect, nullptr))
        return;
    m_Tracker.Add(this, rect, axis == 0 ? 0x1000 : 0x2000);
    // Any fit other than MinimumSize that gets this far is treated as preferred.
    const float size =
        fit == MinimumSize ? LayoutQuery::GetMinSize(rect, axis) : LayoutQuery::GetPreferredSize(rect, axis);
    rect->SetAxisSize(static_cast<RectTransform::Axis>(axis), size);
}

// Marks the layout directly instead of through SetDirty, whose IsActive check could suppress the
// request while the component is being disabled.
void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

void ContentSizeFitter::SetDirty()
{
    if (IsActive())
        CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(
    ContentSizeFitter, UISystemAssembly, "KestrumEngine.UI", "ContentSizeFitter", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Layout/Content Size Fitter",
                                                                                           141)),
    corvane::Implements<ILayoutController, ILayoutSelfController>(),
    CORVANE_FIELD(m_HorizontalFit, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_VerticalFit, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Rect, corvane::kFieldPrivate), CORVANE_METHOD(get_horizontalFit), CORVANE_METHOD(set_horizontalFit),
    CORVANE_METHOD(get_verticalFit), CORVANE_METHOD(set_verticalFit), CORVANE_METHOD(SetLayoutHorizontal),
    CORVANE_METHOD(SetLayoutVertical), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(OnRectTransformDimensionsChange))
