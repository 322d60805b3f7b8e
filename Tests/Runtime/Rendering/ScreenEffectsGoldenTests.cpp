// Golden frames of what cameras draw around the scene: a bordered GUI texture over a camera's
// image, and lens flares and halos over a dark scene, on a real OpenGL ES device.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/GUI/GUITestElement.h"
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrum::test
{
namespace
{
using EffectsGoldenTest = RealDeviceSceneTest;

// The pixel (x, y) from the top-left corner of the frame.
const uint8_t* Pixel(const RGBA8Image& image, int32_t x, int32_t y)
{
    // Four bytes per pixel, rows stored from the top without gaps. In an image 128 wide, (8, 8)
    // starts at byte (8 * 128 + 8) * 4 = 4128. The coordinates are not checked, so they must lie
    // inside the image.
    return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

// Compares red, green and blue and ignores alpha. A tolerance of 0 asks for an exact match.
void ExpectPixel(const RGBA8Image& image, int32_t x, int32_t y, int r, int g, int b, int tolerance)
{
    const uint8_t* p = Pixel(image, x, y);
    EXPECT_NEAR(p[0], r, tolerance) << "at " << x << ", " << y;
    EXPECT_NEAR(p[1], g, tolerance) << "at " << x << ", " << y;
    EXPECT_NEAR(p[2], b, tolerance) << "at " << x << ", " << y;
}

TEST_F(EffectsGoldenTest, ABorderedGUITextureOverACamera)
{
    // 16 x 16: a 4-texel frame of two colours (orange left and bottom rows, blue right and top)
    // around a green centre; the corners keep their size, the centre and edges stretch.
    Texture2D& texture = NewTexture(16, 16, [](int32_t x, int32_t y) {
        // Row 0 is the bottom of the texture. This test comes before the blue one, so the two
        // mixed corners turn orange: texel (2, 14) is orange although it is in the top rows. Only
        // the corner where both are below 4 is near-white.
        if (x < 4 || y < 4)
            return (x < 4 && y < 4) ? ColorRGBA32(250, 250, 250, 255) : ColorRGBA32(240, 140, 20, 255);
        if (x >= 12 || y >= 12)
            return ColorRGBA32(30, 60, 220, 255);
        return ColorRGBA32(40, 200, 80, 255);
    });
    Kestrum::GameObject* gameObject = NewGameObject("Panel");
    m_Roots.push_back(gameObject);
    TestGUIElement& panel = *AddNewComponent<TestGUIElement>(*gameObject);
    // Covers x from 16 to 112 and y from 24 to 88 on the frame, which is where the probed pixels
    // below come from.
    panel.rect = Rectf(16.0f, 24.0f, 96.0f, 64.0f);
    panel.texture = &texture;
    // The borders equal the 4-texel frame of the texture. The 8 x 8 centre is therefore stretched
    // over the remaining 88 x 56 pixels.
    for (int32_t& border : panel.borders)
        border = 4;
    GUILayer& layer = *AddNewComponent<GUILayer>(*m_Camera->GetGameObjectPtr());

    // The clear colour reappears in the first check outside the panel: 0.1 * 255 = 25.5 reads back
    // as 26, and 0.2 * 255 as 51.
    BeginCameraFrame(ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f));
    layer.Render();
    const RGBA8Image image = EndFrame();
    // y runs down from the top in GUI space: the texture's bottom row is at the rectangle's bottom.
    ExpectPixel(image, 8, 8, 26, 26, 51, 0);
    ExpectPixel(image, 64, 56, 40, 200, 80, 0);
    // One pixel in from the left edge and two up from the bottom edge at 88, so inside the
    // near-white corner. Were the texture drawn upside down, an orange corner would show here.
    ExpectPixel(image, 17, 86, 250, 250, 250, 0);
    ExpectPixel(image, 17, 56, 240, 140, 20, 0);
    // Two pixels in from the right edge and one below the top, inside the blue corner.
    ExpectPixel(image, 110, 25, 30, 60, 220, 0);
    // The corner keeps its four pixels: the edge begins at 20.
    ExpectPixel(image, 19, 56, 240, 140, 20, 0);
    ExpectPixel(image, 20, 56, 40, 200, 80, 0);
    m_Real->RecordDriver("gui-texture-borders-es3");
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + "gui-texture-borders-es3.png", "gui-texture-borders-es3",
                              GoldenRule::kExact));
}

// A soft disc (A) and a ring (B), both white with alpha, bilinear.
ColorRGBA32 SoftDisc(int32_t x, int32_t y)
{
    // Maps texel centres of a 32-texel side onto -1 to 1: x = 0 gives -0.96875 and x = 31 gives
    // 0.96875. The divisor is fixed, so both patterns fit only 32 x 32 textures.
    const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The falloff is (1 - d) squared, so d = 0.5 gives 63. Both factors are clamped, because
    // beyond d = 1 the square of a negative number would light the corners up again.
    const uint8_t v = static_cast<uint8_t>(255.0f * std::max(0.0f, 1.0f - d) * std::max(0.0f, 1.0f - d));
    return ColorRGBA32(v, v, v, v);
}

ColorRGBA32 Ring(int32_t x, int32_t y)
{
    const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Full strength at radius 0.7, falling linearly to zero 0.125 away on either side, so the ring
    // lies between about 0.575 and 0.825.
    const float band = std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 8.0f);
    const uint8_t v = static_cast<uint8_t>(255.0f * band);
    return ColorRGBA32(v, v, v, v);
}

TEST_F(EffectsGoldenTest, TwoFlaresAndThreeHalosOverADarkScene)
{
    // The manager has to exist before GetHaloManager is dereferenced; Destroy below is the
    // counterpart.
    HaloManager::Create();
    HaloManager& halos = *GetHaloManager();
    struct HaloPlacement
    {
        Vector3f position;
        ColorRGBA32 color;
        float size;
    };
    const HaloPlacement haloPlacements[] = {{Vector3f(-2.5f, 2.0f, 9.0f), ColorRGBA32(255, 80, 40, 255), 1.5f},
                                            {Vector3f(2.5f, 2.0f, 9.0f), ColorRGBA32(60, 255, 90, 255), 1.0f},
                                            {Vector3f(0.0f, -1.5f, 7.0f), ColorRGBA32(70, 110, 255, 255), 2.0f}};
    // AddHalo supplies the handle that UpdateHalo then fills. The colours are checked at the end
    // in this same order: red, green, blue.
    for (const HaloPlacement& placement : haloPlacements)
        halos.UpdateHalo(halos.AddHalo(), placement.position, placement.color, 1, placement.size);

    Texture2D& disc = NewTexture(32, 32, &SoftDisc, 1);
    Texture2D& ring = NewTexture(32, 32, &Ring, 1);
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    struct FlarePlacement
    {
        Texture2D* texture;
        Vector3f position;
        ColorRGBAf color;
    };
    const FlarePlacement flarePlacements[] = {
        {&disc, Vector3f(-2.0f, -2.5f, 10.0f), ColorRGBAf(1.0f, 0.9f, 0.6f, 1.0f)},
        {&ring, Vector3f(3.0f, -3.0f, 10.0f), ColorRGBAf(0.5f, 0.8f, 1.0f, 1.0f)}};
    for (const FlarePlacement& placement : flarePlacements)
    {
        auto* flare = KS_NEW(Flare, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(flare);
        m_Objects.push_back(flare);
        FlareElement elements[3];
        const float positions[3] = {0.0f, 0.5f, 1.3f};
        const float sizes[3] = {12.0f, 5.0f, 8.0f};
        for (int i = 0; i < 3; ++i)
        {
            elements[i].position = positions[i];
            elements[i].size = sizes[i];
            elements[i].useLightColor = 1;
            elements[i].fade = 1;
        }
        flare->SetElements(elements, 3);
        flare->SetTexture(placement.texture);
        flare->SetTextureLayout(2);
        flare->SetUseFog(false);
        // The slot is reserved first and then filled with the flare, its position and its colour
        // through the returned index.
        const int32_t index = flares.AddFlare();
        flares.UpdateFlare(index, flare, placement.position, false, placement.color, 1, 6, 1.0f, 1000.0f);
    }

    // Gives the dark corner checked below: 0.02 * 255 is about 5 and 0.05 * 255 about 13.
    BeginCameraFrame(ColorRGBAf(0.02f, 0.02f, 0.05f, 1.0f));
    CullingOutput culling;
    halos.Render(culling, nullptr);
    GfxDeviceGLES& device = m_Real->Device();
    // The halos have already been drawn in this frame, so the counter is taken as a difference
    // around RenderFlares. The two flares have six elements in all, yet two draws are expected, so
    // elements with the same texture must be batched.
    const int32_t drawsBefore = device.GetFrameStats().counters.drawCalls;
    flares.RenderFlares();
    EXPECT_EQ(device.GetFrameStats().counters.drawCalls - drawsBefore, 2) << "one draw per texture";
    // The checks below use only this image, so both managers can go first. The references halos
    // and flares must not be used after that.
    const RGBA8Image image = EndFrame();
    HaloManager::Destroy();
    DestroyFlareManager();

    // The frame's corner stays dark; each halo's centre glows in its colour.
    ExpectPixel(image, 2, 2, 5, 5, 13, 2);
    const uint8_t* red = Pixel(image, 35, 37);
    EXPECT_GT(red[0], 120);
    // Brightness alone would also pass for a white glow; the margin of 60 over another channel
    // shows that the tint was applied. The third halo is tested for its blue level only.
    EXPECT_GT(red[0], red[2] + 60);
    const uint8_t* green = Pixel(image, 92, 37);
    EXPECT_GT(green[1], 120);
    EXPECT_GT(green[1], green[0] + 60);
    const uint8_t* blue = Pixel(image, 64, 91);
    EXPECT_GT(blue[2], 120);
    m_Real->RecordDriver("flares-halos-es3");
    EXPECT_TRUE(
        MatchesGolden(image, GoldenFolderGLES() + "flares-halos-es3.png", "flares-halos-es3", GoldenRule::kSoft));
}
}
}
