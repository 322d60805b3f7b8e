/*
 * Prepares the group's width totals in two steps, collecting the children first, and registers the
 * class with its two layout setters.
 */
#include "UISystem/Layout/HorizontalLayoutGroup.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "UISystem/UISystemAssembly.h"

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // Refills m_RectChildren, so it has to run before the children are worked through.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

CORVANE_DEFINE_CLASS(HorizontalLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "HorizontalLayoutGroup",
                     corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Layout/Horizontal Layout Group")),
                     CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
