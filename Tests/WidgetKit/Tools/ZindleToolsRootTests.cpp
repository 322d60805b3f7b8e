// UI roots made on demand: the root with its event camera and panel, reused for its layer, a new
// one when the camera is of the other kind, and objects placed under the panel.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Audio/AudioListener.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace zindle_tools_root_tests
{
using KestrumEngine::Camera;
using KestrumEngine::GameObject;

// Asks CreateUiRoot for UI roots and checks what it builds, reuses or moves. Every request names
// this one layer, so a second 2D request returns the first panel, while a 3D request gets a root
// of its own. When a transform is given, the topmost object above it goes below the panel. The
// fixture's Root method records each panel it returns, and TearDown removes the trees that hold
// them.
constexpr int32_t kLayer = 5;

class ZindleToolsRootTest : public kestrum::test::KitTouchScene
{
protected:
    void TearDown() override
    {
        // The roots are made outside the test's hosts.
        for (KitPanel* panel : m_Panels)
        {
            // The list can hold one panel twice, as a reused root is recorded again. Destroying
            // the topmost object ends the whole tree, so a later entry may already be dead and
            // must be skipped.
            if (KitAlive(panel))
                KestrumEngine::Object::DestroyImmediate(ZindleTools::TopmostObject(panel->get_gameObject()));
        }
        KitTouchScene::TearDown();
    }
    KitPanel* Root(KestrumEngine::Transform* transform, bool advanced3D)
    {
        KitPanel* panel = ZindleWidgetTools::CreateUiRoot(transform, advanced3D, kLayer);
        m_Panels.push_back(panel);
        return panel;
    }
    std::vector<KitPanel*> m_Panels;
};

TEST_F(ZindleToolsRootTest, ANewRootHasAnEventCameraOfItsLayerOverTheOtherCamerasAndAPanel)
{
    Camera* scene = NewHost("Scene")->AddComponent<Camera>();
    // The new camera is expected one above this depth, 2 + 1 = 3, so that it draws after the
    // scene.
    scene->set_depth(2.0f);
    KitPanel* panel = Root(nullptr, false);
    ASSERT_TRUE(KitAlive(panel));
    GameObject* rootObject = panel->get_gameObject();
    EXPECT_TRUE(KitAlive(rootObject->GetComponent<KitRoot>()));
    EXPECT_EQ(rootObject->get_layer(), kLayer);
    EXPECT_EQ(rootObject->get_name()->ToUtf8(), "UI Root");
    UICamera* eventCamera = rootObject->GetComponentInChildren<UICamera>();
    ASSERT_TRUE(KitAlive(eventCamera));
    Camera* camera = eventCamera->OwnCamera();
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 1.0f);
    // 1 << 5 = 32 is a mask with the UI layer alone in it. The same bit is cleared from the scene
    // camera's mask below, so the two cameras do not both draw the interface.
    EXPECT_EQ(camera->get_cullingMask(), 1 << kLayer);
    EXPECT_FLOAT_EQ(camera->get_depth(), 3.0f) << "over the deepest camera";
    EXPECT_EQ(camera->get_clearFlags(), KestrumEngine::CameraClearFlags::Depth) << "another camera clears";
    EXPECT_EQ(scene->get_cullingMask() & (1 << kLayer), 0) << "the scene camera no longer draws the layer";
    EXPECT_TRUE(KitAlive(camera->GetComponent<KestrumEngine::AudioListener>())) << "nobody listened";

    EXPECT_EQ(Root(nullptr, false), panel) << "the layer's root is reused";
    // The layer would match the existing root, but its camera is orthographic, which rules it out
    // for a 3D request. The new root's camera is a perspective one.
    KitPanel* deep = Root(nullptr, true);
    EXPECT_NE(deep, panel) << "a 3D request does not take a 2D root";
    EXPECT_FALSE(deep->get_gameObject()->GetComponentInChildren<UICamera>()->OwnCamera()->get_orthographic());
}

TEST_F(ZindleToolsRootTest, AGivenObjectGoesUnderThePanelWithItsLayer)
{
    GameObject* screen = NewHost("Screen");
    GameObject* part = NewHost("Part");
    part->get_transform()->set_parent(screen->get_transform());
    // A scale other than 1 makes the reset visible when the object is put under the panel.
    screen->get_transform()->set_localScale(KestrumEngine::Vector3(3.0f, 3.0f, 1.0f));
    // The nested part is passed in, not screen, so the tool has to climb to the top before it
    // reparents. The layer still reaches part, below the object that was moved.
    KitPanel* panel = Root(part->get_transform(), false);
    EXPECT_EQ(screen->get_transform()->get_parent(), panel->get_transform()) << "the topmost object moves";
    EXPECT_EQ(screen->get_transform()->get_localScale(), KestrumEngine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(part->get_layer(), kLayer);

    // This panel is not recorded in m_Panels. It sits on the topmost object of the same tree,
    // which TearDown destroys through the first panel.
    KitPanel* own = ZindleWidgetTools::CreateUiRoot(part->get_transform(), false, kLayer);
    EXPECT_NE(own, panel) << "inside the root already: a panel of its own";
    EXPECT_EQ(own->get_gameObject(), ZindleTools::TopmostObject(part));
}
}
