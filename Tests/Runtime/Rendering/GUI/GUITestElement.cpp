/*
 * Implements a GUI element whose rectangle, texture and borders are set directly by a test. Draw
 * logs the element's name and then renders only if there is something to render with, so tests of
 * order and visibility run without a graphics device. The class must be registered through
 * EnsureTestGUIElementRegistered before components of it are created.
 */
#include "Tests/Runtime/Rendering/GUI/GUITestElement.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/GUI/DrawGUITexture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

namespace kestrum::test
{
std::vector<std::string> TestGUIElement::drawn;

TestGUIElement::TestGUIElement(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

int32_t TestGUIElement::GetDynamicClassID() const
{
    return kClassID;
}

void TestGUIElement::Draw(const Rectf& cameraRect)
{
    // Recorded before the early return, so an element without a texture still counts as drawn.
    drawn.push_back(GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "");
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    // Pixels of the camera's rectangle, y down, as screen GUI draws.
    Matrix4x4f projection;
    // Passing the height as bottom and 0 as top is what makes y grow downwards.
    projection.SetOrtho(0.0f, cameraRect.width, cameraRect.height, 0.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(identity);
    device->SetWorldMatrix(identity);
    DrawGUITexture(rect, texture, borders[0], borders[1], borders[2], borders[3], color, nullptr);
}

Rectf TestGUIElement::GetScreenRect(const Rectf&)
{
    return rect;
}

void EnsureTestGUIElementRegistered()
{
    // The initialiser of a local static runs once, so repeated calls from fixtures do not declare
    // the class again.
    static const bool registered = [] {
        EnsureSceneGraphStarted();
        ClassRegistry::DeclareClass(TestGUIElement::kClassID, &RegisterClassFromType<TestGUIElement>, nullptr, nullptr,
                                    nullptr);
        ClassRegistry::Initialize();
        return true;
    }();
    (void)registered;
}
}
