// The UI camera holder and how a starting screen, or a scene's own canvas that asks for it, gives
// its root canvas that camera.

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/UiCameraCanvas.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/String.h"
#include "Runtime/UICanvas/Canvas.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

// Named, so that its using-declarations stay out of the other test files of the batch.
namespace screen_camera_tests
{
using kestrum::test::NotingScreen;
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* Named(const char* text)
{
    return corvane::String::New(text);
}

Camera* NewCamera(const char* name)
{
    return GameObject::New(Named(name))->AddComponent<Camera>();
}

// Both components sit on one object, and the tests reach the UI camera through the holder with
// GetComponent<Camera>(). The holder is registered by the time AddComponent returns, because
// callers read UiCameraHolder::get_Instance() without running a frame.
UiCameraHolder* NewHolder(const char* name)
{
    GameObject* host = GameObject::New(Named(name));
    host->AddComponent<Camera>();
    return host->AddComponent<UiCameraHolder>();
}

class ScreenCameraTest : public kestrum::test::ScreenFixture
{
protected:
    // A screen with a root canvas of the render mode under it, drawn by the scene's own camera.
    NotingScreen* ScreenWithCanvas(const char* sceneName, int32_t renderMode, Camera* ownCamera)
    {
        // The screen does not start until the next Frame(). That leaves the caller room to finish
        // the canvas and to set flags such as keepsOwnCamera before the camera is handed over.
        NotingScreen* screen = Arrive(sceneName);
        GameObject* host = GameObject::New(Named("Canvas"));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(screen->get_transform(), false);
        m_Canvas = host->AddComponent<KestrumEngine::Canvas>();
        // The mode is written to the native canvas as the stored mode, which can differ from what
        // get_renderMode() reports: a canvas stored as screen space with a camera reads as overlay
        // while it has no camera.
        static_cast<UI::Canvas*>(m_Canvas->GetNativePointer())->SetStoredRenderMode(renderMode);
        m_Canvas->set_worldCamera(ownCamera);
        return screen;
    }

    // The canvas of the latest ScreenWithCanvas call. Each call replaces it, so a test that builds
    // several screens has to check one before it builds the next.
    KestrumEngine::Canvas* m_Canvas = nullptr;
};

// The plain case: the holder, the scene's camera and the root canvas all exist before the one
// Frame() in which the screen starts. That frame must swap the canvas's camera, switch off the old
// camera's object, register the screen and log neither error.
TEST_F(ScreenCameraTest, AStartingScreenDrawsWithTheUiCameraAndSwitchesItsOwnCameraOff)
{
    UiCameraHolder* holder = NewHolder("UI Camera");
    Camera* own = NewCamera("Screen Camera");
    NotingScreen* screen = ScreenWithCanvas("Shop", UI::kScreenSpaceCamera, own);
    Frame();
    EXPECT_TRUE(Object::op_Equality(m_Canvas->get_worldCamera(), holder->GetComponent<Camera>()));
    // The whole object of the scene's camera is switched off, so the check reads the active flag
    // of the object and not a flag of the camera component.
    EXPECT_FALSE(own->get_gameObject()->get_activeSelf());
    EXPECT_EQ(ErrorsContaining(SceneScreen::kNoUiCameraMessage), 0);
    EXPECT_EQ(ErrorsContaining(SceneScreen::kNoRootCanvasMessage), 0);
    EXPECT_EQ(ScreenLoader::GetScreen(Named("Shop")), screen);
}

TEST_F(ScreenCameraTest, WithoutAUiCameraOnlyACameraCanvasComplainsAndEveryCanvasKeepsItsCamera)
{
    // Without a holder, a canvas that needs a camera logs one error, while overlay and world space
    // canvases log none. In all three rows the canvas must keep the camera it came with and that
    // camera must stay on.
    const struct
    {
        const char* mode;
        int32_t renderMode;
        int errors;
    } cases[] = {{"screen space with a camera", UI::kScreenSpaceCamera, 1},
                 {"overlay", UI::kScreenSpaceOverlay, 0},
                 {"world space", UI::kWorldSpace, 0}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mode);
        // Errors add up over the rows, so each row compares the count before and after its own
        // frame. The second row, for example, starts from the one error left by the first and must
        // add 0.
        const int before = ErrorsContaining(SceneScreen::kNoUiCameraMessage);
        Camera* own = NewCamera("Screen Camera");
        ScreenWithCanvas(row.mode, row.renderMode, own);
        Frame();
        EXPECT_EQ(ErrorsContaining(SceneScreen::kNoUiCameraMessage) - before, row.errors);
        EXPECT_TRUE(Object::op_Equality(m_Canvas->get_worldCamera(), own));
        EXPECT_TRUE(own->get_gameObject()->get_activeSelf());
    }
}

TEST_F(ScreenCameraTest, AScreenWithoutARootCanvasLogsAndStillStarts)
{
    // With a holder present the missing root canvas is the one thing wrong here, so the error
    // counted below belongs to it.
    NewHolder("UI Camera");
    NotingScreen* screen = Arrive("Bare");
    Frame();
    EXPECT_EQ(ErrorsContaining(SceneScreen::kNoRootCanvasMessage), 1);
    EXPECT_EQ(ScreenLoader::GetScreen(Named("Bare")), screen) << "registered all the same";
}

TEST_F(ScreenCameraTest, AScreenThatKeepsItsOwnCameraIsLeftAlone)
{
    NewHolder("UI Camera");
    Camera* own = NewCamera("Screen Camera");
    NotingScreen* screen = ScreenWithCanvas("Own", UI::kScreenSpaceCamera, own);
    // This has to be set before Frame(), since the screen takes over the UI camera when it starts.
    // A holder is present, so the flag alone keeps the canvas and its camera unchanged.
    screen->keepsOwnCamera = true;
    Frame();
    EXPECT_TRUE(Object::op_Equality(m_Canvas->get_worldCamera(), own));
    EXPECT_TRUE(own->get_gameObject()->get_activeSelf());
}

// The registration is one shared slot that the newest holder takes over. A holder that is
// destroyed may empty the slot only if the slot still names that holder; otherwise destroying the
// first one would lose the second, which is still in use.
TEST_F(ScreenCameraTest, AHolderGoingAwayClearsOnlyItsOwnRegistration)
{
    UiCameraHolder* first = NewHolder("First");
    EXPECT_EQ(UiCameraHolder::get_Instance(), first);
    UiCameraHolder* second = NewHolder("Second");
    EXPECT_EQ(UiCameraHolder::get_Instance(), second) << "the latest to wake";
    Object::DestroyImmediate(first->get_gameObject());
    EXPECT_EQ(UiCameraHolder::get_Instance(), second) << "another holder's end leaves the registration";
    Object::DestroyImmediate(second->get_gameObject());
    EXPECT_EQ(UiCameraHolder::get_Instance(), nullptr);
    // An emptied slot must accept a new holder, so the loss of the last one is not final.
    UiCameraHolder* third = NewHolder("Third");
    EXPECT_EQ(UiCameraHolder::get_Instance(), third);
}

// A scene's own camera canvas (the heroes panel's) is drawn by the UI camera once it starts; without
// one it says so and keeps drawing over the scene with no camera.
TEST_F(ScreenCameraTest, ACanvasAskingForTheUiCameraTakesItOnStartOrLogsWhyNot)
{
    // The pass with a holder comes first and destroys it at its end, so the second pass really
    // runs without one.
    for (bool withHolder : {true, false})
    {
        SCOPED_TRACE(withHolder ? "with the UI camera" : "without one");
        UiCameraHolder* holder = withHolder ? NewHolder("UI Camera") : nullptr;
        const int before = ErrorsContaining(UiCameraCanvas::kNoUiCameraMessage);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Named("Panel")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // This canvas has no screen above it and gets its camera through its own UiCameraCanvas
        // component, unlike the canvases built by ScreenWithCanvas.
        auto* canvas = host->AddComponent<KestrumEngine::Canvas>();
        static_cast<UI::Canvas*>(canvas->GetNativePointer())->SetStoredRenderMode(UI::kScreenSpaceCamera);
        host->AddComponent<UiCameraCanvas>();
        EXPECT_FALSE(Object::op_Implicit(canvas->get_worldCamera())) << "not before it starts";
        Frame();
        if (withHolder)
        {
            EXPECT_TRUE(Object::op_Equality(canvas->get_worldCamera(), holder->GetComponent<Camera>()));
            EXPECT_EQ(canvas->get_renderMode(), KestrumEngine::RenderMode::ScreenSpaceCamera);
            // Destroying the holder here also clears its registration. If it stayed, the next pass
            // would find a UI camera and log nothing.
            Object::DestroyImmediate(holder->get_gameObject());
        }
        else
        {
            EXPECT_FALSE(Object::op_Implicit(canvas->get_worldCamera()));
            // The stored mode is still screen space with a camera, but without a camera the canvas
            // reports overlay, which draws straight over the scene.
            EXPECT_EQ(canvas->get_renderMode(), KestrumEngine::RenderMode::ScreenSpaceOverlay);
        }
        EXPECT_EQ(ErrorsContaining(UiCameraCanvas::kNoUiCameraMessage) - before, withHolder ? 0 : 1);
    }
}
}
