/*
 * Checks that a camera's viewport is fitted to the area between two markers as a reference camera
 * sees them, and that its orthographic size is scaled by the viewport's height. The marker
 * positions are turned into fractions of the screen. The component does this during a frame, so
 * each change to its markers is followed by one frame before the camera is read.
 */
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Widgets/KitViewportCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_viewport_camera_tests
{
using KestrumEngine::Camera;
using KestrumEngine::Rect;
using KestrumEngine::Vector3;

// A camera that shows world units as pixels on the 1024 x 768 screen, the origin at its centre.
class KitViewportCameraTest : public kestrum::test::KitPanelScene
{
protected:
    void TearDown() override
    {
        // The camera components are destroyed first, while the scene that holds their objects
        // still exists.
        for (Camera* camera : m_Cameras)
            KestrumEngine::Object::DestroyImmediate(camera);
        KitPanelScene::TearDown();
    }
    Camera* NewOrthoCamera(const char* name, float size)
    {
        KestrumEngine::GameObject* host = NewHost(name);
        // Set back from the markers, which lie at z = 0, so that they are in front of the camera.
        host->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
        auto* camera = host->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(size);
        m_Cameras.push_back(camera);
        return camera;
    }
    KestrumEngine::Transform* NewMarker(const char* name, float x, float y)
    {
        KestrumEngine::Transform* marker = NewHost(name)->get_transform();
        marker->set_position(Vector3(x, y, 0.0f));
        return marker;
    }
    std::vector<Camera*> m_Cameras;
};

TEST_F(KitViewportCameraTest, TheViewportFollowsTheMarkersAndTheSizeItsHeight)
{
    struct Case
    {
        const char* name;
        float left, top, right, bottom;
        Rect viewport;
        float size;
    };
    const Case cases[] = {
        {"screen corners", -512, 384, 512, -384, Rect(0, 0, 1, 1), 4.0f},
        {"lower half", -512, 0, 512, -384, Rect(0, 0, 1, 0.5f), 2.0f},
        {"right quarter", 256, 384, 512, -384, Rect(0.75f, 0, 0.25f, 1), 4.0f},
        {"swapped markers", 512, -384, -512, 384, Rect(1, 1, -1, -1), -4.0f},
    };
    // The orthographic size is half the visible height: 384 * 2 = 768 units for 768 pixels, one
    // unit to a pixel.
    Camera* reference = NewOrthoCamera("Reference", 384.0f);
    Camera* own = NewOrthoCamera("Inset", 1.0f);
    auto* viewport = own->get_gameObject()->AddComponent<KitViewportCamera>();
    viewport->referenceCamera = reference;
    // The size for a viewport of full height. Half the height gives 4 * 0.5 = 2.
    viewport->fullHeightSize = 4.0f;
    m_Loop->RunFrame();
    // Nothing assigned this camera; the component found it on its own object.
    EXPECT_EQ(viewport->ownCamera, own);
    EXPECT_EQ(own->get_rect(), Rect(0, 0, 1, 1)) << "no markers, nothing changed";
    EXPECT_FLOAT_EQ(own->get_orthographicSize(), 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        viewport->topLeftMarker = NewMarker("TopLeft", c.left, c.top);
        viewport->bottomRightMarker = NewMarker("BottomRight", c.right, c.bottom);
        // For the right quarter, x = 256 lies 768 pixels from the left edge: 768 / 1024 = 0.75,
        // and the remaining 256 / 1024 gives the width of 0.25. Swapped markers are passed through
        // without sorting or clamping, so width, height and size turn negative.
        m_Loop->RunFrame();
        const Rect shown = own->get_rect();
        EXPECT_NEAR(shown.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(shown.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(shown.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(shown.height, c.viewport.height, 1e-5f);
        EXPECT_NEAR(own->get_orthographicSize(), c.size, 1e-4f);
    }
    viewport->bottomRightMarker = nullptr;
    // A value that no case produces; if the component still ran with one marker, it would
    // overwrite it.
    own->set_orthographicSize(3.0f);
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(own->get_orthographicSize(), 3.0f) << "a missing marker changes nothing";
}
}
