/*
 * Checks the components that animate textures and drive widgets, stepping them with a fake player
 * loop and reading back what they wrote. The first fixture puts one material on a mesh renderer;
 * the scroller is checked on the renderer's own copy of it, the sheet animator on the shared one.
 * The second fixture makes widgets and canvas groups and tracks them for removal. The drivers push
 * their fields when a frame is run, whereas canvas group visibility answers at once to a flag
 * shared by its instances.
 */
#include "Game/Views/Presentation/TextureOffsetScroller.h"
#include "Game/Views/Presentation/WidgetPropertyDrivers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/UI/KitTestQuad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace texture_animation_tests
{
using ScriptMaterial = KestrumEngine::Material;
using ScriptShader = KestrumEngine::Shader;
using KestrumEngine::Vector2;

const char kScrolledShaderText[] =
    "Shader \"Tests/Scrolled\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { } } SubShader { Pass { } } }";

corvane::String* TextOf(const char* text)
{
    return corvane::String::New(text);
}

// A game object with a mesh renderer over one material of a one-texture shader; frames of
// the loop are as long as the test asks.
class TextureAnimationTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Made from the bottom up: the shader gets its source before a material is made over it,
        // and the material exists before the renderer takes it. TearDown goes the other way: body,
        // material, shader.
        m_Shader = static_cast<::Shader*>(
            ClassRegistry::Produce(::Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Shader->SetScript(CoreString(kScrolledShaderText));
        m_Material = ScriptMaterial::New(static_cast<ScriptShader*>(GetScriptingWrapper(m_Shader)));
        m_Body = KestrumEngine::GameObject::New(TextOf("Scrolled"));
        m_Renderer = m_Body->AddComponent<KestrumEngine::MeshRenderer>();
        m_Renderer->set_sharedMaterial(m_Material);
    }
    void TearDown() override
    {
        if (KestrumEngine::Object::op_Implicit(m_Body))
            KestrumEngine::Object::DestroyImmediate(m_Body);
        KestrumEngine::Object::DestroyImmediate(m_Material);
        DeleteObjectImmediately(m_Shader);
        GameFixture::TearDown();
    }
    void UseFrameSeconds(float seconds)
    {
        // The old loop is destroyed first; assigning straight away would build the new loop while
        // the old one is still alive.
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(seconds);
    }
    // Scale x, scale y, offset x, offset y of the main texture.
    static Vector4f Window(ScriptMaterial* material)
    {
        // Reads the native material behind the script wrapper, so the tests see what was stored
        // there and not the component's own offset field.
        auto* native = static_cast<::Material*>(material->GetNativePointer());
        return native->GetTextureScaleAndOffset(
            FastPropertyName(ScriptShader::PropertyToID(TextOf(ScriptMaterial::kMainTextureProperty))));
    }
    // The renderer's own copy of its material (made by the scroller's pick).
    ScriptMaterial* OwnMaterial() { return m_Renderer->get_material(); }

    ::Shader* m_Shader = nullptr;
    ScriptMaterial* m_Material = nullptr;
    KestrumEngine::GameObject* m_Body = nullptr;
    KestrumEngine::MeshRenderer* m_Renderer = nullptr;
};

TEST_F(TextureAnimationTest, TheScrollerWrapsIntoTheUnitRangeWithTheOffsetSignAndGrowsWithoutWrap)
{
    // Ten frames make 2.5 s, so the raw offset is speed * 2.5. With wrap the whole part is dropped
    // and the sign kept: speed -1 gives -2.5 and then -0.5, speed 0.5 gives 1.25 and then 0.25.
    // Without wrap the raw 2.5 or 5 stays.
    const struct
    {
        bool wrap;
        Vector2 speed;
        Vector2 expected;
    } cases[] = {
        {true, Vector2(0, 1), Vector2(0, 0.5f)},
        {true, Vector2(0.5f, -1), Vector2(0.25f, -0.5f)},
        {false, Vector2(0, 1), Vector2(0, 2.5f)},
        {false, Vector2(2, 0), Vector2(5, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wrap << " " << c.speed.x << "," << c.speed.y);
        auto* scroller = m_Body->AddComponent<TextureOffsetScroller>();
        scroller->wrap = c.wrap;
        scroller->speed = c.speed;
        m_Loop->RunFrames(10); // 2.5 s
        EXPECT_NEAR(scroller->offset.x, c.expected.x, 1e-5);
        EXPECT_NEAR(scroller->offset.y, c.expected.y, 1e-5);
        const Vector4f window = Window(OwnMaterial());
        EXPECT_NEAR(window.z, c.expected.x, 1e-5) << "written into the renderer's own material";
        EXPECT_NEAR(window.w, c.expected.y, 1e-5);
        KestrumEngine::Object::DestroyImmediate(scroller);
        // The renderer's copy of the material outlives the scroller, so its offset is cleared to
        // keep one row's result out of the next.
        OwnMaterial()->SetTextureOffset(TextOf(ScriptMaterial::kMainTextureProperty), Vector2(0, 0));
    }
}

TEST_F(TextureAnimationTest, TheScrollerWritesFromTheFrameAfterActivationAndStaysIdleWithoutItsMaterial)
{
    auto* scroller = m_Body->AddComponent<TextureOffsetScroller>();
    // Without wrap the offset keeps growing at the default speed, which the greater-than checks
    // below rely on; a wrapped one could fall back below the recorded value.
    scroller->wrap = false;
    EXPECT_EQ(scroller->material, nullptr) << "picked at the end of the frame, not at activation";
    m_Loop->RunFrames(1);
    ASSERT_NE(scroller->material, nullptr);
    EXPECT_EQ(Window(scroller->material).w, 0.0f) << "nothing written in the activation's frame";
    m_Loop->RunFrames(1);
    EXPECT_NEAR(Window(scroller->material).w, scroller->offset.y, 1e-6);
    EXPECT_GT(scroller->offset.y, 0.0f);

    // A disabled renderer keeps its material still while the offset runs on.
    m_Renderer->set_enabled(false);
    const float written = Window(scroller->material).w;
    m_Loop->RunFrames(2);
    EXPECT_EQ(Window(scroller->material).w, written);
    EXPECT_GT(scroller->offset.y, written);
    m_Renderer->set_enabled(true);

    // Deactivation drops the material; an index past the renderer's materials leaves it idle.
    scroller->set_enabled(false);
    EXPECT_EQ(scroller->material, nullptr);
    // The index is changed while the scroller is off, so the pick that follows enabling uses it.
    // The renderer has one material, so index 3 finds nothing and the field is still null four
    // frames later.
    scroller->materialIndex = 3;
    scroller->set_enabled(true);
    m_Loop->RunFrames(4);
    EXPECT_EQ(scroller->material, nullptr);
    EXPECT_GT(scroller->offset.y, written) << "the offset still advances";
    EXPECT_EQ(Window(m_Material).w, 0.0f) << "the shared material is never touched";
}

TEST_F(TextureAnimationTest, AFourByTwoSheetStepsThroughItsCellsEveryTenthOfASecond)
{
    // At 0.05 s a frame, the two frames run per loop pass make up the tenth of a second that one
    // cell lasts.
    UseFrameSeconds(0.05f);
    auto* sheet = m_Body->AddComponent<SpriteSheetAnimator>();
    sheet->columns = 4;
    sheet->rows = 2;
    // With 4 columns and 2 rows a cell measures 0.25 by 0.5, and cell i sits at (i % 4 * 0.25, i /
    // 4 * 0.5) with whole-number division. Cell 5 is thus at (0.25, 0.5), and after cell 7 the
    // sheet goes back to 0. The list starts at cell 1 because that is what the first frame shows.
    const Vector2 offsets[] = {{0.25f, 0},   {0.5f, 0},     {0.75f, 0}, {0, 0.5f}, {0.25f, 0.5f},
                               {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0},     {0.25f, 0}};
    m_Loop->RunFrames(1); // starts, shows cell 1 at once
    // Read from the shared material: the animator writes there and not into a copy owned by the
    // renderer.
    const Vector4f first = Window(m_Material);
    EXPECT_FLOAT_EQ(first.x, 0.25f);
    EXPECT_FLOAT_EQ(first.y, 0.5f);
    std::vector<int32_t> cells;
    for (size_t i = 0; i < std::size(offsets); ++i)
    {
        SCOPED_TRACE(i);
        cells.push_back(sheet->cellIndex);
        const Vector4f window = Window(m_Material);
        EXPECT_FLOAT_EQ(window.z, offsets[i].x);
        EXPECT_FLOAT_EQ(window.w, offsets[i].y);
        m_Loop->RunFrames(2);
    }
    EXPECT_EQ(cells, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

class WidgetDriverTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // The shown flag is static and outlives the test, so a test ending with it off would hide
        // the groups of the next one.
        CanvasGroupVisibility::set_Shown(true);
        for (KestrumEngine::GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        GameFixture::TearDown();
    }
    KestrumEngine::GameObject* Made(const char* name)
    {
        m_Made.push_back(KestrumEngine::GameObject::New(TextOf(name)));
        return m_Made.back();
    }
    CanvasGroupVisibility* Group(const char* name, bool active = true)
    {
        // As a scene loads it: the field is set before the component is first activated.
        KestrumEngine::GameObject* body = Made(name);
        body->SetActive(false);
        auto* group = body->AddComponent<KestrumEngine::CanvasGroup>();
        auto* visibility = body->AddComponent<CanvasGroupVisibility>();
        visibility->canvasGroup = group;
        body->SetActive(active);
        return visibility;
    }

    std::vector<KestrumEngine::GameObject*> m_Made;
};

TEST_F(WidgetDriverTest, TheSizeDriverRoundsHalvesToEvenAndDoesNothingWithoutAWidget)
{
    KestrumEngine::GameObject* body = Made("Sized");
    auto* quad = body->AddComponent<kestrum::test::KitTestQuad>();
    auto* driver = body->AddComponent<WidgetSizeDriver>();
    m_Loop->RunFrames(1);
    // Halves go to the even neighbour: 99.5 and 100.5 both give 100, 2.5 gives 2 and 3.5 gives 4.
    // Rounding halves up would give 101 for 100.5. The height adds 10, which keeps parity, so
    // 110.5 gives 110.
    const struct
    {
        float value;
        int32_t pixels;
    } cases[] = {{99.5f, 100}, {100.5f, 100}, {2.5f, 2}, {3.5f, 4}, {7.49f, 7}, {10.5f, 10}, {11.5f, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        driver->width = c.value;
        driver->height = c.value + 10.0f;
        m_Loop->RunFrames(1);
        EXPECT_EQ(quad->get_width(), c.pixels);
        EXPECT_EQ(quad->get_height(), static_cast<int32_t>(std::nearbyint(c.value + 10.0f)));
    }

    auto* bare = Made("Bare")->AddComponent<WidgetSizeDriver>();
    bare->width = 40.0f;
    m_Loop->RunFrames(2);
    EXPECT_EQ(bare->widget, nullptr);
    EXPECT_EQ(ErrorsContaining(""), 0) << "no widget, no work and no error";
}

TEST_F(WidgetDriverTest, TheColorDriverPushesItsColourEveryFrame)
{
    KestrumEngine::GameObject* body = Made("Tinted");
    auto* quad = body->AddComponent<kestrum::test::KitTestQuad>();
    auto* driver = body->AddComponent<WidgetColorDriver>();
    driver->color = KestrumEngine::Color(0.25f, 0.5f, 0.75f, 1.0f);
    m_Loop->RunFrames(1);
    EXPECT_FLOAT_EQ(quad->get_color().b, 0.75f);
    // Alpha alone changes, after the first push, so the second check fails if the driver writes
    // its colour just once.
    driver->color.a = 0.5f;
    m_Loop->RunFrames(1);
    EXPECT_FLOAT_EQ(quad->get_color().a, 0.5f);
}

TEST_F(WidgetDriverTest, ActiveGroupsFollowTheShownFlagAndALateOneAppliesItWhenActivated)
{
    CanvasGroupVisibility* first = Group("First");
    CanvasGroupVisibility* second = Group("Second");
    CanvasGroupVisibility* asleep = Group("Asleep", false);
    // A value that neither state of the flag would produce, so finding 0.5 later shows that the
    // group was left alone.
    asleep->canvasGroup->set_alpha(0.5f);

    CanvasGroupVisibility::set_Shown(false);
    EXPECT_EQ(first->canvasGroup->get_alpha(), 0.0f);
    EXPECT_EQ(second->canvasGroup->get_alpha(), 0.0f);
    EXPECT_EQ(asleep->canvasGroup->get_alpha(), 0.5f) << "an inactive group does not follow";

    asleep->get_gameObject()->SetActive(true);
    EXPECT_EQ(asleep->canvasGroup->get_alpha(), 0.0f) << "applies the current flag on activation";

    // Disabling stops the component from following: set_Shown(true) leaves this group at 0 while
    // the other two go to 1, until it is enabled again and applies the flag.
    second->set_enabled(false);
    CanvasGroupVisibility::set_Shown(true);
    EXPECT_EQ(first->canvasGroup->get_alpha(), 1.0f);
    EXPECT_EQ(second->canvasGroup->get_alpha(), 0.0f);
    EXPECT_EQ(asleep->canvasGroup->get_alpha(), 1.0f);

    // Changed is raised also when the value stays; a group set aside by hand is put back.
    first->canvasGroup->set_alpha(0.3f);
    CanvasGroupVisibility::set_Shown(true);
    EXPECT_EQ(first->canvasGroup->get_alpha(), 1.0f);
    second->set_enabled(true);
    EXPECT_EQ(second->canvasGroup->get_alpha(), 1.0f);
}
}
