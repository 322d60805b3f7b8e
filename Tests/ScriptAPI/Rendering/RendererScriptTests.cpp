/*
 * Drives renderers through their script classes and checks what comes back, on the script side
 * and, for some settings, on the engine object behind the twin. The fixture gives each test a mesh
 * renderer and a sprite renderer; a test passes materials, a sprite or plain values through the
 * setters and reads them back. Script exceptions and warnings are compared as exact text.
 * Materials, sprites and meshes, including copies made inside a getter, are named with Own so that
 * the base TearDown deletes them.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/ScriptAPI/Rendering/RenderingScriptTest.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using ScriptMaterial = KestrumEngine::Material;
using ScriptMeshRenderer = KestrumEngine::MeshRenderer;
using ScriptSpriteRenderer = KestrumEngine::SpriteRenderer;
using MaterialArray = corvane::Array<ScriptMaterial*>;

namespace
{
// A mesh renderer and a sprite renderer on game objects of their own, and materials made by the test.
class RendererScriptTest : public RenderingScriptTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it starts the scene graph in which the two game objects
        // below are made.
        RenderingScriptTest::SetUp();
        m_Renderer = TwinOf<ScriptMeshRenderer>(*AddNewComponent<::MeshRenderer>(NewGameObject("Mesh")));
        m_SpriteRenderer = TwinOf<ScriptSpriteRenderer>(*AddNewComponent<::SpriteRenderer>(NewGameObject("Sprite")));
    }
    // Makes the material on the engine side and returns its script twin. Own keeps the instance
    // ID, not the pointer, so TearDown can look the material up again.
    ScriptMaterial* NewMaterial(const char* name)
    {
        ::Material* material = ::Material::CreateMaterial(nullptr, 0);
        material->SetName(name);
        Own(material->GetInstanceID());
        return TwinOf<ScriptMaterial>(*material);
    }
    // Builds the script array slot by slot. A nullptr in the list stays as an empty slot, and an
    // empty list gives an array of length 0, which is not the same as a null array.
    static MaterialArray* Materials(std::initializer_list<ScriptMaterial*> materials)
    {
        auto* array = MaterialArray::New(int64_t(materials.size()));
        size_t i = 0;
        for (ScriptMaterial* material : materials)
            (*array)[i++] = material;
        return array;
    }
    static std::string NameOf(KestrumEngine::Object* object) { return object->get_name()->ToUtf8(); }
    // The engine object behind the twin. The pointer is dereferenced unchecked, so the renderer
    // must still be alive; the twin of a destroyed one holds null.
    static ::Renderer& Native(KestrumEngine::Renderer* renderer)
    {
        return *static_cast<::Renderer*>(renderer->GetNativePointer());
    }

    ScriptMeshRenderer* m_Renderer = nullptr;
    ScriptSpriteRenderer* m_SpriteRenderer = nullptr;
};

TEST_F(RendererScriptTest, TheTwinsOfRenderersAreOfTheirOwnClasses)
{
    // TwinOf casts without a check, so a twin of the wrong class would go unnoticed there.
    // Comparing the class addresses demands the exact class, not a base of it.
    EXPECT_EQ(&m_Renderer->GetClass(), &corvane::ClassOf<ScriptMeshRenderer>());
    EXPECT_EQ(&m_SpriteRenderer->GetClass(), &corvane::ClassOf<ScriptSpriteRenderer>());
}

TEST_F(RendererScriptTest, SettingTheMaterialFillsTheFirstSlotAndKeepsTheOthers)
{
    // d is in none of the starting arrays, so finding it in slot 0 proves that the setter put it
    // there.
    ScriptMaterial *a = NewMaterial("A"), *b = NewMaterial("B"), *c = NewMaterial("C"), *d = NewMaterial("D");
    const struct
    {
        const char* what;
        std::vector<ScriptMaterial*> before;
        // The slot count expected after the set. An empty array grows to one slot, while {a, b, c}
        // becomes {d, b, c} and stays at three.
        int32_t slots;
    } cases[] = {{"no slot", {}, 1}, {"one slot", {a}, 1}, {"three slots", {a, b, c}, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (bool shared : {true, false})
        {
            SCOPED_TRACE(shared ? "sharedMaterial" : "material");
            // The slots are filled anew for each setter, since the pass before left d in the first
            // one.
            auto* before = MaterialArray::New(int64_t(c.before.size()));
            for (size_t i = 0; i < c.before.size(); ++i)
                (*before)[i] = c.before[i];
            m_Renderer->set_sharedMaterials(before);
            if (shared)
                m_Renderer->set_sharedMaterial(d);
            else
                m_Renderer->set_material(d);
            // Read through the shared getter because get_materials would put copies in the slots,
            // and the pointer comparisons below would then fail.
            MaterialArray* after = m_Renderer->get_sharedMaterials();
            ASSERT_EQ(after->GetLength(), size_t(c.slots));
            EXPECT_EQ((*after)[0], d);
            for (size_t i = 1; i < after->GetLength(); ++i)
                EXPECT_EQ((*after)[i], c.before[i]);
            EXPECT_EQ(m_Renderer->get_sharedMaterial(), d);
        }
    }
    m_Renderer->set_sharedMaterial(nullptr);
    EXPECT_EQ(m_Renderer->get_sharedMaterial(), nullptr);
    // A null first slot and a missing one both read as null, so the length is checked as well to
    // show that the slot is gone.
    m_Renderer->set_sharedMaterials(Materials({}));
    EXPECT_EQ(m_Renderer->get_sharedMaterial(), nullptr);
    EXPECT_EQ(m_Renderer->get_sharedMaterials()->GetLength(), 0u);
}

TEST_F(RendererScriptTest, TheMaterialIsTheRenderersOwnCopyMadeOnce)
{
    ScriptMaterial* asset = NewMaterial("Stone");
    m_Renderer->set_sharedMaterial(asset);
    // The first read copies the material in the slot, and the copy takes the source's name with "
    // (Instance)" added.
    ScriptMaterial* own = m_Renderer->get_material();
    ASSERT_NE(own, nullptr);
    // The getter made this object, not NewMaterial, so the test has to own it separately.
    Own(own->GetInstanceID());
    EXPECT_NE(own, asset);
    EXPECT_EQ(NameOf(own), "Stone (Instance)");
    EXPECT_EQ(m_Renderer->get_material(), own);
    // The copy has replaced the asset in the slot, so from here on the shared getter returns the
    // copy too.
    EXPECT_EQ(m_Renderer->get_sharedMaterial(), own);

    ScriptMaterial* other = NewMaterial("Moss");
    // Assigning another shared material puts the earlier copy out of the slot, so the next read
    // has to make a new one from "Moss".
    m_Renderer->set_sharedMaterial(other);
    ScriptMaterial* fresh = m_Renderer->get_material();
    Own(fresh->GetInstanceID());
    EXPECT_NE(fresh, own);
    EXPECT_EQ(NameOf(fresh), "Moss (Instance)");

    // The asset itself was never renamed, so its second copy is again "Stone (Instance)" and the
    // suffix does not pile up.
    m_Renderer->set_sharedMaterials(Materials({asset, nullptr}));
    MaterialArray* owned = m_Renderer->get_materials();
    ASSERT_EQ(owned->GetLength(), 2u);
    for (ScriptMaterial* material : *owned)
    {
        ASSERT_NE(material, nullptr);
        Own(material->GetInstanceID());
    }
    EXPECT_EQ(NameOf((*owned)[0]), "Stone (Instance)");
    EXPECT_NE((*owned)[1], nullptr) << "an empty slot gets a copy of the default material";
}

TEST_F(RendererScriptTest, ANullMaterialArrayIsRefused)
{
    ScriptMaterial* a = NewMaterial("A");
    // Two slots are filled first, so that the length read after the exception shows whether the
    // refused call changed anything.
    m_Renderer->set_sharedMaterials(Materials({a, a}));
    for (bool shared : {true, false})
    {
        EXPECT_EQ(RaisedExceptionText([&] {
                      if (shared)
                          m_Renderer->set_sharedMaterials(nullptr);
                      else
                          m_Renderer->set_materials(nullptr);
                  }),
                  "NullReferenceException: material array is null");
        EXPECT_EQ(m_Renderer->get_sharedMaterials()->GetLength(), 2u);
    }
}

TEST_F(RendererScriptTest, SortingOrdersOutside16BitsAreClampedWithAWarning)
{
    const struct
    {
        int32_t set;
        int32_t read;
        // Null means that the set must log nothing.
        const char* warning;
    } cases[] = {
        {-32768, -32768, nullptr},
        {32767, 32767, nullptr},
        {0, 0, nullptr},
        {40000, 32767, "Renderer sorting order 40000 is outside -32768..32767; 32767 is used"},
        {-40000, -32768, "Renderer sorting order -40000 is outside -32768..32767; -32768 is used"},
    };
    // The casts give the list one element type, so both renderers go through the setter of the
    // base class.
    for (KestrumEngine::Renderer* renderer :
         {static_cast<KestrumEngine::Renderer*>(m_Renderer), static_cast<KestrumEngine::Renderer*>(m_SpriteRenderer)})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.set);
            // Without the reset, a warning from an earlier case would still be in the list. The
            // comparison below also requires exactly one message.
            ResetLog();
            renderer->set_sortingOrder(c.set);
            // Tells clamping from wrapping: 40000 cut to 16 bits would read -25536, but 32767 is
            // expected.
            EXPECT_EQ(renderer->get_sortingOrder(), c.read);
            if (c.warning != nullptr)
            {
                EXPECT_EQ(LoggedMessages(), std::vector<std::string>{c.warning});
            }
            else
                EXPECT_TRUE(LoggedMessages().empty());
        }
    }
}

TEST_F(RendererScriptTest, EnabledShadowsAndSortingLayerReachTheEngine)
{
    ::Renderer& native = Native(m_Renderer);
    m_Renderer->set_enabled(false);
    // Checked on the engine object as well as the twin, so a value kept only on the script side
    // would not pass.
    EXPECT_FALSE(native.GetEnabled());
    EXPECT_FALSE(m_Renderer->get_enabled());
    m_Renderer->set_enabled(true);
    EXPECT_TRUE(m_Renderer->get_enabled());
    m_Renderer->set_shadowCastingMode(KestrumEngine::Rendering::ShadowCastingMode::TwoSided);
    EXPECT_EQ(native.GetCastShadows(), 2);
    m_Renderer->set_receiveShadows(false);
    EXPECT_EQ(native.GetReceiveShadows(), 0);
    m_Renderer->set_sortingLayerName(corvane::String::New("Default"));
    // The layer is set by name but compared by ID, and the twin and the engine object must agree
    // on it.
    EXPECT_EQ(m_Renderer->get_sortingLayerID(), native.GetSortingLayerID());

    const KestrumEngine::Bounds bounds = m_Renderer->get_bounds();
    EXPECT_EQ(bounds.m_Extents.x, 0.0f) << "a renderer with nothing to draw has an empty box";
    EXPECT_EQ(bounds.m_Center.x, 0.0f);
}

TEST_F(RendererScriptTest, ASpriteRendererTakesItsSpriteAndTint)
{
    ::Texture2D& texture = NewTexture(16, 16);
    // The rectangle covers the whole 16 by 16 texture, and the pivot of 0.5, 0.5 is its middle.
    KestrumEngine::Sprite* sprite =
        KestrumEngine::Sprite::Create(TwinOf<KestrumEngine::Texture2D>(texture), KestrumEngine::Rect(0, 0, 16, 16),
                                      KestrumEngine::Vector2(0.5f, 0.5f));
    ASSERT_NE(sprite, nullptr);
    Own(sprite->GetInstanceID());
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), nullptr);
    m_SpriteRenderer->set_sprite(sprite);
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), sprite);
    // The four channels differ, so a swapped pair would show, and each value is exact in binary,
    // which allows comparison with EXPECT_EQ.
    m_SpriteRenderer->set_color(KestrumEngine::Color(0.5f, 0.25f, 1.0f, 0.75f));
    const KestrumEngine::Color tint = m_SpriteRenderer->get_color();
    EXPECT_EQ(tint.r, 0.5f);
    EXPECT_EQ(tint.g, 0.25f);
    EXPECT_EQ(tint.b, 1.0f);
    EXPECT_EQ(tint.a, 0.75f);
    m_SpriteRenderer->set_sprite(nullptr);
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), nullptr);
}

TEST_F(RendererScriptTest, ASkinnedMeshRendererHoldsItsMesh)
{
    auto* skinned =
        TwinOf<KestrumEngine::SkinnedMeshRenderer>(*AddNewComponent<::SkinnedMeshRenderer>(NewGameObject("Skinned")));
    // New also creates an engine object with an instance ID, so the mesh is owned like the
    // materials.
    KestrumEngine::Mesh* mesh = KestrumEngine::Mesh::New();
    Own(mesh->GetInstanceID());
    EXPECT_EQ(skinned->get_sharedMesh(), nullptr);
    skinned->set_sharedMesh(mesh);
    EXPECT_EQ(skinned->get_sharedMesh(), mesh);
    skinned->set_sharedMesh(nullptr);
    EXPECT_EQ(skinned->get_sharedMesh(), nullptr);
}

TEST_F(RendererScriptTest, ADestroyedRendererRaisesTheNullReferenceException)
{
    // Destroying the game object takes the sprite renderer with it, while the twin stays and its
    // native pointer becomes null. TearDown later finds nothing under that game object's ID and
    // skips it.
    DestroyGameObjectHierarchy(*Native(m_SpriteRenderer).GetGameObjectPtr());
    ASSERT_EQ(m_SpriteRenderer->GetNativePointer(), nullptr);
    // The text ends after the colon and space: this exception carries no message, unlike the one
    // for a null material array.
    EXPECT_EQ(RaisedExceptionText([&] { m_SpriteRenderer->get_sortingOrder(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { m_SpriteRenderer->get_color(); }), "NullReferenceException: ");
}
}
