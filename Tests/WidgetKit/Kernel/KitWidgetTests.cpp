/*
 * Tests a widget's size, pivot, depth, anchors and bounds, together with the helper functions that
 * move, resize and renumber widgets. Most checks read a value straight after the call, because
 * setters and anchor calls take effect at once. A frame is run only where a widget must find its
 * panel or go through its start. Pivots are numbered row by row from the top left, so 0 is
 * top-left, 4 the centre, 6 bottom-left and 8 bottom-right, and positions refer to the pivot
 * point.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using ::testing::ElementsAre;

class KitWidgetTest : public kestrum::test::KitSceneTest
{
protected:
    // The host is parented before the component is added, so the widget has its place in the
    // hierarchy from the beginning. A new widget is 100 x 100 with a centred pivot, which many of
    // the numbers below build on.
    KitWidget* NewWidget(const char* name, GameObject* parent = nullptr)
    {
        GameObject* host = NewHost(name);
        if (parent != nullptr)
            host->get_transform()->set_parent(parent->get_transform());
        return host->AddComponent<KitWidget>();
    }
    static Vector3 LocalPosition(KitWidget* widget) { return widget->get_transform()->get_localPosition(); }
};

TEST_F(KitWidgetTest, SizesKeepTheMinimumAndTheAspectLock)
{
    KitWidget* widget = NewWidget("Widget");
    widget->set_width(1);
    EXPECT_EQ(widget->get_width(), 2) << "raised to the minimum";
    widget->ApplySize(300, 100);
    EXPECT_FLOAT_EQ(widget->aspect, 3.0f);

    // Under lock 1 the width decides and the height passed in is ignored: 101 / 2 = 50.5, not 7.
    // Both the lock and the ratio are set before the size, because ApplySize uses them. Without a
    // lock the same call sets the ratio from the size, as above.
    widget->aspectLock = 1;
    widget->aspect = 2.0f;
    widget->ApplySize(101, 7);
    EXPECT_EQ(widget->get_height(), 50) << "50.5 goes to the even neighbour";
    // The height setter works out the height from the width again, so 80 is dropped.
    widget->set_height(80);
    EXPECT_EQ(widget->get_height(), 50) << "the height follows the width under lock 1";

    // Clearing the flag first makes sure that a set flag could only come from the call below.
    widget->isChanged = false;
    widget->ApplySize(101, 50);
    EXPECT_FALSE(widget->isChanged) << "the same size changes nothing";
}

TEST_F(KitWidgetTest, DepthTintAndPickDepth)
{
    KitWidget* widget = NewWidget("Widget");
    widget->set_drawDepth(3);
    EXPECT_EQ(widget->get_depth(), 3);
    EXPECT_EQ(widget->PickDepth(), 3) << "without a panel, the widget's own depth";
    widget->isChanged = false;
    widget->set_tintColor(Color(1, 1, 1, 1));
    EXPECT_FALSE(widget->isChanged) << "an equal colour does nothing";
    widget->set_tintColor(Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(widget->isChanged);
    EXPECT_EQ(widget->get_tintColor(), Color(1, 0, 0, 0.5f));
}

TEST_F(KitWidgetTest, CornersFollowThePivotAndAChangedPivotKeepsTheRectangleInPlace)
{
    KitWidget* widget = NewWidget("Widget");
    widget->ApplySize(40, 20);
    corvane::Array<Vector3>* corners = widget->get_cornersLocal();
    // Corner 0 is bottom-left and corner 2 top-right. With a centred pivot a 40 x 20 widget
    // reaches 20 and 10 to each side of its origin.
    EXPECT_EQ((*corners)[0], Vector3(-20, -10, 0));
    EXPECT_EQ((*corners)[2], Vector3(20, 10, 0));
    EXPECT_EQ(widget->get_drawingBounds(), Vector4(-20, -10, 20, 10));

    // Changing the pivot this way moves the transform to make up for it: the origin goes to (-20,
    // -10) and the top-right corner stays at (20, 10) in the world.
    widget->set_pivotIndex(6);
    EXPECT_EQ(LocalPosition(widget), Vector3(-20, -10, 0)) << "the bottom-left pivot moved onto the old corner";
    EXPECT_EQ((*widget->WorldCornerPoints())[2], Vector3(20, 10, 0));

    // The region holds fractions for left, bottom, right and top. Measured from the bottom-left
    // pivot, 0.25 * 40 = 10 and 0.5 * 20 = 10, so the bounds are 10, 0, 40, 10.
    widget->set_visibleRegion(Vector4(0.25f, 0, 1, 0.5f));
    EXPECT_EQ(widget->get_drawingBounds(), Vector4(10, 0, 40, 10));
}

TEST_F(KitWidgetTest, TheSpanAndMidpointsFollowThePivotAndTheTransform)
{
    KitWidget* widget = NewWidget("Widget");
    widget->ApplySize(40, 20);
    widget->set_pivotIndex(6);
    // The position is set after the pivot, because changing the pivot moves the transform and
    // would shift a position set earlier.
    widget->get_transform()->set_localPosition(Vector3(100, 50, 0));
    EXPECT_EQ(widget->LocalSpan(), KestrumEngine::Vector2(40, 20));
    EXPECT_EQ(widget->LocalMidpoint(), Vector3(20, 10, 0)) << "the bottom-left pivot puts the middle up and right";
    EXPECT_EQ(widget->WorldMidpoint(), Vector3(120, 60, 0));
    widget->get_transform()->set_localScale(Vector3(-1, 1, 1));
    // The offset of 20 from pivot to middle is flipped by the negative scale: 100 - 20 = 80. The
    // vertical part is untouched.
    EXPECT_EQ(widget->WorldMidpoint(), Vector3(80, 60, 0)) << "a mirrored widget's middle is mirrored too";
}

TEST_F(KitWidgetTest, DrawOrderComparesThePanelsFirstAndThenTheWidgets)
{
    auto* back = NewHost("Back")->AddComponent<KitPanel>();
    auto* front = NewHost("Front")->AddComponent<KitPanel>();
    back->set_panelDepth(1);
    front->set_panelDepth(2);
    KitWidget* low = NewWidget("Low", front->get_gameObject());
    KitWidget* high = NewWidget("High", back->get_gameObject());
    KitWidget* beside = NewWidget("Beside", back->get_gameObject());
    // The frame lets the widgets pick up the panels above them. The comparison depends on that, so
    // the panels are asserted before anything is compared.
    m_Loop->RunFrame();
    high->set_depth(10);
    beside->set_depth(3);
    ASSERT_EQ(low->panel, front);
    ASSERT_EQ(high->panel, back);
    // A result of 1 means the first widget is drawn later. High has depth 10 but sits on the panel
    // of depth 1, so Low on the panel of depth 2 still comes after it.
    EXPECT_EQ(KitWidget::CompareForDrawOrder(low, high), 1) << "a deeper panel draws later whatever the widget depth";
    EXPECT_EQ(KitWidget::CompareForDrawOrder(high, low), -1);
    EXPECT_EQ(KitWidget::CompareForDrawOrder(beside, high), -1) << "in one panel the widget depth decides";
    EXPECT_EQ(KitWidget::CompareForDrawOrder(high, high), 0);
}

TEST_F(KitWidgetTest, WholePixelMovesCarryTheAnchors)
{
    KitWidget* target = NewWidget("Target");
    KitWidget* widget = NewWidget("Widget");
    KitMath::ShiftRect(widget, 0.5f, -0.5f);
    EXPECT_EQ(LocalPosition(widget), Vector3(1, 0, 0)) << "floor(1.0) = 1, floor(0.0) = 0";

    widget->SetAnchorTarget(target->get_gameObject(), 1, 2, 3, 4);
    // The move is rounded to 2 and 6 whole pixels and added to every anchor offset. Left goes from
    // 1 to 3, bottom from 2 to 8, right from 3 to 5 and top from 4 to 10. Without this the next
    // anchor update would put the widget back where it was.
    KitMath::ShiftWidget(widget, 2.4f, 5.6f);
    EXPECT_EQ(widget->leftLink->pixelOffset, 3);
    EXPECT_EQ(widget->rightLink->pixelOffset, 5);
    EXPECT_EQ(widget->bottomLink->pixelOffset, 8);
    EXPECT_EQ(widget->topLink->pixelOffset, 10);
}

TEST_F(KitWidgetTest, DragResizingRespectsPivotsAndLimits)
{
    KitWidget* centred = NewWidget("Centred");
    // For the centre handle the two numbers are the wanted size, while for the other handles, as
    // further down, they are a drag distance. Growth is shared by both sides, so an odd pixel is
    // dropped: 101 - 100 = 1 leaves nothing to share, and 110 - 100 = 10 gives 5 to each side.
    KitMath::DragResizeWidget(centred, 4, 101, 100);
    EXPECT_EQ(centred->get_width(), 100) << "one pixel wider changes nothing at the centre pivot";
    KitMath::DragResizeWidget(centred, 4, 110, 90);
    EXPECT_EQ(centred->get_width(), 110);
    EXPECT_EQ(centred->get_height(), 90);
    EXPECT_EQ(LocalPosition(centred), Vector3(0, 0, 0)) << "grown on both sides alike";

    // Pivot top-left: shrinking the right edge below the minimum stops there, the left edge stays.
    KitWidget* topLeft = NewWidget("TopLeft");
    // SetPivotRaw changes the pivot and leaves the transform alone, unlike set_pivotIndex. The
    // position therefore stays 0 and the checks below can compare against it.
    topLeft->SetPivotRaw(0);
    // The first four numbers move the left, bottom, right and top edges, and the rest are the
    // smallest and largest sizes. 100 - 99 = 1 falls below the minimum width of 10, so the right
    // edge stops where the width is 10.
    KitMath::GrowWidgetEdges(topLeft, 0, 0, -99, 0, 10, 2, 100000, 100000);
    EXPECT_EQ(topLeft->get_width(), 10);
    EXPECT_EQ(LocalPosition(topLeft).x, 0.0f);

    // Dragging the left edge of a bottom-right widget by 30 makes it 30 narrower.
    KitWidget* bottomRight = NewWidget("BottomRight");
    bottomRight->SetPivotRaw(8);
    KitMath::DragResizeWidget(bottomRight, 0, 30, 0);
    EXPECT_EQ(bottomRight->get_width(), 70);
    EXPECT_EQ(LocalPosition(bottomRight).x, 0.0f) << "the right edge, at the pivot, stays";
}

TEST_F(KitWidgetTest, DepthsOfAHierarchy)
{
    GameObject* root = NewHost("Root");
    // With no widgets below the object the next depth is 0.
    EXPECT_EQ(ZindleTools::NextWidgetDepth(root), 0);
    KitWidget* a = NewWidget("A", root);
    KitWidget* b = NewWidget("B", root);
    KitWidget* c = NewWidget("C", root);
    a->set_depth(3);
    b->set_depth(7);
    c->set_depth(3);
    // The next depth is one above the highest in use, 7 + 1, and not the number of widgets.
    EXPECT_EQ(ZindleTools::NextWidgetDepth(root), 8);

    a->set_depth(5);
    b->set_depth(9);
    c->set_depth(5);
    // Renumbering closes the gaps but keeps the order, and widgets of equal depth stay equal: 5,
    // 9, 5 becomes 0, 1, 0.
    ZindleWidgetTools::RenumberWidgetDepths(root);
    EXPECT_THAT((std::vector<int32_t>{a->get_depth(), b->get_depth(), c->get_depth()}), ElementsAre(0, 1, 0));
}

TEST_F(KitWidgetTest, PlacingARectRoundsToWholePixelsAndKeepsCentredAxesEven)
{
    const struct
    {
        int32_t pivot;
        Vector4 rect;
        int32_t width;
        int32_t height;
        Vector3 position;
    } cases[] = {{4, {0.0f, 0.0f, 99.6f, 50.0f}, 100, 50, {50.0f, 25.0f, 0.0f}},
                 {4, {0.0f, 0.0f, 101.0f, 51.0f}, 100, 50, {51.0f, 26.0f, 0.0f}},
                 {6, {0.0f, 0.0f, 101.0f, 51.0f}, 101, 51, {0.0f, 0.0f, 0.0f}},
                 {2, {10.0f, 20.0f, 1.0f, 1.0f}, 2, 2, {11.0f, 21.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        KitWidget* widget = NewWidget("Placed");
        widget->SetPivotRaw(c.pivot);
        // The size is rounded first, then made even on an axis where the pivot is centred, so 101
        // x 51 becomes 100 x 50. The position comes from the size asked for, not the final one:
        // 101 / 2 = 50.5 goes to 51. A corner pivot keeps odd sizes, and a side of 1 is raised to
        // the minimum of 2, while its pivot still lands on 10 + 1 = 11.
        widget->PlaceRect(c.rect.x, c.rect.y, c.rect.z, c.rect.w);
        EXPECT_EQ(widget->get_width(), c.width) << c.pivot << " " << c.rect.z;
        EXPECT_EQ(widget->get_height(), c.height) << c.pivot << " " << c.rect.w;
        EXPECT_EQ(LocalPosition(widget), c.position) << c.pivot << " " << c.rect.z;
    }
}

TEST_F(KitWidgetTest, AnOldWidgetSizedByItsScaleGetsThatSizeAndAUnitScale)
{
    // A large scale is read as a size in pixels, with its sign dropped, and the scale is then set
    // to 1. A scale of 5 is taken as an ordinary scale, so that widget keeps it along with its
    // default size of 100 x 100.
    const struct
    {
        Vector3 scale;
        int32_t width;
        int32_t height;
        Vector3 after;
    } cases[] = {{{20.0f, 30.0f, 1.0f}, 20, 30, {1.0f, 1.0f, 1.0f}},
                 {{-20.0f, 30.0f, 1.0f}, 20, 30, {1.0f, 1.0f, 1.0f}},
                 {{5.0f, 5.0f, 1.0f}, 100, 100, {5.0f, 5.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        GameObject* host = NewHost("Old");
        // The scale must be in place before the widget goes through its first frame, where the
        // conversion has to have happened.
        host->get_transform()->set_localScale(c.scale);
        auto* widget = host->AddComponent<KitWidget>();
        m_Loop->RunFrame();
        EXPECT_EQ(widget->get_width(), c.width) << c.scale.x;
        EXPECT_EQ(widget->get_height(), c.height) << c.scale.x;
        EXPECT_EQ(host->get_transform()->get_localScale(), c.after) << c.scale.x;
    }
}
}

namespace
{
TEST_F(KitWidgetTest, EdgeMidpointsAndBoundsFollowThePivot)
{
    KitWidget* widget = NewWidget("Widget");
    widget->SetPivotRaw(6); // bottom-left
    widget->ApplySize(100, 50);
    widget->get_transform()->set_localPosition(Vector3(10, 20, 0));
    // Passing null gives world positions. From the corner at (10, 20), a 100 x 50 widget has its
    // left midpoint at 20 + 25 = 45 and its top midpoint at (10 + 50, 20 + 50).
    corvane::Array<Vector3>* sides = widget->EdgeMidpoints(nullptr);
    EXPECT_THAT(std::vector<Vector3>({(*sides)[0], (*sides)[1], (*sides)[2], (*sides)[3]}),
                ElementsAre(Vector3(10, 45, 0), Vector3(60, 70, 0), Vector3(110, 45, 0), Vector3(60, 20, 0)))
        << "left, top, right, bottom";
    KitWidget* frame = NewWidget("Frame");
    frame->get_transform()->set_localPosition(Vector3(10, 0, 0));
    sides = widget->EdgeMidpoints(frame->get_transform());
    EXPECT_EQ((*sides)[0], Vector3(0, 45, 0)) << "in the other transform's space";

    // With no transform given, the bounds are in the widget's own space. The extents are half the
    // size.
    const KestrumEngine::Bounds local = widget->BoundsIn();
    EXPECT_EQ(local.get_center(), Vector3(50, 25, 0));
    EXPECT_EQ(local.get_extents(), Vector3(50, 25, 0));
    const KestrumEngine::Bounds framed = widget->BoundsIn(frame->get_transform());
    // The local middle (50, 25) plus the widget's position (10, 20) less the frame's (10, 0) gives
    // (50, 45).
    EXPECT_EQ(framed.get_center(), Vector3(50, 45, 0));
}

TEST_F(KitWidgetTest, AnAnchoredWidgetTakesItsEdgesFromItsTargetAndKeepsTheFreeOnes)
{
    KitWidget* target = NewWidget("Screen");
    target->ApplySize(200, 100);
    KitWidget* widget = NewWidget("Bar", target->get_gameObject());
    // Inset by ten pixels on every side.
    widget->SetAnchorTarget(target->get_gameObject(), 10, 10, -10, -10);
    // The offsets are given in the order left, bottom, right, top, and negative ones pull the
    // right and top edges inwards: 200 - 20 = 180 and 100 - 20 = 80. No frame is needed.
    EXPECT_EQ(widget->get_width(), 180);
    EXPECT_EQ(widget->get_height(), 80);
    EXPECT_EQ(LocalPosition(widget), Vector3(0, 0, 0));

    target->ApplySize(400, 300);
    widget->isChanged = false;
    // The links keep their offsets from the first call, so applying them again is enough to follow
    // the target: 400 - 20 = 380 and 300 - 20 = 280.
    widget->ApplyAnchors();
    EXPECT_EQ(widget->get_width(), 380) << "the target grew";
    EXPECT_EQ(widget->get_height(), 280);
    EXPECT_TRUE(widget->isChanged);

    // Only the left and right edges anchored: the height and the vertical place stay.
    KitWidget* strip = NewWidget("Strip", target->get_gameObject());
    strip->ApplySize(50, 30);
    strip->get_transform()->set_localPosition(Vector3(0, 40, 0));
    strip->leftLink->Assign(target->get_transform(), 0.0f, 5.0f);
    strip->rightLink->Assign(target->get_transform(), 1.0f, -5.0f);
    // The links were filled in one by one and not through SetAnchorTarget, so the anchors have to
    // be refreshed and applied explicitly. The bottom and top links have no target, which leaves
    // those edges free. The width is 400 - 5 - 5 = 390.
    strip->RefreshAndApplyAnchors();
    EXPECT_EQ(strip->get_width(), 390);
    EXPECT_EQ(strip->get_height(), 30);
    EXPECT_EQ(LocalPosition(strip), Vector3(0, 40, 0));

    // Under an aspect lock the height follows the anchored width.
    KitWidget* badge = NewWidget("Badge", target->get_gameObject());
    badge->aspectLock = 1;
    badge->aspect = 2.0f;
    // The anchored width is 400 - 100 - 100 = 200. The vertical offsets of 0 would stretch the
    // height to the target's 300, but the lock overrides that with 200 / 2 = 100.
    badge->SetAnchorTarget(target->get_gameObject(), 100, 0, -100, 0);
    EXPECT_EQ(badge->get_width(), 200);
    EXPECT_EQ(badge->get_height(), 100);
}
}
