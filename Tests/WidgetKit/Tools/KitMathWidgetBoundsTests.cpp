// Widget bounds gathered over a hierarchy: enabled widgets only, a clipping panel below as its
// area, a disabled one as nothing, the content's own widget alone when asked, and world bounds.

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <gtest/gtest.h>

namespace kit_math_widget_bounds_tests
{
using KestrumEngine::Bounds;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// Builds small hierarchies of square widgets and checks how far the gathered box reaches, in the
// space of a transform or in the world. A widget is centred on its x, so one of size 20 at 0
// covers -10 to 10. ExpectBox compares the x extent alone, which is the axis the widgets are
// spread along.
class KitMathWidgetBoundsTest : public kestrum::test::KitPanelScene
{
protected:
    KitWidget* WidgetAt(GameObject* parent, float x, int32_t size)
    {
        KitWidget* widget = ZindleTools::AddWidgetChild<KitWidget>(parent);
        widget->ApplySize(size, size);
        widget->get_transform()->set_localPosition(Vector3(x, 0.0f, 0.0f));
        return widget;
    }
    static void ExpectBox(const Bounds& box, float minX, float maxX)
    {
        EXPECT_FLOAT_EQ(box.get_min().x, minX);
        EXPECT_FLOAT_EQ(box.get_max().x, maxX);
    }
};

TEST_F(KitMathWidgetBoundsTest, APanelBelowCountsAsItsClipAreaAndADisabledOneAsNothing)
{
    GameObject* content = NewHost("Content");
    WidgetAt(content, 0.0f, 20);
    // Counted by mistake, this widget would stretch the box to 510.
    KitWidget* off = WidgetAt(content, 500.0f, 20);
    off->set_enabled(false);
    ExpectBox(KitMath::LocalWidgetBounds(content->get_transform()), -10.0f, 10.0f);

    KitPanel* inner = NewPanel("Inner", content);
    inner->get_transform()->set_localPosition(Vector3(100.0f, 0.0f, 0.0f));
    inner->set_clipMode(KitClipMode::SoftEdges);
    // The clip area is 40 wide around the panel at 100, so it covers 80 to 120 and sets the right
    // edge. The widget inside reaches 100 + 300 + 10 = 410 and is not measured by itself.
    inner->set_baseClipRegion(Vector4(0.0f, 0.0f, 40.0f, 40.0f));
    WidgetAt(inner->get_gameObject(), 300.0f, 20);
    ExpectBox(KitMath::LocalWidgetBounds(content->get_transform()), -10.0f, 120.0f);

    // Turning the panel off removes its clip area without exposing the widget inside it, so the
    // box shrinks back to the first widget.
    inner->set_enabled(false);
    ExpectBox(KitMath::LocalWidgetBounds(content->get_transform()), -10.0f, 10.0f);
}

TEST_F(KitMathWidgetBoundsTest, WithoutChildrenOnlyTheContentsOwnWidgetCounts)
{
    GameObject* content = NewHost("Content");
    KitWidget* own = content->AddComponent<KitWidget>();
    own->ApplySize(10, 10);
    WidgetAt(content, 100.0f, 20);
    // The last argument leaves out the children, so the child that reaches to 110 is missing and
    // the content's own width of 10 gives 5 to each side.
    ExpectBox(KitMath::LocalWidgetBounds(content->get_transform(), content->get_transform(), false, false), -5.0f,
              5.0f);
    ExpectBox(KitMath::LocalWidgetBounds(content->get_transform()), -5.0f, 110.0f);
    // A null transform as the first argument gives a box of size zero, although the content does
    // have widgets.
    const Bounds empty = KitMath::LocalWidgetBounds(nullptr, content->get_transform(), false);
    EXPECT_EQ(empty.get_size(), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(KitMathWidgetBoundsTest, WorldBoundsAreTheWidgetsCornersOrAnEmptyBoxAtTheTransform)
{
    GameObject* content = NewHost("Content");
    content->get_transform()->set_position(Vector3(50.0f, 20.0f, 0.0f));
    const Bounds none = KitMath::WorldWidgetBounds(content->get_transform());
    EXPECT_EQ(none.get_center(), Vector3(50.0f, 20.0f, 0.0f));
    EXPECT_EQ(none.get_size(), Vector3(0.0f, 0.0f, 0.0f));
    WidgetAt(content, 10.0f, 20);
    // The content at 50 plus the local 10 puts the centre at 60, and half of 20 to each side gives
    // 50 to 70.
    ExpectBox(KitMath::WorldWidgetBounds(content->get_transform()), 50.0f, 70.0f);
}
}
