/*
 * Measures laid-out rects for the layout tests and builds children with known sizes. NewSizedChild
 * creates the input, and after a rebuild pass Inset and Size read back the result along one axis,
 * 0 for horizontal and any other value for vertical.
 */
#include "Tests/UISystem/Layout/LayoutTestSupport.h"

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Layout/LayoutElement.h"

using KestrumEngine::RectTransform;

namespace layout_test
{
RectTransform* LayoutTest::RectOf(KestrumEngine::GameObject* host)
{
    return host->GetComponent<RectTransform>();
}

LayoutElement* LayoutTest::NewSizedChild(const char* name, KestrumEngine::GameObject* parent,
                                         KestrumEngine::Vector2 minimum, KestrumEngine::Vector2 preferred)
{
    // The rect starts at 1 by 1, so a later size that matches the given minimum or preferred
    // values came from layout.
    auto* element = NewRect(name, parent, KestrumEngine::Vector2(1, 1))->AddComponent<LayoutElement>();
    element->set_minWidth(minimum.x);
    element->set_minHeight(minimum.y);
    element->set_preferredWidth(preferred.x);
    element->set_preferredHeight(preferred.y);
    return element;
}

float LayoutTest::Inset(RectTransform* child, int32_t axis)
{
    auto* parent = static_cast<RectTransform*>(child->get_parent());
    const KestrumEngine::Rect outer = parent->get_rect();
    const KestrumEngine::Rect inner = child->get_rect();
    const KestrumEngine::Vector3 position = child->get_localPosition();
    // Both rects in the parent's space: the child's is offset by its local position.
    if (axis == 0)
        return position.x + inner.x - outer.x;
    // Measured between top edges, as y grows upwards: a parent top at 50 and a child top at 20 +
    // 10 = 30 give 20. Scale and rotation of the child are not taken into account.
    return (outer.y + outer.height) - (position.y + inner.y + inner.height);
}

float LayoutTest::Size(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? rect->get_rect().width : rect->get_rect().height;
}
}
