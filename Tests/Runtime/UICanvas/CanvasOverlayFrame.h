#pragma once

// Overlay canvases drawn through the frame's canvas hooks on a real OpenGL ES device, for the tests
// of what the overlay pass draws.

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrum::test
{
// The real device's back buffer.
constexpr int32_t kOverlayFrameSide = 256;
// The frame is 16 units wide; the canvas's origin is at its centre.
constexpr float kOverlayUnit = kOverlayFrameSide / 16.0f;

class OverlayFrameScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kOverlayFrameSide; }
    int32_t GetHeight() const override { return kOverlayFrameSide; }
};

// Overlay canvases of quads drawn through the frame's canvas hooks on a real OpenGL ES device.
class OverlayFrame
{
public:
    explicit OverlayFrame(RealDevice& real) : m_Real(real), m_PreviousScreen(GetScreenManager()), m_Engine(real)
    {
        SetScreenManager(&m_Screen);
    }
    ~OverlayFrame()
    {
        for (Kestrum::GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Meshes.clear();
        for (Texture2D* texture : m_Textures)
            DeleteObjectImmediately(texture);
        for (Material* material : m_Materials)
            DeleteObjectImmediately(material);
        // The white texture is made on first request, by a case or by the cover query.
        if (Texture* white = FindBuiltinTexture("KestrumWhite"))
            DeleteObjectImmediately(white);
        DestroyDefaultCanvasMaterial();
        SetScreenManager(m_PreviousScreen);
    }

    UI::Canvas* NewOverlay(const char* name, int16_t sortingOrder, int32_t mode = UI::kScreenSpaceOverlay)
    {
        UI::Canvas* canvas = NewCanvasObject(name, nullptr, mode, m_Roots);
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    Kestrum::GameObject* NewChild(const char* name, Kestrum::GameObject* parent)
    {
        return NewCanvasChild(name, parent, m_Roots);
    }
    std::vector<Kestrum::GameObject*>& Roots() { return m_Roots; }

    // A quad from (x0, y0) to (x1, y1) in units around the canvas's centre.
    UI::CanvasRenderer* NewQuad(const char* name, Kestrum::GameObject* parent, float x0, float y0, float x1, float y1,
                                const ColorRGBAf& colour)
    {
        return NewCanvasQuad(name, parent,
                             Vector4f(x0 * kOverlayUnit, y0 * kOverlayUnit, x1 * kOverlayUnit, y1 * kOverlayUnit),
                             colour, GetDefaultCanvasMaterial(), m_Roots, m_Meshes);
    }
    // The whole frame's corners (bottom-left, bottom-right, top-right, top-left) in two triangles.
    UI::CanvasRenderer* NewFullFrameMesh(const char* name, Kestrum::GameObject* parent,
                                         const std::vector<uint16_t>& indices)
    {
        const float h = 8 * kOverlayUnit;
        return NewCanvasMesh(name, parent, {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}, {0, 0, 1, 0, 1, 1, 0, 1}, indices,
                             ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f), GetDefaultCanvasMaterial(), m_Roots, m_Meshes);
    }
    Texture2D* NewTexture(const ColorRGBA32& texel) { return NewTexture(1, 1, kTexFormatRGBA32, {texel}); }
    // A texture of the format, its texels row by row from the bottom, filtered bilinearly.
    Texture2D* NewTexture(int32_t width, int32_t height, TextureFormat format, const std::vector<ColorRGBA32>& texels)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(width, height, format, 0, 1, 1, nullptr));
        texture->SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture->Apply(false, false);
        return texture;
    }
    Material* NewMaterialCopy()
    {
        Material* material = Material::CreateMaterialCopy(*GetDefaultCanvasMaterial(), 61);
        m_Materials.push_back(material);
        return material;
    }

    // Brings the canvases up to date as the frame does before it renders.
    void Update()
    {
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        hooks.canvasBatchUpdate();
        hooks.canvasLayoutUpdate();
        hooks.canvasWillRender();
    }
    // What one frame of overlays did: its draws and triangles, and whether blending was on for the last.
    struct Drawn
    {
        int32_t drawCalls = 0;
        int32_t triangles = 0;
        bool blendingLast = false;
        // The program of the last draw.
        GLint programLast = 0;
    };
    // One frame: the canvases updated, a clear, then the overlays of display 0.
    RGBA8Image Render(Drawn& drawn)
    {
        Update();
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f), 1.0f, 0);
        const GfxFrameCounters before = device.GetFrameStats().counters;
        GetPlayerLoopHooks().canvasRenderDisplay(0);
        drawn.drawCalls = device.GetFrameStats().counters.drawCalls - before.drawCalls;
        drawn.triangles = device.GetFrameStats().counters.triangles - before.triangles;
        GLint blending = 0;
        device.GetCallLayer().gl.glGetIntegerv(GL_BLEND, &blending);
        drawn.blendingLast = blending != 0;
        device.GetCallLayer().gl.glGetIntegerv(GL_CURRENT_PROGRAM, &drawn.programLast);
        device.EndFrame();
        return m_Real.ReadFrame();
    }

private:
    RealDevice& m_Real;
    OverlayFrameScreen m_Screen;
    ScreenManager* m_PreviousScreen;
    RealDeviceEngineSetup m_Engine;
    std::vector<Kestrum::GameObject*> m_Roots;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    std::vector<Texture2D*> m_Textures;
    std::vector<Material*> m_Materials;
};

// The pixel's colour channels within 1 of the expected ones.
inline void ExpectOverlayPixel(const RGBA8Image& image, int32_t x, int32_t y, const ColorRGBA32& expected,
                               const char* what)
{
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    EXPECT_NEAR(p[0], expected.r, 1) << what;
    EXPECT_NEAR(p[1], expected.g, 1) << what;
    EXPECT_NEAR(p[2], expected.b, 1) << what;
}
}
