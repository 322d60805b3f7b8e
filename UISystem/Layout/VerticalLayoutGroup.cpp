#include "UISystem/Layout/VerticalLayoutGroup.h"

#include "UISystem/UISystemAssembly.h"

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

CORVANE_DEFINE_CLASS(VerticalLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "VerticalLayoutGroup",
                     corvane::kClassPublic, CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
