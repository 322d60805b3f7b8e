#include "UISystem/Layout/HorizontalLayoutGroup.h"

#include "UISystem/UISystemAssembly.h"

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

CORVANE_DEFINE_CLASS(HorizontalLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "HorizontalLayoutGroup",
                     corvane::kClassPublic, CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
