// The location camera rig and its viewport fitter over the configured rectangles.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Screens/Locations/ViewportMode.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace CameraViewportFitterParts
{
using KestrumEngine::Rect;

// Compares with a tolerance because a blended rectangle is interpolated in floats: the 0.05 and
// 0.9 of the half-way case need not come out bit for bit.
void ExpectRect(Rect actual, Rect expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

class CameraViewportFitterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        auto* presentation = KestrumEngine::ScriptableObject::CreateInstance<PresentationConfig>();
        presentation->cameraRectA = kRectA;
        presentation->cameraRectB = kRectB;
        // The configuration must be in place before a test attaches a fitter, since no test hands
        // the rectangles over itself and attaching already fits the camera.
        GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        GameConfig::instance->presentationConfig = presentation;
        Forget();
    }
    void TearDown() override
    {
        Forget();
        GameConfig::instance = nullptr;
        GameFixture::TearDown();
    }
    // The flags, the blend amount and the mode are statics that outlive a test, so they are reset
    // both before and after each one. UseAlternate is written as a field here, without the setter
    // that makes fitters refit, and clearing Changed drops the handlers of earlier fitters.
    static void Forget()
    {
        CameraViewportFitter::fullScreen = false;
        CameraViewportFitter::blend = false;
        CameraViewportFitter::blendAmount = 0.0f;
        ViewportMode::UseAlternate = false;
        ViewportMode::Changed = nullptr;
    }
    static KestrumEngine::Camera* NewCamera(const char* name)
    {
        return KestrumEngine::GameObject::New(corvane::String::New(name))->AddComponent<KestrumEngine::Camera>();
    }

    static constexpr Rect kRectA{0.0f, 0.25f, 1.0f, 0.75f};
    static constexpr Rect kRectB{0.1f, 0.5f, 0.8f, 0.5f};
};

TEST_F(CameraViewportFitterTest, TheRectangleFollowsTheFlagsAndTheViewportMode)
{
    struct Case
    {
        bool fullScreen;
        bool blend;
        float amount;
        bool useB;
        Rect expected;
    };
    // The blend runs from the full screen at 0 to the configured rectangle at 1, and 2.5 counts as
    // 1. At 0.5 towards B, x is 0.5 * 0.1 = 0.05, y is 0.5 * 0.5 = 0.25, the width is 1 - 0.5 *
    // 0.2 = 0.9 and the height is 1 - 0.5 * 0.5 = 0.75. The row with both flags set shows that
    // full screen wins, as a blend of 1 alone would give A.
    const Case cases[] = {
        {false, false, 0.0f, false, kRectA},
        {false, false, 0.0f, true, kRectB},
        {true, false, 0.0f, true, Rect{0.0f, 0.0f, 1.0f, 1.0f}},
        {true, true, 1.0f, false, Rect{0.0f, 0.0f, 1.0f, 1.0f}},
        {false, true, 0.0f, false, Rect{0.0f, 0.0f, 1.0f, 1.0f}},
        {false, true, 1.0f, false, kRectA},
        {false, true, 2.5f, true, kRectB},
        {false, true, 0.5f, true, Rect{0.05f, 0.25f, 0.9f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "full " << c.fullScreen << " blend " << c.blend << " amount " << c.amount
                                        << " B " << c.useB);
        CameraViewportFitter::fullScreen = c.fullScreen;
        CameraViewportFitter::blend = c.blend;
        CameraViewportFitter::blendAmount = c.amount;
        KestrumEngine::Camera* camera = NewCamera("camera");
        // The choice of B is passed as an argument, so these rows never touch
        // ViewportMode::UseAlternate, which stays false.
        CameraViewportFitter::Attach(camera)->ApplyRect(c.useB);
        ExpectRect(camera->get_rect(), c.expected);
    }
}

TEST_F(CameraViewportFitterTest, AChangeOfTheViewportModeRefitsEveryEnabledFitterAtOnce)
{
    KestrumEngine::Camera* first = NewCamera("first");
    KestrumEngine::Camera* second = NewCamera("second");
    KestrumEngine::Camera* idle = NewCamera("idle");
    CameraViewportFitter::Attach(first);
    CameraViewportFitter::Attach(second);
    CameraViewportFitter::Attach(idle)->set_enabled(false);
    ExpectRect(first->get_rect(), kRectA);
    // The idle rectangle is noted rather than assumed, so the later check shows only that the
    // disabled fitter left it alone.
    const Rect idleBefore = idle->get_rect();

    // The setter is needed here: it raises the change that refits the cameras, with no ApplyRect
    // call and no frame run by the test.
    ViewportMode::set_UseAlternate(true);
    ExpectRect(first->get_rect(), kRectB);
    ExpectRect(second->get_rect(), kRectB);
    ExpectRect(idle->get_rect(), idleBefore);
}

TEST_F(CameraViewportFitterTest, AttachKeepsTheFitterAnObjectHasAndTheRigAttachesOnWake)
{
    KestrumEngine::Camera* camera = NewCamera("camera");
    CameraViewportFitter* fitter = CameraViewportFitter::Attach(camera);
    // A second fitter on the same object would make two components write one camera's rectangle,
    // so both the returned pointer and the component count are checked.
    EXPECT_EQ(CameraViewportFitter::Attach(camera), fitter);
    EXPECT_EQ(camera->get_gameObject()->GetComponents<CameraViewportFitter>()->get_Length(), 1);
    EXPECT_EQ(fitter->camera, camera);
    EXPECT_EQ(CameraViewportFitter::Attach(nullptr), nullptr);

    auto* rigged = KestrumEngine::GameObject::New(corvane::String::New("rig"));
    // The object stays inactive while it is put together, so the rig wakes only at
    // SetActive(true), when its camera field is already set.
    rigged->SetActive(false);
    auto* rig = rigged->AddComponent<LocationCameraRig>();
    rig->camera = rigged->AddComponent<KestrumEngine::Camera>();
    rigged->SetActive(true);
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(rigged->GetComponent<CameraViewportFitter>()));
    ExpectRect(rig->camera->get_rect(), kRectA);
}
}
