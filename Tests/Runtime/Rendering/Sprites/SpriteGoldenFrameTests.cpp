// Golden frames of sprites drawn through the sprite renderer's direct and batched paths on a real
// OpenGL ES device, with fixed matrices: a point-sampled quad, the same mirrored, a tinted tight
// mesh blended over a coloured clear and 200 batched sprites on two sorting layers.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteBatch.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteOutlineFixtures.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TagManagerTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
constexpr int32_t kFrameSide = 128;
// The frame spans -0.64..0.64 units: one unit is 100 pixels.
constexpr float kHalfExtent = 0.64f;
const ColorRGBAf kClearColour(0.2f, 0.3f, 0.5f, 1.0f);

// The sprites of one frame drawn with the built-in sprite material on a real device.
class SpriteGoldenFrame
{
public:
    explicit SpriteGoldenFrame(RealDevice& real) : m_Real(real), m_Engine(real)
    {
        // Sorting layers "Default" (value 0) and "Front" (ID 42, value 1).
        m_Tags = ProduceManager<TagManager>();
        m_Tags->Reset();
        StoredTags stored{{}, {}, {{CoreString("Default"), 0}, {CoreString("Front"), 42}}};
        ReadObject(*m_Tags, WriteStreamed(stored));
        SetManagerInSlot(kTagManagerSlot, m_Tags);
        Shader* shader = GetBuiltinSpriteDefaultShader();
        m_Material = Material::CreateNew(shader != nullptr ? shader->GetInstanceID() : 0, 61);
    }
    ~SpriteGoldenFrame()
    {
        for (Kestrum::GameObject* root : m_Roots)
            DestroyHierarchy(root);
        for (Sprite* sprite : m_Sprites)
            DeleteObjectImmediately(sprite);
        for (Texture2D* texture : m_Textures)
            DeleteObjectImmediately(texture);
        DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(GetBuiltinSpriteDefaultShader());
        ForgetEngineShaders();
        SetManagerInSlot(kTagManagerSlot, nullptr);
        DeleteObjectImmediately(m_Tags);
    }

    // A point-sampled texture of the RGBA pixels (row 0 at the bottom), readable.
    Texture2D& NewTexture(int32_t width, int32_t height, const std::vector<ColorRGBA32>& pixels)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return *texture;
    }

    Sprite& NewSprite(Texture2D& texture, float pixelsToUnits, int32_t meshType)
    {
        auto* sprite = KS_NEW(Sprite, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(sprite);
        m_Sprites.push_back(sprite);
        const Rectf rect(0, 0, float(texture.GetDataWidth()), float(texture.GetDataHeight()));
        sprite->Initialize(&texture, rect, Vector2f(0.5f, 0.5f), pixelsToUnits, 0, meshType, Vector4f(0, 0, 0, 0),
                           false, nullptr);
        sprite->AwakeFromLoad(4);
        return *sprite;
    }

    // A renderer of the sprite at the position (units) with the default sprite material.
    SpriteRenderer& NewRenderer(Sprite& sprite, float x, float y)
    {
        Kestrum::GameObject* gameObject = NewGameObject("Sprite");
        m_Roots.push_back(gameObject);
        SpriteRenderer* renderer = AddNewComponent<SpriteRenderer>(*gameObject);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        renderer->SetSprite(sprite.GetInstanceID());
        m_Positions.push_back(Vector3f(x, y, 0.0f));
        m_Renderers.push_back(renderer);
        return *renderer;
    }

    // Clears to the colour, then draws every renderer alone (with its world matrix set) or, when
    // batched, all of them through one batch in the order of their sorting keys.
    RGBA8Image Render(bool batched)
    {
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        device.SetViewport(RectInt{0, 0, kFrameSide, kFrameSide});
        device.Clear(kGfxClearColor | kGfxClearDepth, kClearColour, 1.0f, 0);
        Matrix4x4f projection, identity;
        projection.SetScale(Vector3f(1.0f / kHalfExtent, 1.0f / kHalfExtent, 1.0f));
        identity.SetIdentity();
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        const ShaderChannelAssignments* channels = m_Material->SetPass(0, GetGlobalShaderState());
        EXPECT_NE(channels, nullptr);
        if (channels != nullptr)
        {
            std::vector<SpriteBatchNode> nodes;
            for (size_t i = 0; i < m_Renderers.size(); ++i)
            {
                Matrix4x4f world;
                world.SetTranslate(m_Positions[i]);
                nodes.push_back(SpriteBatchNode{m_Renderers[i], world});
            }
            std::stable_sort(nodes.begin(), nodes.end(), [](const SpriteBatchNode& a, const SpriteBatchNode& b) {
                return a.renderer->GetSortingKey() < b.renderer->GetSortingKey();
            });
            if (batched)
            {
                SpriteRenderer::RenderMultiple(nodes.data(), nodes.size(), *channels);
            }
            else
            {
                for (const SpriteBatchNode& node : nodes)
                {
                    device.SetWorldMatrix(node.worldMatrix);
                    node.renderer->RenderWithChannels(0, *channels);
                }
            }
        }
        device.EndFrame();
        return CropBottomLeft(m_Real.ReadFrame(), kFrameSide);
    }

private:
    RealDevice& m_Real;
    RealDeviceEngineSetup m_Engine;
    TagManager* m_Tags = nullptr;
    Material* m_Material = nullptr;
    std::vector<Kestrum::GameObject*> m_Roots;
    std::vector<Texture2D*> m_Textures;
    std::vector<Sprite*> m_Sprites;
    std::vector<SpriteRenderer*> m_Renderers;
    std::vector<Vector3f> m_Positions;
};

// The pixel at (column, row) counted from the bottom-left corner.
void ExpectSpritePixel(const RGBA8Image& frame, int32_t column, int32_t row, int r, int g, int b, int tolerance)
{
    const uint8_t* pixel = &frame.pixels[(size_t(frame.height - 1 - row) * size_t(frame.width) + size_t(column)) * 4];
    EXPECT_NEAR(pixel[0], r, tolerance) << "at " << column << ", " << row;
    EXPECT_NEAR(pixel[1], g, tolerance) << "at " << column << ", " << row;
    EXPECT_NEAR(pixel[2], b, tolerance) << "at " << column << ", " << row;
}

// Four opaque quadrants (bottom left red, bottom right green, top left blue, top right yellow)
// with a white texel in the bottom-left corner, 8 x 8 texels.
std::vector<ColorRGBA32> QuadrantTexels()
{
    std::vector<ColorRGBA32> texels;
    for (int32_t y = 0; y < 8; ++y)
    {
        for (int32_t x = 0; x < 8; ++x)
        {
            const bool right = x >= 4, top = y >= 4;
            ColorRGBA32 texel = !top ? (right ? ColorRGBA32(30, 200, 40, 255) : ColorRGBA32(220, 30, 20, 255))
                                     : (right ? ColorRGBA32(240, 230, 20, 255) : ColorRGBA32(30, 60, 220, 255));
            if (x == 0 && y == 0)
                texel = ColorRGBA32(255, 255, 255, 255);
            texels.push_back(texel);
        }
    }
    return texels;
}

void ExpectGolden(RealDevice& real, const RGBA8Image& frame, const std::string& name, GoldenRule rule)
{
    ASSERT_EQ(frame.width, kFrameSide);
    ASSERT_EQ(frame.height, kFrameSide);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + name + ".png", name, rule));
}

// 8 x 8 texels at 12.5 pixels a unit: 64 x 64 pixels in the middle of the frame, 8 per texel.
void ExpectQuadFrame(RealDevice& real, const std::string& suffix)
{
    SpriteGoldenFrame frame(real);
    Texture2D& texture = frame.NewTexture(8, 8, QuadrantTexels());
    frame.NewRenderer(frame.NewSprite(texture, 12.5f, Sprite::kMeshFullRect), 0.0f, 0.0f);
    const RGBA8Image image = frame.Render(false);
    ExpectSpritePixel(image, 36, 36, 255, 255, 255, 0);
    ExpectSpritePixel(image, 60, 52, 220, 30, 20, 0);
    ExpectSpritePixel(image, 80, 52, 30, 200, 40, 0);
    ExpectSpritePixel(image, 48, 80, 30, 60, 220, 0);
    ExpectSpritePixel(image, 80, 80, 240, 230, 20, 0);
    ExpectSpritePixel(image, 2, 2, 51, 76, 128, 0);
    ExpectSpritePixel(image, 125, 125, 51, 76, 128, 0);
    ExpectGolden(real, image, "sprite-quad-" + suffix, GoldenRule::kExact);
}

// The quad at half size mirrored on x (left) and on y (right).
void ExpectFlippedFrame(RealDevice& real, const std::string& suffix)
{
    SpriteGoldenFrame frame(real);
    Texture2D& texture = frame.NewTexture(8, 8, QuadrantTexels());
    Sprite& sprite = frame.NewSprite(texture, 25.0f, Sprite::kMeshFullRect);
    frame.NewRenderer(sprite, -0.32f, 0.0f).SetFlipX(true);
    frame.NewRenderer(sprite, 0.32f, 0.0f).SetFlipY(true);
    const RGBA8Image image = frame.Render(false);
    // Left: 16..48 wide; mirrored on x the white texel sits bottom right.
    ExpectSpritePixel(image, 46, 49, 255, 255, 255, 0);
    ExpectSpritePixel(image, 20, 52, 30, 200, 40, 0);
    ExpectSpritePixel(image, 44, 76, 30, 60, 220, 0);
    // Right: 80..112; mirrored on y the white texel sits top left.
    ExpectSpritePixel(image, 81, 78, 255, 255, 255, 0);
    ExpectSpritePixel(image, 84, 52, 30, 60, 220, 0);
    ExpectSpritePixel(image, 108, 76, 30, 200, 40, 0);
    ExpectSpritePixel(image, 64, 64, 51, 76, 128, 0);
    ExpectGolden(real, image, "sprite-flipped-" + suffix, GoldenRule::kExact);
}

// A ring with a half-transparent band, traced into a tight mesh, tinted and blended.
void ExpectTightFrame(RealDevice& real, const std::string& suffix)
{
    SpriteGoldenFrame frame(real);
    std::vector<ColorRGBA32> texels;
    for (int32_t y = 0; y < 48; ++y)
    {
        for (int32_t x = 0; x < 48; ++x)
        {
            const float dx = x + 0.5f - 24, dy = y + 0.5f - 24;
            const float distance = std::sqrt(dx * dx + dy * dy);
            uint8_t alpha = 0;
            if (distance <= 22 && distance >= 9)
                alpha = distance > 16 ? 255 : 128;
            texels.push_back(ColorRGBA32(250, 250, 120, alpha));
        }
    }
    Texture2D& texture = frame.NewTexture(48, 48, texels);
    Sprite& sprite = frame.NewSprite(texture, 50.0f, Sprite::kMeshTight);
    EXPECT_GT(sprite.GetRenderData().GetSharedData()->vertices.size(), 4u);
    frame.NewRenderer(sprite, 0.0f, 0.0f).SetColor(ColorRGBAf(1.0f, 0.5f, 0.5f, 0.8f));
    const RGBA8Image image = frame.Render(false);
    // The opaque band: texel (250, 125, 60) at alpha 0.8 over the clear.
    ExpectSpritePixel(image, 64 + 38, 64, 210, 115, 74, 3);
    // The hole and the corners show the clear colour.
    ExpectSpritePixel(image, 64, 64, 51, 76, 128, 0);
    ExpectSpritePixel(image, 18, 18, 51, 76, 128, 0);
    ExpectGolden(real, image, "sprite-tight-" + suffix, GoldenRule::kFiltered);
}

// 200 half-transparent sprites in a grid, batched; every second one on the front layer.
void ExpectBatchFrame(RealDevice& real, const std::string& suffix)
{
    SpriteGoldenFrame frame(real);
    std::vector<ColorRGBA32> texels(16, ColorRGBA32(255, 255, 255, 255));
    Texture2D& texture = frame.NewTexture(4, 4, texels);
    // 8 pixels wide, 6.3 apart: each front sprite overlaps its back neighbours. The columns start a
    // quarter pixel in, so that no left or right edge falls on a pixel centre.
    Sprite& sprite = frame.NewSprite(texture, 50.0f, Sprite::kMeshFullRect);
    for (int32_t i = 0; i < 200; ++i)
    {
        const int32_t column = i % 20, row = i / 20;
        SpriteRenderer& renderer =
            frame.NewRenderer(sprite, -0.5975f + column * 0.063f, -0.45f + row * 0.1f + (i % 2) * 0.03f);
        const bool front = i % 2 == 1;
        renderer.SetColor(front ? ColorRGBAf(1.0f, 0.3f, 0.2f, 0.6f) : ColorRGBAf(0.2f, 0.9f, 0.4f, 0.6f));
        if (front)
            renderer.SetSortingLayerID(42);
    }
    const RGBA8Image image = frame.Render(true);
    ExpectSpritePixel(image, 1, 126, 51, 76, 128, 0);
    // A back sprite alone, a front one alone and a front one over a back one (drawn later although
    // it comes first in the grid's order for the even columns).
    ExpectSpritePixel(image, 2, 16, 51, 168, 112, 2);
    ExpectSpritePixel(image, 12, 25, 173, 77, 82, 2);
    ExpectSpritePixel(image, 7, 20, 173, 113, 75, 2);
    ExpectGolden(real, image, "sprite-batch-" + suffix, GoldenRule::kFiltered);
}

void ExpectAllFrames(RealDevice& real, const std::string& suffix)
{
    ExpectQuadFrame(real, suffix);
    ExpectFlippedFrame(real, suffix);
    ExpectTightFrame(real, suffix);
    ExpectBatchFrame(real, suffix);
}

class SpriteGoldenFrameTest : public SceneGraphTest
{
protected:
    ScopedJobQueue m_Queue{3};
};

TEST_F(SpriteGoldenFrameTest, SpritesDrawAsTheirGoldenFrames)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectAllFrames(real, "es3");
}

// Runs in a process of its own started with the ES 2 override (a test of its own in CTest).
class SpriteGoldenFrameES2Test : public SpriteGoldenFrameTest
{
};

TEST_F(SpriteGoldenFrameES2Test, SpritesDrawAsTheirGoldenFrames)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectAllFrames(real, "es2");
}
}
}
