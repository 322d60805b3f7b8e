#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"

namespace KestrumEngine
{
class RectTransform;
}
class LayoutElement;

namespace layout_test
{
// Rects under the overlay canvas, laid out by the rebuild pass.
class LayoutTest : public graphic_test::GraphicTest
{
protected:
    static KestrumEngine::RectTransform* RectOf(KestrumEngine::GameObject* host);
    // A child with a layout element whose minimum and preferred sizes are given (-1 not set).
    static LayoutElement* NewSizedChild(const char* name, KestrumEngine::GameObject* parent,
                                        KestrumEngine::Vector2 minimum, KestrumEngine::Vector2 preferred);
    // Where the child's rect starts inside its parent's: from the left edge (axis 0) or down from
    // the top edge (axis 1).
    static float Inset(KestrumEngine::RectTransform* child, int32_t axis);
    static float Size(KestrumEngine::RectTransform* rect, int32_t axis);
};
}
