// The layout components and the plain selectable name their place in the component menu, with the
// order the menu sorts them by.

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Layout/AspectRatioFitter.h"
#include "UISystem/Layout/CanvasScaler.h"
#include "UISystem/Layout/ContentSizeFitter.h"
#include "UISystem/Layout/GridLayoutGroup.h"
#include "UISystem/Layout/HorizontalLayoutGroup.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Layout/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace
{
TEST(UIComponentMenu, EveryLayoutComponentAndTheSelectableHaveTheirMenuPathAndOrder)
{
    struct Row
    {
        // A reference member, so a row can't be written without naming its class.
        const corvane::Class& klass;
        const char* path;
        int32_t order;
    };
    // To cover another component, add a row here with its class, its exact path and its order; the
    // loop below needs no change.
    const Row rows[] = {
        {corvane::ClassOf<KestrumEngine::UI::CanvasScaler>(), "Layout/Canvas Scaler", 101},
        {corvane::ClassOf<ContentSizeFitter>(), "Layout/Content Size Fitter", 141},
        {corvane::ClassOf<AspectRatioFitter>(), "Layout/Aspect Ratio Fitter", 142},
        {corvane::ClassOf<GridLayoutGroup>(), "Layout/Grid Layout Group", 0},
        {corvane::ClassOf<HorizontalLayoutGroup>(), "Layout/Horizontal Layout Group", 0},
        {corvane::ClassOf<VerticalLayoutGroup>(), "Layout/Vertical Layout Group", 0},
        {corvane::ClassOf<LayoutElement>(), "Layout/Layout Element", 0},
        {corvane::ClassOf<Selectable>(), "UI/Selectable", 0},
    };
    for (const Row& row : rows)
    {
        // Puts the class's name into any failure message, as the checks below are the same lines
        // for all rows.
        SCOPED_TRACE(row.klass.GetName());
        const auto* path = kestrum::test::MenuPathOf(row.klass);
        // The next two checks read through this pointer, so a class without a menu path ends the
        // test here and the rows after it go unchecked. A wrong path or order is only recorded,
        // and the loop goes on.
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->menuPath->ToUtf8(), row.path);
        EXPECT_EQ(path->menuOrder, row.order);
    }
}
}
