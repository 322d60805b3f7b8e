// The kit's object tools: children, layers, hierarchy queries, destruction while playing, depth
// shifts and renumbering, and activation that puts widgets back into their panels.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

namespace zindle_tools_object_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Runs the tools that create, relayer, destroy, reorder and activate objects on small trees and
// reads the outcome back from the objects. WidgetUnder plants widgets at known depths, against
// which computed depths are checked: a new widget goes one above the highest depth below its
// parent. Some results are immediate and others need a frame, so the place of RunFrame in a test
// matters.
class ZindleToolsObjectTest : public kestrum::test::KitPanelScene
{
protected:
    KitWidget* WidgetUnder(GameObject* parent, int32_t depth)
    {
        KitWidget* widget = ZindleTools::AddWidgetChild<KitWidget>(parent);
        // AddWidgetChild has already picked a depth of its own, so the wanted one has to be set
        // afterwards.
        widget->set_depth(depth);
        return widget;
    }
};

TEST_F(ZindleToolsObjectTest, ChildrenSitAtTheParentsOriginInItsLayerAndWidgetsComeInFront)
{
    GameObject* parent = NewHost("Parent");
    parent->set_layer(5);
    parent->get_transform()->set_position(Vector3(10.0f, 20.0f, 0.0f));
    GameObject* child = ZindleTools::CreateChild(parent);
    EXPECT_EQ(child->get_transform()->get_parent(), parent->get_transform());
    // The child's world position equals the parent's, so its local offset is zero.
    EXPECT_EQ(child->get_transform()->get_position(), Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(child->get_layer(), 5);

    WidgetUnder(parent, 3);
    WidgetUnder(parent, 7);
    KitWidget* added = ZindleTools::AddWidgetChild<KitWidget>(parent);
    EXPECT_EQ(added->get_drawDepth(), 8) << "one above the highest of 3 and 7";
    EXPECT_EQ(added->get_width(), 100);
    EXPECT_EQ(added->get_gameObject()->get_name()->ToUtf8(), "KitWidget");

    // With a second argument the tool copies that object instead of making an empty one; the
    // original stays a separate object.
    GameObject* copied = ZindleTools::CreateChild(parent, child);
    EXPECT_NE(copied, child);
    EXPECT_EQ(copied->get_transform()->get_parent(), parent->get_transform()) << "a prefab's copy goes under it too";
}

TEST_F(ZindleToolsObjectTest, AnAtlasSpriteIsSlicedOnlyWhenItsSpriteHasABorder)
{
    GameObject* parent = NewHost("Parent");
    KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Atlas"), NewMaterial("Atlas"));
    for (const char* name : {"plain", "framed"})
    {
        KitSpriteFrame* frame = KitSpriteFrame::New();
        frame->name = corvane::String::New(name);
        frame->SetArea(0, 0, 16, 16);
        atlas->spriteRecords->Add(frame);
    }
    // Both records have the same 16 x 16 area, so these insets are the only thing that can make
    // the second sprite NineSlice. They are set before the sprites are added, because the draw
    // mode is chosen at that point.
    atlas->spriteRecords->get_Item(1)->SetInsets(4, 4, 4, 4);
    KitSprite* plain = ZindleTools::AddAtlasSprite(parent, atlas, corvane::String::New("plain"));
    KitSprite* framed = ZindleTools::AddAtlasSprite(parent, atlas, corvane::String::New("framed"));
    EXPECT_EQ(plain->get_drawMode(), KitSpriteDrawMode::Whole);
    EXPECT_EQ(framed->get_drawMode(), KitSpriteDrawMode::NineSlice);
    EXPECT_EQ(framed->get_shownSpriteName()->ToUtf8(), "framed");
    // The first sprite under the empty parent has depth 0, so the second gets 0 + 1.
    EXPECT_EQ(framed->get_drawDepth(), 1) << "in front of the first";
}

TEST_F(ZindleToolsObjectTest, LayersHierarchyQueriesAndDestructionWhilePlaying)
{
    GameObject* top = NewHost("Top");
    GameObject* middle = ZindleTools::CreateChild(top);
    GameObject* bottom = ZindleTools::CreateChild(middle);
    // The first argument is the possible ancestor. An object counts as part of its own hierarchy,
    // and a null ancestor gives false, not an error.
    EXPECT_TRUE(ZindleTools::IsInHierarchyOf(top, bottom));
    EXPECT_TRUE(ZindleTools::IsInHierarchyOf(bottom, bottom));
    EXPECT_FALSE(ZindleTools::IsInHierarchyOf(bottom, top));
    EXPECT_FALSE(ZindleTools::IsInHierarchyOf(nullptr, top));
    EXPECT_EQ(ZindleTools::TopmostObject(bottom), top);

    // Starts at the children, so top keeps its layer of 0, whereas SetLayerRecursive includes the
    // object it is given.
    ZindleTools::SetLayerBelow(top->get_transform(), 8);
    EXPECT_EQ(top->get_layer(), 0) << "not the transform's own object";
    EXPECT_EQ(bottom->get_layer(), 8);
    ZindleTools::SetLayerRecursive(top, 9);
    EXPECT_EQ(top->get_layer(), 9);
    EXPECT_EQ(middle->get_layer(), 9);

    // Given a transform, the tool destroys the whole object, and bottom goes with it. Because
    // middle leaves its parent at once, a count of the children is right within the same frame,
    // although the object itself still lives until the frame ends.
    ZindleTools::DestroyObject(middle->get_transform());
    EXPECT_EQ(top->get_transform()->get_childCount(), 0) << "gone from its parent at once";
    EXPECT_TRUE(KitAlive(middle)) << "destroyed only at the end of the frame";
    m_Loop->RunFrame();
    EXPECT_FALSE(KitAlive(middle));
    EXPECT_FALSE(KitAlive(bottom));
}

TEST_F(ZindleToolsObjectTest, DepthShiftsMovePanelsOrTheWidgetsOfThePanelAbove)
{
    GameObject* loose = NewHost("Loose");
    WidgetUnder(loose, 4);
    // With no panel above there is nothing to shift against, so the depth stays at 4. A null
    // object is accepted and also gives 0.
    EXPECT_EQ(ZindleWidgetTools::ShiftDepth(loose, 1000), 0) << "below no panel";
    EXPECT_EQ(loose->GetComponentInChildren<KitWidget>()->get_drawDepth(), 4);
    EXPECT_EQ(ZindleWidgetTools::ShiftDepth(nullptr, 1000), 0);

    KitPanel* panel = NewPanel("Panel");
    GameObject* group = ZindleTools::CreateChild(panel->get_gameObject());
    KitWidget* first = WidgetUnder(group, 2);
    KitWidget* second = WidgetUnder(group, 5);
    KitPanel* inner = NewPanel("Inner", panel->get_gameObject());
    m_Loop->RunFrame();
    // The group has no panel of its own, so its widgets move inside the panel above: 2 + 10 = 12
    // and 5 + 10 = 15.
    EXPECT_EQ(ZindleWidgetTools::ShiftDepth(group, 10), 2);
    EXPECT_EQ(first->get_drawDepth(), 12);
    EXPECT_EQ(second->get_drawDepth(), 15);
    // This object carries a panel, so panel depths move instead, the nested one included, each
    // from 0 to 3. The result is not a count of what moved: it is 1 although two panels changed.
    EXPECT_EQ(ZindleWidgetTools::ShiftDepth(panel->get_gameObject(), 3), 1);
    EXPECT_EQ(panel->get_panelDepth(), 3);
    EXPECT_EQ(inner->get_panelDepth(), 3);
}

TEST_F(ZindleToolsObjectTest, TheNextDepthCanLeaveOutChildrenWithColliders)
{
    GameObject* parent = NewHost("Parent");
    WidgetUnder(parent, 3);
    KitWidget* button = WidgetUnder(parent, 9);
    button->get_gameObject()->AddComponent<KestrumEngine::BoxCollider>();
    // Over all children the highest depth is 9, which gives 10. With the flag the button is
    // skipped for its collider, and 3 + 1 = 4 is left.
    EXPECT_EQ(ZindleTools::NextWidgetDepth(parent), 10);
    EXPECT_EQ(ZindleTools::NextWidgetDepth(parent, true), 4);
}

TEST_F(ZindleToolsObjectTest, ActivatingATreePutsItsWidgetsBackIntoTheirPanel)
{
    KitPanel* panel = NewPanel("Panel");
    GameObject* group = ZindleTools::CreateChild(panel->get_gameObject());
    KitWidget* widget = WidgetUnder(group, 0);
    m_Loop->RunFrame();
    ZindleTools::SetTreeActive(group, false);
    EXPECT_FALSE(group->get_activeSelf());
    // Turns off the widget's own object as well, so the group has no active child when it comes
    // back on. In that case SetTreeActive activates the children too; otherwise the widget would
    // stay hidden under an active group.
    widget->get_gameObject()->SetActive(false);
    ZindleTools::SetTreeActive(group, true);
    EXPECT_TRUE(group->get_activeSelf());
    EXPECT_TRUE(widget->get_gameObject()->get_activeSelf()) << "no child was active: the children come on too";
    // The widget is in its panel again right after the call, with no further frame run.
    EXPECT_EQ(widget->panel, panel);
}
}
