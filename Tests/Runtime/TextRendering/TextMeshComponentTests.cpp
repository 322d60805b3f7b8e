/*
 * Tests the component that lays out a string into a mesh of its own and hands that mesh to the
 * renderer beside it. SetText builds the mesh from the component's fields, and SetupRenderer gives
 * the renderer the mesh and, where needed, the font's default material. The tests read the
 * vertices back and compare their bounds. Writing a field does not rebuild the mesh; a different
 * text or a font rebuild does, and several tests rely on that order.
 */
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;
using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMesh;

namespace
{
// Bounds of a mesh in x and y. Text is flat, so a single z stands for all its vertices.
struct Extent
{
    float minX, maxX, minY, maxY, z;
};

Extent ExtentOf(Mesh& mesh)
{
    VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    // The limits start inside out, so the first vertex replaces them all. A mesh without vertices
    // keeps minX above maxX.
    Extent extent{1e30f, -1e30f, 1e30f, -1e30f, 0.0f};
    // Positions are interleaved with other vertex data or not, as the mesh decides; the iterator
    // steps by the channel's stride.
    StrideIterator<Vector3f> position = GetChannelBegin<Vector3f>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i, ++position)
    {
        const Vector3f& p = *position;
        extent.minX = std::min(extent.minX, p.x);
        extent.maxX = std::max(extent.maxX, p.x);
        extent.minY = std::min(extent.minY, p.y);
        extent.maxY = std::max(extent.maxY, p.y);
        extent.z = p.z;
    }
    return extent;
}

class TextMeshComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFontsStarted();
        EnsureSceneGraphStarted();
        font = NewSyntheticFont();
        // At this scale the synthetic glyph, 5 by 10 pixels, becomes 0.5 by 1 unit at character
        // size 1.
        font->m_PixelScale = 0.1f;
        defaultMaterial = static_cast<Material*>(
            ClassRegistry::Produce(Material::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        defaultMaterial->Reset();
        // The font refers to its material by instance ID, so the fixture keeps the pointer and
        // destroys the material itself.
        font->m_DefaultMaterial.SetInstanceID(defaultMaterial->GetInstanceID());
    }
    void TearDown() override
    {
        // Users go before what they use: the objects with their text meshes and renderers, then
        // the cached layouts, and last the material and the font.
        for (GameObject* gameObject : gameObjects)
            DestroyObjectHighLevel(gameObject);
        TextRenderingPrivate::FlushGenerators();
        DestroyObjectHighLevel(defaultMaterial);
        DestroyFont(font);
    }

    // A game object with a mesh renderer (of the given material slots) and a text mesh in the
    // synthetic font; the text mesh comes first when asked, the way a loaded object may hold them.
    TextMesh* NewTextMesh(const char* text, int materialSlots = 1)
    {
        GameObject* gameObject = NewGameObject("Text");
        gameObjects.push_back(gameObject);
        auto* renderer =
            static_cast<MeshRenderer*>(AddComponent(*gameObject, MeshRenderer::kClassID, nullptr, nullptr));
        // SetupRenderer fills the first slot but adds none, so the slots have to exist before it
        // runs.
        renderer->SetMaterialCount(materialSlots);
        auto* textMesh = static_cast<TextMesh*>(AddComponent(*gameObject, TextMesh::kClassID, nullptr, nullptr));
        // As a loaded text mesh awakes with its stored font.
        textMesh->SetFont(font);
        // The renderer is already on the object at this point, so it can receive the mesh and the
        // font's default material.
        textMesh->SetupRenderer();
        textMesh->SetText(CoreString(text));
        return textMesh;
    }
    MeshRenderer* RendererOf(TextMesh& textMesh)
    {
        return static_cast<MeshRenderer*>(
            textMesh.GetGameObjectPtr()->QueryComponentExactClass(MeshRenderer::kClassID));
    }

    // A text mesh awakes before the test gives it its font: without a built-in font that is
    // reported, and kept out of the test's output here.
    LogEntryRecorder log;
    // Made anew for each test and used by all of its text meshes, which is why a font rebuild
    // reaches several of them at once.
    Font* font = nullptr;
    Material* defaultMaterial = nullptr;
    std::vector<GameObject*> gameObjects;
};

TEST_F(TextMeshComponentTest, GlyphsAreScaledByCharacterSizeAndPixelScaleWithYUp)
{
    // Synthetic glyphs are 5 wide and 10 high in a block one line (12) high; anchor 0 puts the
    // block's upper left at the origin.
    struct Case
    {
        const char* name;
        float characterSize;
        int16_t anchor;
        int16_t alignment;
        float offsetZ;
        Extent expected;
    };
    // Middle centre: the glyph is 0.5 wide, so x runs from -0.25 to 0.25. The block is 1.2 high
    // with its top at 0.6, and the glyph reaches 1.0 down from there, to -0.4. Lower right: the
    // block's top is at 1.2, so the glyph ends at 0.2, above the origin.
    const Case cases[] = {
        {"upper left, size 1", 1.0f, 0, 0, 0.0f, {0.0f, 0.5f, -1.0f, 0.0f, 0.0f}},
        {"size 2 doubles", 2.0f, 0, 0, 0.0f, {0.0f, 1.0f, -2.0f, 0.0f, 0.0f}},
        {"middle centre", 1.0f, 4, 0, 0.0f, {-0.25f, 0.25f, -0.4f, 0.6f, 0.0f}},
        {"lower right", 1.0f, 8, 0, 0.0f, {-0.5f, 0.0f, 0.2f, 1.2f, 0.0f}},
        {"depth offset", 1.0f, 0, 0, 3.0f, {0.0f, 0.5f, -1.0f, 0.0f, 3.0f}},
        {"a damaged anchor takes no offset", 1.0f, 42, 0, 0.0f, {0.0f, 0.5f, -1.0f, 0.0f, 0.0f}},
        {"a damaged alignment adds nothing", 1.0f, 0, 9, 0.0f, {0.0f, 0.5f, -1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting with an empty text makes the later "A" a change, so the mesh is built after the
        // fields below are set.
        TextMesh* textMesh = NewTextMesh("");
        textMesh->m_CharacterSize = c.characterSize;
        textMesh->m_Anchor = c.anchor;
        textMesh->m_Alignment = c.alignment;
        textMesh->m_OffsetZ = c.offsetZ;
        textMesh->SetText(CoreString("A"));
        const Extent extent = ExtentOf(*textMesh->GetOwnedMesh());
        EXPECT_NEAR(extent.minX, c.expected.minX, 1e-5f);
        EXPECT_NEAR(extent.maxX, c.expected.maxX, 1e-5f);
        EXPECT_NEAR(extent.minY, c.expected.minY, 1e-5f);
        EXPECT_NEAR(extent.maxY, c.expected.maxY, 1e-5f);
        EXPECT_NEAR(extent.z, c.expected.z, 1e-5f);
        // Height is 10 pixels * 0.1 * character size, and neither anchor nor alignment may alter
        // it.
        EXPECT_NEAR(extent.maxY - extent.minY, c.characterSize, 1e-5f) << "10 font pixels are one unit";
    }
}

TEST_F(TextMeshComponentTest, OnlyANewTextRegenerates)
{
    TextMesh* textMesh = NewTextMesh("A");
    textMesh->m_CharacterSize = 2.0f;
    // The new character size is not looked at here: the text is compared first, and an equal one
    // returns false with the old mesh in place.
    EXPECT_FALSE(textMesh->SetText(CoreString("A")));
    EXPECT_NEAR(ExtentOf(*textMesh->GetOwnedMesh()).maxX, 0.5f, 1e-5f) << "an equal text made nothing";
    EXPECT_TRUE(textMesh->SetText(CoreString("AA")));
    // One glyph at size 2 reaches exactly 1.0, so a larger value shows that both the second
    // character and the new size took effect.
    EXPECT_GT(ExtentOf(*textMesh->GetOwnedMesh()).maxX, 1.0f);
}

TEST_F(TextMeshComponentTest, TheRendererGetsTheOwnedMeshAndAMissingFirstMaterial)
{
    TextMesh* textMesh = NewTextMesh("A");
    Mesh* mesh = textMesh->GetOwnedMesh();
    EXPECT_EQ(mesh->GetHideFlags(), 61);
    MeshRenderer* renderer = RendererOf(*textMesh);
    EXPECT_EQ(renderer->GetMeshInstanceID(), mesh->GetInstanceID());
    // The slot was created empty, so the font's default material was put in.
    EXPECT_EQ(renderer->GetMaterial(0), defaultMaterial->GetInstanceID());

    // A valid first material stays; a renderer without slots gets none.
    auto* own = static_cast<Material*>(
        ClassRegistry::Produce(Material::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    own->Reset();
    // With a valid material in the slot, a second set-up must leave it, or a user's choice would
    // be lost whenever set-up runs again.
    renderer->SetMaterial(own->GetInstanceID(), 0);
    textMesh->SetupRenderer();
    EXPECT_EQ(renderer->GetMaterial(0), own->GetInstanceID());
    TextMesh* slotless = NewTextMesh("A", 0);
    slotless->SetupRenderer();
    EXPECT_EQ(RendererOf(*slotless)->GetMaterialCount(), 0);
    // TearDown destroys the default material but knows nothing of this one.
    DestroyObjectHighLevel(own);
}

TEST_F(TextMeshComponentTest, ARendererAddedAfterTheTextMeshGetsItsMesh)
{
    GameObject* gameObject = NewGameObject("Text");
    gameObjects.push_back(gameObject);
    // No renderer exists yet, and SetupRenderer is not called later. Adding the renderer must
    // itself pass on the mesh.
    auto* textMesh = AddNewComponent<TextMesh>(*gameObject);
    textMesh->SetFont(font);
    textMesh->SetText(CoreString("A"));
    auto* renderer = static_cast<MeshRenderer*>(AddComponent(*gameObject, MeshRenderer::kClassID, nullptr, nullptr));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMeshInstanceID(), textMesh->GetOwnedMesh()->GetInstanceID());
}

TEST_F(TextMeshComponentTest, AFontRebuildRegeneratesEveryTextMesh)
{
    TextMesh* first = NewTextMesh("A");
    TextMesh* second = NewTextMesh("AA");
    // Both texts were built at size 1 and are 1 unit high. The new sizes show up as heights of 2
    // and 3 only if the rebuild lays out both meshes again.
    first->m_CharacterSize = 2.0f;
    second->m_CharacterSize = 3.0f;
    TextRenderingPrivate::RefreshFontUsers();
    EXPECT_NEAR(ExtentOf(*first->GetOwnedMesh()).maxY - ExtentOf(*first->GetOwnedMesh()).minY, 2.0f, 1e-5f);
    EXPECT_NEAR(ExtentOf(*second->GetOwnedMesh()).maxY - ExtentOf(*second->GetOwnedMesh()).minY, 3.0f, 1e-5f);
}

TEST_F(TextMeshComponentTest, TheOwnedMeshGoesWithTheComponent)
{
    TextMesh* textMesh = NewTextMesh("A");
    // The ID is taken beforehand because the mesh pointer cannot be used after the component is
    // destroyed.
    const int32_t meshID = textMesh->GetOwnedMesh()->GetInstanceID();
    // Only the component is destroyed. Its game object stays in the list and is left to TearDown.
    DestroyObjectHighLevel(textMesh);
    EXPECT_EQ(InstanceIDToObject(meshID), nullptr);
}
}
