/*
 * Tests the root that scales a UI to the screen, the messages sent through all roots, and the
 * camera component that sizes an orthographic view to the screen in pixels. Screen sizes are faked
 * with UseScreen. The effective height is then read directly, while scales and camera sizes are
 * read after a frame, because the components write them during their update. The enabled roots sit
 * in one static list that broadcasts walk, so tests that change it have to leave it as they found
 * it.
 */
#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Kernel/KitOrthoCamera.h"
#include "WidgetKit/Kernel/KitRoot.h"

#include <gtest/gtest.h>

namespace kit_root_tests
{
// Counts the messages that reach its object.
class Listener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(Listener, KestrumEngine::CorvaneBehaviour)
    void OnKitTestMessage() { ++heard; }
    int32_t heard = 0;
};
}
// A broadcast names its receiver method by a string, so OnKitTestMessage is registered with the
// class to be found by that name.
CORVANE_DEFINE_CLASS(kit_root_tests::Listener, GameAssembly, "Tests.Kit", "Listener", corvane::kClassPublic,
                     CORVANE_METHOD(OnKitTestMessage))

namespace
{
using KestrumEngine::Camera;
using KestrumEngine::Vector3;
using kit_root_tests::Listener;

class KitRootTest : public kestrum::test::KitPanelScene
{
protected:
    // A script behaviour on a camera's object goes before its object (see the kit's other tests).
    static void DestroyFirst(KestrumEngine::Object* component) { KestrumEngine::Object::DestroyImmediate(component); }
};

// Following the screen, the height is the screen's own, held between 320 and 1536. With a fixed
// design it comes from the design size and from which sides are to match. The adjustment is the
// resulting height divided by the screen height passed in, for example 1536 / 2048 = 0.75 and 320
// / 200 = 1.6.
TEST_F(KitRootTest, TheUIHeightFollowsTheScreenOrTheDesign)
{
    struct Case
    {
        const char* name;
        int32_t screenWidth, screenHeight;
        KitRootScaling scaling;
        bool matchWidth, matchHeight;
        int32_t height;
        int32_t adjustedFor;
        float adjustment;
    };
    // The design is 720 high and 1280 wide. On a 1536 x 2048 screen, fitting the width needs 1280
    // * 2048 / 1536 = 1706.67, rounded to 1707. Matching both sides takes that larger height so
    // the whole design fits. Matching neither stays at 720, which fills the screen and cuts off
    // the sides. In the last row the height 0 is raised to 2, and the lower limit then gives 320 /
    // 2 = 160.
    const Case cases[] = {
        {"above the highest", 2732, 2048, KitRootScaling::FollowScreen, false, true, 1536, 2048, 0.75f},
        {"within the limits", 960, 640, KitRootScaling::FollowScreen, false, true, 640, 640, 1.0f},
        {"below the lowest", 480, 200, KitRootScaling::FollowScreen, false, true, 320, 200, 1.6f},
        {"design by height", 2048, 1536, KitRootScaling::FixedDesign, false, true, 720, 1536, 0.46875f},
        {"whole design in portrait", 1536, 2048, KitRootScaling::FixedDesign, true, true, 1707, 2048,
         1707.0f / 2048.0f},
        {"design by width", 1536, 2048, KitRootScaling::FixedDesignOnPhones, true, false, 1707, 2048,
         1707.0f / 2048.0f},
        {"design covering the screen", 1536, 2048, KitRootScaling::FixedDesign, false, false, 720, 2048,
         720.0f / 2048.0f},
        {"a height of zero counts as 2", 960, 640, KitRootScaling::FollowScreen, false, true, 640, 0, 160.0f},
    };
    // One root serves every row and no frame is run, so the height has to be worked out from the
    // current settings on each call, not remembered from the last one.
    KitRoot* root = NewHost("Root")->AddComponent<KitRoot>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseScreen(c.screenWidth, c.screenHeight);
        root->scalingMode = c.scaling;
        root->matchWidth = c.matchWidth;
        root->matchHeight = c.matchHeight;
        EXPECT_EQ(root->get_EffectiveHeight(), c.height);
        EXPECT_FLOAT_EQ(root->PixelAdjustmentFor(c.adjustedFor), c.adjustment);
    }
}

TEST_F(KitRootTest, EachFrameTheRootScalesTheUIToItsHeight)
{
    UseScreen(960, 640);
    KitRoot* root = NewHost("Root")->AddComponent<KitRoot>();
    m_Loop->RunFrame();
    // At a scale of 2 / height, a UI as high as the effective height spans two world units
    // whatever the screen is.
    EXPECT_EQ(root->get_transform()->get_localScale(), Vector3(2.0f / 640.0f, 2.0f / 640.0f, 2.0f / 640.0f));
    UseScreen(3000, 2000);
    m_Loop->RunFrame();
    // A screen 2000 high is above the upper limit, so the divisor is 1536.
    EXPECT_FLOAT_EQ(root->get_transform()->get_localScale().y, 2.0f / 1536.0f);
    EXPECT_EQ(KitRoot::get_allRoots()->count, 1);
    root->set_enabled(false);
    EXPECT_EQ(KitRoot::get_allRoots()->count, 0);
}

TEST_F(KitRootTest, AnOrthographicSizerUnderARootIsSwitchedOffWithAWarning)
{
    KestrumEngine::GameObject* rootHost = NewHost("Root");
    rootHost->AddComponent<KitRoot>();
    KestrumEngine::GameObject* cameraHost = NewHost("Camera");
    // The camera is placed under the root before the frame runs, so the sizer has a root above it
    // by the time it starts.
    cameraHost->get_transform()->set_parent(rootHost->get_transform());
    Camera* camera = cameraHost->AddComponent<Camera>();
    auto* sizer = cameraHost->AddComponent<KitOrthoCamera>();
    m_Loop->RunFrame();
    EXPECT_EQ(EntriesContaining("orthographic camera sizer under a UI root is switched off"), 1);
    EXPECT_FALSE(sizer->get_enabled());
    // An orthographic size is half the visible height, so 1 shows exactly the two world units that
    // a root scales its UI to.
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 1.0f);
    DestroyFirst(sizer);
}

TEST_F(KitRootTest, MessagesReachEveryRootAndWhatIsBelowIt)
{
    KestrumEngine::GameObject* first = NewHost("First");
    first->AddComponent<KitRoot>();
    KestrumEngine::GameObject* below = NewHost("Below");
    below->get_transform()->set_parent(first->get_transform());
    auto* deep = below->AddComponent<Listener>();
    KestrumEngine::GameObject* second = NewHost("Second");
    second->AddComponent<KitRoot>();
    auto* top = second->AddComponent<Listener>();
    auto* outside = NewHost("Outside")->AddComponent<Listener>();
    // Below hears the message through its parent, and Second hears it on the root's own object, so
    // both the root and its descendants are covered.
    KitRoot::Broadcast(corvane::String::New("OnKitTestMessage"));
    EXPECT_EQ(deep->heard, 1);
    EXPECT_EQ(top->heard, 1);
    EXPECT_EQ(outside->heard, 0) << "not under a root";
    // A null argument is reported as an error and not passed on to the receivers.
    KitRoot::SendToAllRoots(corvane::String::New("OnLanguageChanged"), nullptr);
    EXPECT_EQ(ErrorsContaining("SendToAllRoots needs an argument"), 1);
}

TEST_F(KitRootTest, TheSizerKeepsHalfTheCoveredPixelHeight)
{
    struct Case
    {
        const char* name;
        float viewportY, viewportHeight, scaleY;
        float size;
    };
    // The size is half of screen height * viewport height * vertical scale: 1136 / 2 = 568 for the
    // full screen, and 1136 * 0.5 / 2 = 284 when either factor is halved.
    const Case cases[] = {
        {"full screen", 0.0f, 1.0f, 1.0f, 568.0f},
        {"lower half", 0.0f, 0.5f, 1.0f, 284.0f},
        {"half scale", 0.0f, 1.0f, 0.5f, 284.0f},
    };
    UseScreen(640, 1136);
    KestrumEngine::GameObject* host = NewHost("Camera");
    Camera* camera = host->AddComponent<Camera>();
    auto* sizer = host->AddComponent<KitOrthoCamera>();
    m_Loop->RunFrame();
    EXPECT_TRUE(camera->get_orthographic());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera->set_rect(KestrumEngine::Rect(0.0f, c.viewportY, 1.0f, c.viewportHeight));
        host->get_transform()->set_localScale(Vector3(1.0f, c.scaleY, 1.0f));
        m_Loop->RunFrame();
        EXPECT_FLOAT_EQ(camera->get_orthographicSize(), c.size);
    }
    // Unchanged: no write, so a size set from elsewhere within the comparison's tolerance stays.
    camera->set_orthographicSize(284.00001f);
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 284.00001f);
    DestroyFirst(sizer);
}
}

namespace kit_root_broadcast_tests
{
using kit_root_tests::Listener;

class KitRootBroadcastTest : public kestrum::test::KitPanelScene
{
};

TEST_F(KitRootBroadcastTest, AFixedDesignHeightOf720ScalesEveryRootByOneOver360)
{
    // Following this screen would give 1440, which is within the limits, so a height of 720 can
    // only come from the design. The scale is then 2 / 720 = 1 / 360.
    UseScreen(1280, 1440);
    KitRoot* first = NewHost("First")->AddComponent<KitRoot>();
    KitRoot* second = NewHost("Second")->AddComponent<KitRoot>();
    for (KitRoot* root : {first, second})
        root->scalingMode = KitRootScaling::FixedDesign;
    m_Loop->RunFrame();
    for (KitRoot* root : {first, second})
    {
        EXPECT_EQ(root->get_EffectiveHeight(), 720);
        EXPECT_EQ(root->get_transform()->get_localScale(),
                  KestrumEngine::Vector3(1.0f / 360.0f, 1.0f / 360.0f, 1.0f / 360.0f));
    }
}

TEST_F(KitRootBroadcastTest, ADestroyedRootIsSkippedAndANullArgumentReachesNobody)
{
    KestrumEngine::GameObject* kept = NewHost("Kept");
    kept->AddComponent<KitRoot>();
    auto* heard = kept->AddComponent<Listener>();
    KestrumEngine::GameObject* gone = NewHost("Gone");
    KitRoot* goneRoot = gone->AddComponent<KitRoot>();
    KestrumEngine::Object::DestroyImmediate(gone);
    // Still listed, as a root destroyed while the list is being walked is, but no longer live.
    KitRoot::get_allRoots()->Append(goneRoot);
    // Two entries show that destroying the object had already taken its root off the list and that
    // the Append put it back.
    EXPECT_EQ(KitRoot::get_allRoots()->count, 2);
    // The walk meets a dead entry here and must pass over it, still reaching the live root.
    KitRoot::BroadcastToAll(corvane::String::New("OnKitTestMessage"));
    EXPECT_EQ(heard->heard, 1);
    // The count is taken right before the call, so whatever was logged earlier in the test does
    // not matter.
    const int before = LogCount();
    KitRoot::BroadcastToAll(corvane::String::New("OnKitTestMessage"), nullptr);
    EXPECT_EQ(heard->heard, 1);
    EXPECT_EQ(LogCount() - before, 1) << "one error and nothing else";
    // The list is static and would carry the dead root into later tests.
    KitRoot::get_allRoots()->RemoveFirst(goneRoot);
}
}
