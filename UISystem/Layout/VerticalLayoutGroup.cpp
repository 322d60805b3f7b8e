/*
 * Computes the width of a vertical group, which lies across its line, so the children's widths are
 * compared rather than added.
 */
#include "UISystem/Layout/VerticalLayoutGroup.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "UISystem/UISystemAssembly.h"

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The base class's horizontal step runs before the children are measured; the vertical
    // override has no such call.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

CORVANE_DEFINE_CLASS(VerticalLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "VerticalLayoutGroup",
                     corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Layout/Vertical Layout Group")),
                     CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
