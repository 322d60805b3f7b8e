#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Rendering/GUI/GUIElement.h"

#include <string>
#include <vector>

class Texture;

namespace kestrum::test
{
// A GUI element with a rectangle given by the test. It records its draws and, when it has a
// texture, draws it into its rectangle with the borders through DrawGUITexture in screen pixels
// (y down from the top of the camera's rectangle).
class TestGUIElement : public GUIElement
{
public:
    typedef GUIElement Super;
    static constexpr int32_t kClassID = 317;
    static constexpr char kClassName[] = "TestGUIElement";

    TestGUIElement(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetDynamicClassID() const override;
    void Draw(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Rectf rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Texture* texture = nullptr;
    int32_t borders[4] = {0, 0, 0, 0};
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // The names of the elements drawn, in order, across all test elements.
    static std::vector<std::string> drawn;
};

// Declares the test element class once and registers it.
void EnsureTestGUIElementRegistered();
}
