// Frames of a panel's draw calls drawn through their own meshes and private materials on the real
// OpenGL ES device, as the engine draws them: one orthographic unit per pixel of a 128-pixel frame.

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/WidgetKitShaders.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Color;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// The origin is the middle of the frame, so a panel point (x, y) falls on column x + 64 and row y
// + 64 from the bottom: x = -40 is column 24. The pixel checks below are all worked out this way.
constexpr int32_t kFrame = 128;

// The kit's shaders as the data builder stores them, and a table holding only the older one-panel
// soft clip beside the plain shader, as data made before the counted variants has it.
const std::vector<const char*> kKitShaderNames = {"Kit/Tinted",          "Hidden/Kit/Tinted 1",
                                                  "Hidden/Kit/Tinted 2", "Hidden/Kit/Tinted 3",
                                                  "Hidden/Kit/Tinted 4", "Hidden/Kit/Tinted (Mask)"};
const std::vector<const char*> kSingleClipShaderNames = {"Kit/Tinted", "Kit/Tinted (SoftClip)"};

// Builds panels in the scene, lets the loop make their draw calls, then draws those on a real
// device and compares single pixels and whole frames. A test calls Open first, skips if the device
// is not valid, and only then runs the Check methods. Each Check builds its own panel and destroys
// it at the end, so several can follow one another on one device.
class KitPanelGoldenFrameTest : public kestrum::test::KitPanelScene
{
protected:
    // Without a usable context this returns early, leaving m_Real set but not valid and the rest
    // untouched. The caller has to ask IsValid before it draws anything; TearDown copes with
    // either state.
    void Open(uint32_t level, const std::vector<const char*>& shaderNames = kKitShaderNames)
    {
        m_Real = std::make_unique<kestrum::test::RealDevice>(level);
        if (!m_Real->IsValid())
            return;
        m_Engine = std::make_unique<kestrum::test::RealDeviceEngineSetup>(*m_Real);
        UseScreen(kFrame, kFrame);
        // Only the kit's own shaders, with their programs.
        UseShaders({});
        // The table decides which variants a draw call can find: with kSingleClipShaderNames there
        // is no "Hidden/Kit/Tinted 1", and a clipped panel is expected to take "Kit/Tinted
        // (SoftClip)" instead.
        for (const char* name : shaderNames)
        {
            ::Shader* shader = GetWidgetKitShader(name);
            ASSERT_NE(shader, nullptr);
            Shaders().Add(name, shader);
            m_KitShaders.push_back(shader);
        }
    }
    void TearDown() override
    {
        // The scene goes first, while the textures, shaders and device its objects may use still
        // exist. This also runs after a skipped test, when the lists are empty and the pointers
        // may be null.
        KitPanelScene::TearDown();
        // Textures go while their device is there.
        for (KestrumEngine::Texture2D* texture : m_Textures)
            KestrumEngine::Object::DestroyImmediate(texture);
        // Their programs belong to this test's device: the next test builds them again.
        for (::Shader* shader : m_KitShaders)
            DeleteObjectImmediately(shader);
        ForgetEngineShaders();
        // The engine setup was built on the device, so it has to go before it.
        m_Engine.reset();
        m_Real.reset();
    }

    // Point-sampled, 2 x 2 texels, bottom row first; deleted with the test.
    KestrumEngine::Texture2D* NewTexture(Color bottomLeft, Color bottomRight, Color topLeft, Color topRight)
    {
        auto* texture = KestrumEngine::Texture2D::New(2, 2);
        auto* texels = corvane::Array<Color>::New(4);
        (*texels)[0] = bottomLeft;
        (*texels)[1] = bottomRight;
        (*texels)[2] = topLeft;
        (*texels)[3] = topRight;
        texture->SetPixels(texels);
        // Point sampling keeps each texel a flat block, so that a pixel inside one can be compared
        // exactly.
        texture->set_filterMode(KestrumEngine::FilterMode::Point);
        texture->Apply();
        m_Textures.push_back(texture);
        return texture;
    }
    // a lies at the bottom left and top right, b in the other two corners.
    KestrumEngine::Texture2D* NewChecker(Color a, Color b) { return NewTexture(a, b, b, a); }
    // The texture may be null, as for the flat quads: they then show their tint alone.
    KestrumEngine::Material* NewKitMaterial(const char* name, KestrumEngine::Texture* texture)
    {
        KestrumEngine::Material* material = NewMaterial(name, "Kit/Tinted");
        material->set_baseTexture(texture);
        return material;
    }
    // The position is the quad's centre in the panel: 40 wide at x = -30 covers -50..-10. The
    // texture is taken from the material, so the two cannot disagree.
    KitTestQuad* Place(KitPanel* panel, int32_t depth, KestrumEngine::Material* material, Vector3 position,
                       int32_t width, int32_t height, Color tint)
    {
        KitTestQuad* quad = NewQuad("Quad", panel, depth, material);
        quad->drawTexture = material->get_baseTexture();
        quad->get_transform()->set_localPosition(position);
        quad->ApplySize(width, height);
        quad->color = tint;
        return quad;
    }
    // Two textured quads of one material and a flat half-transparent one of another over them.
    KitPanel* BuildPanel()
    {
        // The depths keep the two quads of each material next to each other, which is what lets
        // four quads end up in two draw calls.
        KitPanel* panel = NewPanel("Panel");
        KestrumEngine::Material* sprites =
            NewKitMaterial("Sprites", NewChecker(Color(0.9f, 0.3f, 0.1f, 1.0f), Color(1.0f, 0.8f, 0.2f, 1.0f)));
        KestrumEngine::Material* flat = NewKitMaterial("Flat", nullptr);
        Place(panel, 1, sprites, Vector3(-30.0f, 20.0f, 0.0f), 40, 30, Color(1, 1, 1, 1));
        Place(panel, 2, sprites, Vector3(24.0f, 22.0f, 0.0f), 30, 34, Color(0.5f, 1.0f, 1.0f, 1.0f));
        // Covers x -40..40 and y -25..15, so it overlaps the lower part of both textured quads. At
        // half alpha the result depends on its being drawn after them.
        Place(panel, 3, flat, Vector3(0.0f, -5.0f, 0.0f), 80, 40, Color(0.2f, 0.4f, 1.0f, 0.5f));
        // Stands apart from the others, on columns 14..34 and rows 8..24, so that its plain colour
        // can be read at its centre, (24, 16).
        Place(panel, 4, flat, Vector3(-40.0f, -48.0f, 0.0f), 20, 16, Color(0.2f, 0.9f, 0.3f, 1.0f));
        return panel;
    }

    // Draws the panel's draw calls in their order, each with its own material and transform.
    kestrum::test::RGBA8Image Render(KitPanel* panel)
    {
        GfxDeviceGLES& device = m_Real->Device();
        m_Real->BeginClearedFrame(kFrame);
        Matrix4x4f projection;
        // 2 / 128 takes -64..64 to the -1..1 of clip space, which makes one unit one pixel with
        // the origin in the middle.
        projection.SetScale(Vector3f(2.0f / kFrame, 2.0f / kFrame, 1.0f));
        device.SetProjectionMatrix(projection);
        for (int32_t i = 0; i < panel->drawCallList->count; ++i)
        {
            UIDrawCall* drawCall = panel->drawCallList->GetAt(i);
            // No camera renders here, so the callback is made by hand. It comes before SetPass, so
            // that whatever it writes to the material is there when the pass is applied.
            drawCall->OnWillRenderObject();
            // Script objects are wrappers; drawing needs the native material and mesh behind them.
            auto* material = static_cast<::Material*>(drawCall->get_liveMaterial()->GetNativePointer());
            auto* mesh = static_cast<::Mesh*>(drawCall->drawMesh->GetNativePointer());
            const ShaderChannelAssignments* channels = material->SetPass(0, GetGlobalShaderState());
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which gtest allows
            // only in void functions. The draw call is skipped by hand instead.
            EXPECT_NE(channels, nullptr);
            if (channels == nullptr)
                continue;
            const KestrumEngine::Matrix4x4 world = drawCall->get_ownTransform()->get_localToWorldMatrix();
            Matrix4x4f matrix;
            // The script matrix and the native one are separate types, so the bytes are copied
            // across. That needs equal sizes, checked here, and the same order of elements in
            // both.
            static_assert(sizeof(world) == sizeof(matrix));
            std::memcpy(&matrix, &world, sizeof(matrix));
            DrawMeshWithObjectMatrix(*channels, *mesh, matrix, 0);
        }
        device.EndFrame();
        return kestrum::test::CropBottomLeft(m_Real->ReadFrame(), kFrame);
    }

    // The pixel at (column, row) from the bottom-left corner.
    static std::vector<int> Pixel(const kestrum::test::RGBA8Image& frame, int32_t column, int32_t row)
    {
        // The image stores its top row first, so the row is turned round: (2, 2) in a 128-pixel
        // frame reads stored row 125. Column and row must lie within the frame. Alpha is left out.
        const uint8_t* p = &frame.pixels[(size_t(frame.height - 1 - row) * size_t(frame.width) + size_t(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    // The name is also the file name of the reference image. Callers end it with the suffix they
    // are given, so ES 2 and ES 3 frames are compared with separate images.
    void ExpectGolden(const kestrum::test::RGBA8Image& frame, const std::string& name)
    {
        m_Real->RecordDriver(name);
        EXPECT_TRUE(kestrum::test::MatchesGolden(frame, kestrum::test::GoldenFolderGLES() + name + ".png", name,
                                                 kestrum::test::GoldenRule::kFiltered));
    }

    void CheckPanel(const std::string& suffix)
    {
        KitPanel* panel = BuildPanel();
        // The draw calls come into being in this frame; before it there is nothing to count or
        // draw.
        m_Loop->RunFrame();
        // A wrong count ends the check here, before any drawing.
        ASSERT_EQ(panel->drawCallList->count, 2) << "two materials, two draw calls";
        const kestrum::test::RGBA8Image frame = Render(panel);
        EXPECT_EQ(Pixel(frame, 2, 2), (std::vector<int>{26, 26, 51})) << "the clear colour";
        // The flat quad of the second material, untouched by the others: its colour exactly.
        EXPECT_EQ(Pixel(frame, 24, 16), (std::vector<int>{51, 229, 76}));
        ExpectGolden(frame, "kit-panel-" + suffix);
        // Leaves the scene free for the next check of the same test.
        KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }

    void CheckClippedPanel(const std::string& suffix, const std::string& shader = "Hidden/Kit/Tinted 1")
    {
        KitPanel* panel = BuildPanel();
        panel->set_clipMode(KitClipMode::SoftEdges);
        // Spans x -30..30 and y -45..45. The flat quad's centre, (-40, -48), is outside in both
        // directions.
        panel->set_baseClipRegion(Vector4(0.0f, 0.0f, 60.0f, 90.0f));
        panel->clipEdgeSoftness = Vector2(6.0f, 6.0f);
        m_Loop->RunFrame();
        ASSERT_EQ(panel->drawCallList->count, 2);
        // The shader's name shows which variant was chosen, which the pixels alone would not: both
        // forms are meant to give the same frame.
        EXPECT_EQ(ShaderName(panel->drawCallList->GetAt(0)), shader);
        const kestrum::test::RGBA8Image frame = Render(panel);
        // The region spans x -30..30: the first quad (x -50..-10) is cut in half and fades in over
        // the 6-pixel soft edge.
        EXPECT_EQ(Pixel(frame, 10, 84), (std::vector<int>{26, 26, 51})) << "outside the region";
        EXPECT_EQ(Pixel(frame, 110, 84), (std::vector<int>{26, 26, 51}));
        EXPECT_EQ(Pixel(frame, 24, 16), (std::vector<int>{26, 26, 51})) << "the flat quad lies outside the region";
        // Column 40, row 84 is the point (-24, 20): 6 pixels in from the edge at -30, so past the
        // soft band and at full strength. It lies in the quad's top right texel, whose 0.9, 0.3,
        // 0.1 are stored as 230, 77, 26.
        EXPECT_EQ(Pixel(frame, 40, 84), (std::vector<int>{230, 77, 26})) << "the first quad's right half is inside";
        ExpectGolden(frame, "kit-panel-clipped-" + suffix);
        KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }

    // A wide panel around a tall one: a quad of the tall one shows only where both regions meet.
    void CheckNestedClipping()
    {
        KitPanel* outer = NewPanel("Outer");
        outer->set_clipMode(KitClipMode::SoftEdges);
        // Spans x -50..50 and y -20..20, while the inner region spans x -20..20 and y -50..50.
        // They share only the square of 20 around the centre.
        outer->set_baseClipRegion(Vector4(0.0f, 0.0f, 100.0f, 40.0f));
        KitPanel* inner = NewPanel("Inner", outer->get_gameObject());
        inner->set_clipMode(KitClipMode::SoftEdges);
        inner->set_baseClipRegion(Vector4(0.0f, 0.0f, 40.0f, 100.0f));
        // At -60..60 the quad covers both regions, so background seen at the points below is the
        // work of clipping.
        Place(inner, 1, NewKitMaterial("Flat", nullptr), Vector3(0.0f, 0.0f, 0.0f), 120, 120,
              Color(0.2f, 0.9f, 0.3f, 1.0f));
        m_Loop->RunFrame();
        ASSERT_EQ(inner->drawCallList->count, 1);
        // The number in the name is the count of clipping panels, the inner one and the one around
        // it.
        EXPECT_EQ(ShaderName(inner->drawCallList->GetAt(0)), "Hidden/Kit/Tinted 2");
        // The quad belongs to the inner panel, so the draw call is found there and not in the
        // outer one.
        const kestrum::test::RGBA8Image frame = Render(inner);
        EXPECT_EQ(Pixel(frame, 64, 64), (std::vector<int>{51, 229, 76})) << "inside both";
        // Column 94 is x = 30, within 50 but beyond 20. Row 94 below is the same upwards, and row
        // 120 is y = 56, beyond both regions.
        EXPECT_EQ(Pixel(frame, 94, 64), (std::vector<int>{26, 26, 51})) << "inside the wide one only";
        EXPECT_EQ(Pixel(frame, 64, 94), (std::vector<int>{26, 26, 51})) << "inside the tall one only";
        EXPECT_EQ(Pixel(frame, 64, 120), (std::vector<int>{26, 26, 51})) << "outside both";
        // The inner panel goes with the outer one.
        KestrumEngine::Object::DestroyImmediate(outer->get_gameObject());
    }

    // A mask whose left column is transparent: the left half of the region is cut.
    void CheckTextureMask()
    {
        KitPanel* panel = NewPanel("Masked");
        panel->set_clipMode(KitClipMode::ByTexture);
        // Covers columns 24..104. The mask is stretched over it, so its left column lies on 24..64
        // and its right one on 64..104; the points read below, 44 and 84, are the middles of the
        // two halves.
        panel->set_baseClipRegion(Vector4(0.0f, 0.0f, 80.0f, 80.0f));
        // Both are white and differ only in alpha, so nothing but the mask's alpha can make the
        // cut.
        const Color clear(1, 1, 1, 0), solid(1, 1, 1, 1);
        panel->set_clipMaskTexture(NewTexture(clear, solid, clear, solid));
        // Larger than the region on every side, so the quad's own edges play no part in the
        // result.
        Place(panel, 1, NewKitMaterial("Flat", nullptr), Vector3(0.0f, 0.0f, 0.0f), 100, 100,
              Color(0.2f, 0.9f, 0.3f, 1.0f));
        m_Loop->RunFrame();
        ASSERT_EQ(panel->drawCallList->count, 1);
        EXPECT_EQ(ShaderName(panel->drawCallList->GetAt(0)), "Hidden/Kit/Tinted (Mask)");
        const kestrum::test::RGBA8Image frame = Render(panel);
        EXPECT_EQ(Pixel(frame, 44, 64), (std::vector<int>{26, 26, 51})) << "under the transparent column";
        EXPECT_EQ(Pixel(frame, 84, 64), (std::vector<int>{51, 229, 76})) << "under the opaque column";
        KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }

    // The synthetic font's glyph texture: every glyph cell an opaque white block with a
    // transparent notch that moves with the code, so that glyphs differ; point-sampled.
    KestrumEngine::Texture2D* NewGlyphTexture()
    {
        using kestrum::test::SyntheticFont;
        const int32_t w = SyntheticFont::kTextureWidth;
        const int32_t h = SyntheticFont::kTextureHeight;
        auto* texels = corvane::Array<Color>::New(static_cast<size_t>(w * h));
        // The printable ASCII codes after the space, 33 to 126.
        for (int32_t code = 33; code < 127; ++code)
            for (int32_t y = 0; y < SyntheticFont::kHeight; ++y)
                for (int32_t x = 0; x < SyntheticFont::kWidth; ++x)
                {
                    // The notch stands in column 1 to 6 of the cell: for A, code 65, 65 % 6 + 1 =
                    // 6, and for B it is 1. A glyph taken from the wrong cell therefore shows up
                    // in the frame.
                    const bool notch = x == code % 6 + 1 && y >= 3 && y <= 6;
                    const int32_t column = SyntheticFont::CellX(code) + x;
                    // Cells are counted from the top of the texture but texels are stored bottom
                    // row first, hence the h - 1 - rowFromTop in the index.
                    const int32_t rowFromTop = SyntheticFont::CellY(code) + y;
                    (*texels)[static_cast<size_t>((h - 1 - rowFromTop) * w + column)] =
                        notch ? Color(1, 1, 1, 0) : Color(1, 1, 1, 1);
                }
        auto* texture = KestrumEngine::Texture2D::New(w, h);
        texture->SetPixels(texels);
        texture->set_filterMode(KestrumEngine::FilterMode::Point);
        texture->Apply();
        m_Textures.push_back(texture);
        return texture;
    }

    // 3 x 3 point-sampled texels: a ring of one colour around a centre of another.
    KestrumEngine::Texture2D* NewRingTexture(Color ring, Color centre)
    {
        auto* texture = KestrumEngine::Texture2D::New(3, 3);
        auto* texels = corvane::Array<Color>::New(9);
        // Index 4 is row 1, column 1 of the 3 x 3, its middle.
        for (int32_t i = 0; i < 9; ++i)
            (*texels)[i] = i == 4 ? centre : ring;
        texture->SetPixels(texels);
        texture->set_filterMode(KestrumEngine::FilterMode::Point);
        texture->Apply();
        m_Textures.push_back(texture);
        return texture;
    }

    // A label of the synthetic font with a colour tag, bold and a drop shadow, and a nine-slice
    // sprite of a 3 x 3 atlas whose ring is its border, in one panel.
    void CheckLabelAndSprite(const std::string& suffix)
    {
        KitPanel* panel = NewPanel("Texts");
        KestrumEngine::GameObject* spriteHost = NewHost("Frame");
        spriteHost->get_transform()->set_parent(panel->get_transform());
        // With a size of 90 x 36 the sprite covers x -49..41 and y -48..-12. The label's box above
        // it ends at y = 0, so the two do not overlap.
        spriteHost->get_transform()->set_localPosition(Vector3(-4.0f, -30.0f, 0.0f));
        KestrumEngine::GameObject* atlasHost = NewHost("Atlas");
        KitAtlas* atlas = kestrum::test::AddAtlas(
            atlasHost,
            NewKitMaterial("Atlas", NewRingTexture(Color(0.2f, 0.4f, 0.8f, 1.0f), Color(1.0f, 0.8f, 0.2f, 1.0f))));
        KitSpriteData* frame = KitSpriteData::New();
        frame->name = corvane::String::New("frame");
        frame->width = 3;
        frame->height = 3;
        // One texel on each side leaves 3 - 1 - 1 = 1 in the middle, the texel of the other
        // colour, to be stretched.
        frame->edgeLeft = frame->edgeRight = frame->edgeTop = frame->edgeBottom = 1;
        atlas->spriteRecords->Add(frame);
        KitSprite* sprite = spriteHost->AddComponent<KitSprite>();
        sprite->depth = 1;
        // No sprite name is given: the atlas already holds its single record, and the sprite is
        // expected to draw that one.
        sprite->set_sourceAtlas(atlas);
        sprite->set_drawMode(KitSpriteDrawMode::NineSlice);
        sprite->ApplySize(90, 36);

        KestrumEngine::GameObject* labelHost = NewHost("Label");
        labelHost->get_transform()->set_parent(panel->get_transform());
        labelHost->get_transform()->set_localPosition(Vector3(-50.0f, 40.0f, 0.0f));
        UILabel* label = labelHost->AddComponent<UILabel>();
        label->depth = 2;
        // With pivot 0 the position is the label's top left corner: (-50, 40) is column 14, row
        // 104, just above and to the left of the first glyph.
        label->pivot = 0;
        label->ApplySize(100, 40);
        label->set_bitmapFont(
            kestrum::test::SyntheticFont::AddTo(NewHost("Font"), NewKitMaterial("Font", NewGlyphTexture())));
        label->set_effectMode(LabelEffect::DropShadow);
        label->set_effectOffset(Vector2(1.0f, 1.0f));
        // The tag ff9900 is 255, 153, 0, the orange looked for in the A. Closing tags and the line
        // break put coloured, plain, bold and second-line text into one frame.
        label->set_text(corvane::String::New("[ff9900]Ab[-] [b]cd[/b]\nWxyz"));
        m_Loop->RunFrame();
        ASSERT_EQ(panel->drawCallList->count, 2) << "the atlas and the font, two draw calls";
        const kestrum::test::RGBA8Image image = Render(panel);
        EXPECT_EQ(Pixel(image, 2, 2), (std::vector<int>{26, 26, 51})) << "the clear colour";
        // The first glyph, A, spans columns 15..23 and rows 92..102 of the frame: orange ink at its
        // lower left, its shadow's black one pixel right of its right edge and below it.
        EXPECT_EQ(Pixel(image, 16, 94), (std::vector<int>{255, 153, 0}));
        EXPECT_EQ(Pixel(image, 23, 91), (std::vector<int>{0, 0, 0}));
        // The sprite spans columns 15..105 and rows 16..52: its one-pixel bottom border, and the
        // stretched centre.
        EXPECT_EQ(Pixel(image, 64, 16), (std::vector<int>{51, 102, 204}));
        // Row 34 is half way up the sprite, far from its one-pixel border.
        EXPECT_EQ(Pixel(image, 64, 34), (std::vector<int>{255, 204, 51}));
        ExpectGolden(image, "kit-label-sprite-" + suffix);
        KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }

    // Reads the draw call's own material. The materials are made with "Kit/Tinted", so another
    // name shows that the draw call switched to a clipping variant.
    static std::string ShaderName(UIDrawCall* drawCall)
    {
        return drawCall->get_liveMaterial()->get_shader()->get_name()->ToUtf8();
    }

    // Declared before m_Engine, which is built on it: members are destroyed in reverse order, so
    // the device outlives the setup even without TearDown.
    std::unique_ptr<kestrum::test::RealDevice> m_Real;
    std::unique_ptr<kestrum::test::RealDeviceEngineSetup> m_Engine;
    // Filled by Open and deleted in TearDown while the device is still there.
    std::vector<::Shader*> m_KitShaders;
    std::vector<KestrumEngine::Texture2D*> m_Textures;
};

TEST_F(KitPanelGoldenFrameTest, APanelDrawsTwoMaterialsInTwoDrawCalls)
{
    // The override holds for the whole process, so an ES 3 test in such a run can only skip. It
    // does so before Open, and m_Real stays null.
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    Open(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    CheckPanel("es3");
}

TEST_F(KitPanelGoldenFrameTest, ASoftClippedPanelCutsAWidgetHalfOutside)
{
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    // Has to come before IsValid, as m_Real does not exist until then.
    Open(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    CheckClippedPanel("es3");
}

// Either form of one soft-clipping panel cuts the same frame.
TEST_F(KitPanelGoldenFrameTest, TheSinglePanelSoftClipCutsLikeTheCountedVariant)
{
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    Open(kGfxLevelES3, kSingleClipShaderNames);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    // The same suffix as the counted variant's test, so both are compared with one reference
    // image, kit-panel-clipped-es3.
    CheckClippedPanel("es3", "Kit/Tinted (SoftClip)");
}

TEST_F(KitPanelGoldenFrameTest, NestedClippingPanelsBothCutTheirWidgets)
{
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    Open(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    CheckNestedClipping();
    // The mask is drawn on a device that has already drawn the nested panels; the next test draws
    // it on a fresh one.
    CheckTextureMask();
}

TEST_F(KitPanelGoldenFrameTest, ATextureMaskCutsWhereItsAlphaIsZero)
{
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    Open(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    CheckTextureMask();
}

TEST_F(KitPanelGoldenFrameTest, ALabelWithMarkupAndShadowOverANineSliceSprite)
{
    if (kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "the OpenGL ES 3 frames run without the version override";
    Open(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    CheckLabelAndSprite("es3");
}

// Adds nothing to the fixture but a suite name of its own, by which these tests can be picked for
// a process started with the override.
class KitPanelGoldenFrameES2Test : public KitPanelGoldenFrameTest
{
};

TEST_F(KitPanelGoldenFrameES2Test, BothFramesOnOpenGLES2)
{
    // The reverse of the ES 3 tests' condition: one process runs either those frames or these, and
    // covering both takes two runs.
    if (!kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    Open(kGfxLevelES2);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    // All the checks share one device, each starting after the panel of the one before has been
    // destroyed.
    CheckPanel("es2");
    CheckClippedPanel("es2");
    CheckNestedClipping();
    CheckTextureMask();
    CheckLabelAndSprite("es2");
}

TEST_F(KitPanelGoldenFrameES2Test, TheSinglePanelSoftClipOnOpenGLES2)
{
    if (!kestrum::test::StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    Open(kGfxLevelES2, kSingleClipShaderNames);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context";
    // Compared with kit-panel-clipped-es2, the image the counted variant has to match too.
    CheckClippedPanel("es2", "Kit/Tinted (SoftClip)");
}
}
