// The stretch: its reference areas (a container widget, the UI camera under a root), its modes and
// where the size goes (sprite, widget, local scale), once or each frame.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/KitStretch.h"

#include <gtest/gtest.h>

namespace kit_stretch_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

class KitStretchTest : public kestrum::test::KitTextScene
{
protected:
    void TearDown() override
    {
        // The resize event is static and outlives a test. It is emptied before the scene goes, so
        // no stretch of this test can be called from a later one.
        UICamera::onScreenSizeChanged = nullptr;
        KitTextScene::TearDown();
    }
    // A 400 x 300 frame widget, the area of the 4:3 cases.
    GameObject* NewFrame(int32_t width = 400, int32_t height = 300)
    {
        GameObject* frame = NewHost("Frame");
        frame->AddComponent<KitWidget>()->SetSize(width, height);
        return frame;
    }
    // Returns before any loop frame has run, so a test can still set the factors, inset or camera
    // on the result. A null frame leaves the area to viewCamera.
    KitStretch* NewStretched(GameObject* host, GameObject* frame, int32_t mode)
    {
        auto* stretch = host->AddComponent<KitStretch>();
        stretch->frameObject = frame;
        stretch->mode = mode;
        return stretch;
    }
};

TEST_F(KitStretchTest, EachModeSizesTheWidgetFromTheFrame)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        // The factor multiplies the result per axis, the inset is taken off it, and designSize
        // gives the proportions for the fill and fit modes.
        Vector2 sizeFactor, designSize, inset;
        int32_t width, height;
    };
    // Worked rows on 400 x 300: mode 4 takes the height for both axes, 300 and 300 * 0.5 = 150.
    // Filling with 16:9 keeps the height and widens to 300 * 16 / 9 = 533; fitting keeps the width
    // and gives 400 * 9 / 16 = 225. Filling with 3:4 keeps the width and gives 400 * 4 / 3 = 533.
    // An axis that a mode leaves alone stays at the widget's own 100.
    const Case cases[] = {
        {"off, even with a container", 0, {1, 1}, {1, 1}, {0, 0}, 100, 100},
        {"horizontal, half of it", 1, {0.5f, 1}, {1, 1}, {0, 0}, 200, 100},
        {"vertical with an inset", 2, {1, 1}, {1, 1}, {0, 10}, 100, 290},
        {"both", 3, {1, 1}, {1, 1}, {0, 0}, 400, 300},
        {"both by height", 4, {1, 0.5f}, {1, 1}, {0, 0}, 300, 150},
        {"fill 16:9 on 4:3 widens", 5, {1, 1}, {16, 9}, {0, 0}, 533, 300},
        {"fit 16:9 in 4:3 shrinks the height", 6, {1, 1}, {16, 9}, {0, 0}, 400, 225},
        {"fill 3:4 on 4:3 heightens", 5, {1, 1}, {3, 4}, {0, 0}, 400, 533},
    };
    // The frame is shared by all cases, as a stretch only reads it; each case gets its own host.
    GameObject* frame = NewFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* host = NewHost("Stretched");
        auto* widget = host->AddComponent<KitWidget>();
        KitStretch* stretch = NewStretched(host, frame, c.mode);
        stretch->sizeFactor = c.sizeFactor;
        stretch->designSize = c.designSize;
        stretch->inset = c.inset;
        m_Loop->RunFrame();
        EXPECT_EQ(widget->get_width(), c.width);
        EXPECT_EQ(widget->get_height(), c.height);
        // The size went to the widget, so the scale must stay at one, or it would count twice.
        EXPECT_EQ(host->get_transform()->get_localScale(), Vector3(1.0f, 1.0f, 1.0f));
    }
}

TEST_F(KitStretchTest, TheUICameraUnderAScalingRootGivesTheRootsPixels)
{
    // With the root at its fixed design, the 1440 screen rows come to an adjustment of 0.5. The
    // camera's 1280 x 1440 pixels thus become 640 x 720 units.
    UseScreen(1280, 1440);
    GameObject* rootHost = NewHost("Root");
    KitRoot* root = rootHost->AddComponent<KitRoot>();
    root->scalingMode = KitRootScaling::FixedDesign;
    GameObject* eye = NewHost("Eye");
    eye->get_transform()->set_parent(rootHost->get_transform());
    auto* camera = eye->AddComponent<KestrumEngine::Camera>();
    GameObject* host = NewHost("Backdrop");
    // The stretch finds its root by itself among its parents, so the host must hang under the root
    // before the frame runs.
    host->get_transform()->set_parent(rootHost->get_transform());
    auto* widget = host->AddComponent<KitWidget>();
    // Without a container the camera set below supplies the area.
    KitStretch* stretch = NewStretched(host, nullptr, 3);
    stretch->viewCamera = camera;
    m_Loop->RunFrame();
    EXPECT_EQ(stretch->root, root);
    EXPECT_FLOAT_EQ(root->get_PixelAdjustment(), 0.5f);
    EXPECT_EQ(widget->get_width(), 640);
    EXPECT_EQ(widget->get_height(), 720);
    KestrumEngine::Object::DestroyImmediate(camera);
}

TEST_F(KitStretchTest, ASpriteLosesTheInsetInSheetUnitsAndAPlainObjectTakesTheSizeAsItsScale)
{
    GameObject* frame = NewFrame();
    KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Sheet"), NewTexturedMaterial("Sheet", 64, 64));
    // One sheet pixel counts as two units, so the inset of 4 takes off 4 * 2 = 8 of the width: 400
    // - 8 = 392.
    atlas->set_pixelScale(2.0f);
    GameObject* spriteHost = NewHost("Sprite");
    auto* sprite = spriteHost->AddComponent<KitSprite>();
    sprite->set_sourceAtlas(atlas);
    NewStretched(spriteHost, frame, 1)->inset = Vector2(4.0f, 0.0f);

    GameObject* plain = NewHost("Plain");
    // A z scale other than 1 shows whether the stretch writes only x and y.
    plain->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 7.0f));
    // This host has neither sprite nor widget, so the size has nowhere to go but the local scale.
    NewStretched(plain, frame, 3);
    m_Loop->RunFrame();
    EXPECT_EQ(sprite->get_width(), 392) << "8 units narrower than the frame";
    EXPECT_EQ(plain->get_transform()->get_localScale(), Vector3(400.0f, 300.0f, 7.0f)) << "the z scale is kept";
}

TEST_F(KitStretchTest, AOneShotStretchSwitchesOffAndRunsAgainOnAResize)
{
    GameObject* frame = NewFrame();
    GameObject* host = NewHost("Once");
    auto* widget = host->AddComponent<KitWidget>();
    // oneShot is left at its default here, and the stretch switches off after its first frame; the
    // second one has to turn it off explicitly.
    KitStretch* once = NewStretched(host, frame, 3);
    GameObject* everyFrame = NewHost("Always");
    auto* followed = everyFrame->AddComponent<KitWidget>();
    NewStretched(everyFrame, frame, 1)->oneShot = false;
    m_Loop->RunFrame();
    EXPECT_FALSE(once->get_enabled());
    // The container changes with no resize event, which only the stretch that still runs each
    // frame can notice.
    frame->GetComponent<KitWidget>()->SetSize(200, 100);
    m_Loop->RunFrame();
    EXPECT_EQ(widget->get_width(), 400) << "switched off, it keeps the old size";
    EXPECT_EQ(followed->get_width(), 200) << "the other follows each frame";
    ASSERT_NE(UICamera::onScreenSizeChanged, nullptr);
    // The handler works on a switched-off stretch as well and applies the size at once: no loop
    // frame runs before the checks.
    UICamera::onScreenSizeChanged->Invoke();
    EXPECT_EQ(widget->get_width(), 200);
    EXPECT_EQ(widget->get_height(), 100);
    // Destroying has to take the handler out of the static event, or the next Invoke would call
    // into a destroyed object.
    KestrumEngine::Object::DestroyImmediate(once);
    UICamera::onScreenSizeChanged->Invoke();
    SUCCEED() << "a destroyed stretch has left the resize event";
}
}
