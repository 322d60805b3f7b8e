/*
 * Checks three bindings through which animation curves drive renderers: material slots by
 * reference, single material properties by float, and the sprite of a sprite renderer. An
 * attribute name is first encoded into a number, then bound to a renderer, and reads and writes
 * afterwards work from that number and the target. Property writes land in the renderer's own
 * sheet and leave the shared materials alone, while reads try that sheet before the materials. The
 * fixture supplies a mesh renderer with two materials, and two small recording modules capture
 * registrations and emission updates.
 */
#include "Runtime/Animation/Bindings/RendererAnimationBinding.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace kestrum::test;

namespace
{
// Declares _Color alone, so both materials start with green at 0.5, while names such as _Tint,
// _Strength and _Glossiness are found in no material until a test sets them.
const std::string kColorShaderText =
    "Shader \"Test/Colored\" { Properties { _Color (\"Color\", Color) = (0.25, 0.5, 0.75, 1) } "
    "SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } } }";

// The animation module as the bindings see it: it keeps what was registered.
class RegistrationRecorder : public IAnimation
{
public:
    void RegisterAnimationBinding(int32_t classID, int32_t customBindingType, IAnimationBinding* binding) override
    {
        // Keeps the order of the calls, which the registration test relies on when it indexes the
        // entries.
        registrations.emplace_back(classID, customBindingType, binding);
    }
    bool GetSkeletonBoneIndices(Animator&, const uint32_t*, int32_t, int16_t*) override { return false; }
    JobFence* GetAnimatorFence(Animator&) override { return nullptr; }
    std::vector<std::tuple<int32_t, int32_t, IAnimationBinding*>> registrations;
};

// The realtime global-illumination manager: counts the emission updates.
class EmissionCounter : public IEnlighten
{
public:
    bool UpdateRendererEmission(Renderer& renderer, const Vector4f& emissionColor) override
    {
        ++calls;
        lastRenderer = &renderer;
        lastColor = emissionColor;
        return true;
    }
    bool RequestRendererAlbedoUpdate(int32_t) override { return false; }
    void LoadSceneData(int32_t) override {}
    void SyncWithSceneMapping(const char*) override {}
    void RequestAllAlbedoUpdates() override {}
    int calls = 0;
    Renderer* lastRenderer = nullptr;
    Vector4f lastColor{0, 0, 0, 0};
};

FastPropertyName NamedProperty(const char* text)
{
    return FastPropertyName::Named(text);
}

// Each test gets a fresh game object whose mesh renderer has exactly two material slots, so slot 1
// is the last valid one and slot 2 the first beyond the end.
class RendererAnimationBindingTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        EnsureSceneGraphStarted();
        m_Shader = MakeShader(kColorShaderText);
        ASSERT_TRUE(m_Shader->IsSupported());
        m_GameObject = NewGameObject("Animated");
        m_Renderer = AddNewComponent<MeshRenderer>(*m_GameObject);
        for (int i = 0; i < 2; ++i)
        {
            m_Materials[i] = Material::CreateMaterial(m_Shader, 0);
            m_Objects.push_back(m_Materials[i]);
            m_Renderer->SetMaterial(m_Materials[i]->GetInstanceID(), i);
        }
    }

    void TearDown() override
    {
        // The tests install a manager that lives on their own stack. A failed ASSERT leaves the
        // test body early, so the pointer is cleared here as well, before the renderer is
        // destroyed.
        SetEnlightenRuntimeManager(nullptr);
        DestroyHierarchy(m_GameObject);
        ShaderObjectsTest::TearDown();
    }

    // Generates and binds the attribute on the renderer; false when either step refuses it.
    bool Bind(const IAnimationBinding& binding, const char* attribute, bool pptrCurve, BoundCurve& bound)
    {
        GenericBinding generic;
        generic.isPPtrCurve = pptrCurve ? 1 : 0;
        if (!binding.GenerateBinding(attribute, pptrCurve, generic))
            return false;
        bound.targetObject = m_Renderer;
        // Success means a float binding: a reference binding answers with a class ID, so it would
        // give false here even when it binds.
        return binding.BindValue(*m_Renderer, generic, bound) == kBindFloat;
    }

    Shader* m_Shader = nullptr;
    Kestrum::GameObject* m_GameObject = nullptr;
    MeshRenderer* m_Renderer = nullptr;
    Material* m_Materials[2] = {};
    RendererAnimationBinding m_SlotBinding;
    RendererMaterialAnimationBinding m_PropertyBinding;
};
}

TEST(RendererAnimationBindingNamesTest, AttributeNamesGiveTheirBindingsOrNone)
{
    RendererAnimationBinding slots;
    RendererMaterialAnimationBinding properties;
    SpriteRendererAnimationBinding sprite;
    // The expected values add flags on top of this hash. Bits 28 and 29 hold the component, 0 to
    // 3, 0x40000000 marks the r, g, b, a spelling as opposed to x, y, z, w, and 0x80000000 marks a
    // plain float without a component. So ".a" is component 3 with the colour flag, 0x70000000 in
    // all, and ".y" is component 1 without it, 0x10000000.
    const uint32_t color = PropertyNameHash("_Color");
    struct Case
    {
        const IAnimationBinding* binding;
        const char* attribute;
        bool pptrCurve;
        bool binds;
        // Compared only when the name binds; the zeros in the refused rows are fillers.
        uint32_t expected;
    };
    const Case cases[] = {
        {&properties, "material._Color.a", false, true, color | 0x30000000u | 0x40000000u},
        {&properties, "material._Color.w", false, true, color | 0x30000000u},
        {&properties, "material._Color.r", false, true, color | 0x40000000u},
        {&properties, "material._Color.y", false, true, color | 0x10000000u},
        {&properties, "material._Color.b", false, true, color | 0x20000000u | 0x40000000u},
        {&properties, "material._Glossiness", false, true, 0x80000000u | PropertyNameHash("_Glossiness")},
        {&properties, "material._Color.rgb", false, false, 0},
        {&properties, "material._Color.q", false, false, 0},
        {&properties, "material._Color.", false, false, 0},
        {&properties, "material._Color.a", true, false, 0},
        {&properties, "materials._Color.a", false, false, 0},
        {&slots, "m_Materials.Array.data[2]", true, true, 2},
        {&slots, "m_Materials.Array.data[0]", true, true, 0},
        {&slots, "m_Materials.Array.data[2]", false, false, 0},
        {&slots, "m_Materials.Array.data[-1]", true, false, 0},
        {&slots, "m_Materials.Array.data[x]", true, false, 0},
        {&slots, "m_Materials.Array.data[2", true, false, 0},
        {&slots, "m_Materials.Array.data[99999999999]", true, false, 0},
        {&sprite, "m_Sprite", true, true, 0},
        {&sprite, "m_Sprite", false, false, 0},
        {&sprite, "m_Sprites", true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.attribute) + (c.pptrCurve ? " (reference curve)" : " (float curve)"));
        GenericBinding generic;
        // Starts from a nonzero value so that rows expecting 0, such as slot 0 and m_Sprite, prove
        // that the attribute was really written.
        generic.attribute = 0x12345678u;
        ASSERT_EQ(c.binding->GenerateBinding(c.attribute, c.pptrCurve, generic), c.binds);
        if (c.binds)
        {
            EXPECT_EQ(generic.attribute, c.expected);
        }
    }
}

TEST_F(RendererAnimationBindingTest, BindingSwapsTheNameHashForThePropertyAndTellsTheValueType)
{
    GenericBinding generic;
    ASSERT_TRUE(m_PropertyBinding.GenerateBinding("material._Tint.b", false, generic));
    BoundCurve bound;
    EXPECT_EQ(m_PropertyBinding.BindValue(*m_Renderer, generic, bound), kBindFloat);
    // Binding replaces the name hash with the property's index and keeps the top bits: ".b" is
    // component 2 plus the colour flag, 0x60000000 over the index.
    EXPECT_EQ(bound.attribute, static_cast<uint32_t>(NamedProperty("_Tint").index) | 0x20000000u | 0x40000000u);

    // A hash that no registered name has binds nothing.
    GenericBinding unknown;
    // Built by hand in the plain float form, so that BindValue alone has to notice that the hash
    // leads to no property.
    unknown.attribute = 0x80000000u | PropertyNameHash("_NeverRegisteredAnywhere");
    EXPECT_EQ(m_PropertyBinding.BindValue(*m_Renderer, unknown, bound), -1);

    GenericBinding slot;
    ASSERT_TRUE(m_SlotBinding.GenerateBinding("m_Materials.Array.data[1]", true, slot));
    // Reference bindings return the class ID of the objects they take instead of a value-type tag,
    // and the attribute stays the bare slot number.
    EXPECT_EQ(m_SlotBinding.BindValue(*m_Renderer, slot, bound), Material::kClassID);
    EXPECT_EQ(bound.attribute, 1u);
    SpriteRendererAnimationBinding sprite;
    // The sprite binding gives its class ID even for a default GenericBinding on a mesh renderer,
    // so this call checks neither the attribute nor the renderer's type.
    EXPECT_EQ(sprite.BindValue(*m_Renderer, GenericBinding{}, bound), Sprite::kClassID);
}

TEST_F(RendererAnimationBindingTest, MaterialSlotsBeyondTheArrayReadAsNoneAndAreNeverWritten)
{
    Material* replacement = Material::CreateMaterial(m_Shader, 0);
    m_Objects.push_back(replacement);
    // The first value is the slot index, so 2 asks for a third slot on a renderer that has two.
    // The write must neither store the material nor grow the array, and the read gives instance ID
    // 0.
    const BoundCurve third{2, m_Renderer};
    m_SlotBinding.SetPPtrValue(third, replacement->GetInstanceID());
    EXPECT_EQ(m_SlotBinding.GetPPtrValue(third), 0);
    EXPECT_EQ(m_Renderer->GetMaterialCount(), 2);

    const BoundCurve second{1, m_Renderer};
    m_SlotBinding.SetPPtrValue(second, replacement->GetInstanceID());
    EXPECT_EQ(m_Renderer->GetMaterial(1), replacement->GetInstanceID());
    EXPECT_EQ(m_SlotBinding.GetPPtrValue(second), replacement->GetInstanceID());
    // A slot holds a reference, so reading it as a float gives 0 even though a material is set.
    EXPECT_EQ(m_SlotBinding.GetFloatValue(second), 0.0f);
}

TEST_F(RendererAnimationBindingTest, ReadsComeFromTheRendererSheetThenTheFirstMaterialThatHasTheProperty)
{
    // Set on the second material only, so the read of 0.7 has to pass over the first material,
    // which lacks the property.
    m_Materials[1]->SetFloat(NamedProperty("_Glossiness"), 0.7f);
    BoundCurve gloss, colorG, missing;
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._Glossiness", false, gloss));
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._Color.g", false, colorG));
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._Missing.x", false, missing));

    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(gloss), 0.7f);
    // Nothing has been written to the renderer yet, so this is the green default from the shader
    // text.
    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(colorG), 0.5f);
    EXPECT_EQ(m_PropertyBinding.GetFloatValue(missing), 0.0f);

    // Once animated, the renderer's own value wins and the shared materials stay untouched.
    m_PropertyBinding.SetFloatValue(gloss, 0.2f);
    m_PropertyBinding.SetFloatValue(colorG, 0.9f);
    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(gloss), 0.2f);
    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(colorG), 0.9f);
    // Materials can be shared between renderers, so a write that reached them would change other
    // objects too; both still hold their earlier values.
    EXPECT_FLOAT_EQ(m_Materials[1]->GetFloat(NamedProperty("_Glossiness")), 0.7f);
    EXPECT_FLOAT_EQ(m_Materials[0]->GetColor(NamedProperty("_Color")).g, 0.5f);
}

TEST_F(RendererAnimationBindingTest, WritesGoToTheRendererSheetAndRefreshItsHash)
{
    BoundCurve tintZ, strength;
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._Tint.z", false, tintZ));
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._Strength", false, strength));

    // No material has _Tint, so the untouched components start at zero and the sheet ends up with
    // (0, 0, 0.5, 0).
    m_PropertyBinding.SetFloatValue(tintZ, 0.5f);
    ShaderPropertySheet* sheet = m_Renderer->GetCustomProperties();
    ASSERT_NE(sheet, nullptr);
    // Taken between the two writes so that the second can be seen to change it. The sheet pointer
    // is also used again after that write, so the renderer has to keep the same sheet object.
    const uint32_t hashAfterTint = sheet->GetHash();
    EXPECT_NE(hashAfterTint, 0u);
    const int tint = sheet->FindPropertyIndex(ShaderPropertySheet::kVectorKind, NamedProperty("_Tint"));
    ASSERT_GE(tint, 0);
    const Vector4f value = sheet->GetVectorAt(tint);
    EXPECT_EQ(value.x, 0.0f);
    EXPECT_EQ(value.y, 0.0f);
    EXPECT_EQ(value.z, 0.5f);
    EXPECT_EQ(value.w, 0.0f);

    m_PropertyBinding.SetFloatValue(strength, 3.0f);
    EXPECT_NE(sheet->GetHash(), hashAfterTint);
    // Floats and vectors are looked up by kind, so a property stored under the wrong kind would
    // not be found here.
    const int floatIndex = sheet->FindPropertyIndex(ShaderPropertySheet::kFloatKind, NamedProperty("_Strength"));
    ASSERT_GE(floatIndex, 0);
    EXPECT_EQ(sheet->GetFloatAt(floatIndex), 3.0f);
}

TEST_F(RendererAnimationBindingTest, EmissionReachesTheRealtimeGIOnlyForRealtimeLightmappedRenderers)
{
    EmissionCounter counter;
    SetEnlightenRuntimeManager(&counter);
    BoundCurve r, g, b;
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._EmissionColor.r", false, r));
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._EmissionColor.g", false, g));
    ASSERT_TRUE(Bind(m_PropertyBinding, "material._EmissionColor.b", false, b));

    // With this index the colour is still stored on the renderer, but even the blue write does not
    // reach the manager.
    m_Renderer->SetRealtimeLightmapIndex(0xFFFF);
    m_PropertyBinding.SetFloatValue(r, 0.1f);
    m_PropertyBinding.SetFloatValue(b, 0.3f);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(b), 0.3f);

    m_Renderer->SetRealtimeLightmapIndex(3);
    m_PropertyBinding.SetFloatValue(r, 0.4f);
    m_PropertyBinding.SetFloatValue(g, 0.5f);
    // Red and green are stored silently; the blue write is the one that sends the colour. Writing
    // 0.4, 0.5 and 0.6 therefore makes one call carrying all three, not three calls with
    // half-finished colours. A curve set that leaves out blue would send nothing.
    EXPECT_EQ(counter.calls, 0);
    m_PropertyBinding.SetFloatValue(b, 0.6f);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.lastRenderer, m_Renderer);
    EXPECT_FLOAT_EQ(counter.lastColor.x, 0.4f);
    EXPECT_FLOAT_EQ(counter.lastColor.y, 0.5f);
    EXPECT_FLOAT_EQ(counter.lastColor.z, 0.6f);
    // Each further blue write sends again, with no need to write red and green first.
    m_PropertyBinding.SetFloatValue(b, 0.7f);
    EXPECT_EQ(counter.calls, 2);

    // Without the manager the write still lands.
    SetEnlightenRuntimeManager(nullptr);
    m_PropertyBinding.SetFloatValue(b, 0.8f);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FLOAT_EQ(m_PropertyBinding.GetFloatValue(b), 0.8f);
}

TEST_F(RendererAnimationBindingTest, TheSpriteBindingShowsTheAnimatedSprite)
{
    Kestrum::GameObject* gameObject = NewGameObject("Sprite");
    SpriteRenderer* renderer = AddNewComponent<SpriteRenderer>(*gameObject);
    auto* sprite = KS_NEW(Sprite, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    // The sprite is made directly with KS_NEW, so it needs an instance ID of its own before the
    // binding can refer to it by one.
    Object::RegisterWithNewInstanceID(sprite);
    m_Objects.push_back(sprite);

    SpriteRendererAnimationBinding binding;
    // Attribute 0 is what GenerateBinding gives for m_Sprite.
    const BoundCurve bound{0, renderer};
    binding.SetPPtrValue(bound, sprite->GetInstanceID());
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    EXPECT_EQ(binding.GetPPtrValue(bound), sprite->GetInstanceID());
    EXPECT_EQ(binding.GetFloatValue(bound), 0.0f);
    // TearDown destroys only the fixture's own game object, so this one is removed here.
    DestroyHierarchy(gameObject);
}

TEST_F(RendererAnimationBindingTest, BindingsAreRegisteredOnlyWithAnAnimationModule)
{
    // The engine's own module, when one was started, gets its bindings back at the end.
    IAnimation* installed = GetZerezerAnimation();
    SetZerezerAnimation(nullptr);
    // Clears any earlier registration first, then registers with no module installed; none of
    // these calls may depend on one being there.
    UnregisterRendererAnimationBindings();
    UnregisterSpriteRendererAnimationBinding();
    RegisterRendererAnimationBindings();
    RegisterSpriteRendererAnimationBinding();

    RegistrationRecorder module;
    SetZerezerAnimation(&module);
    // The renderer call adds two entries and the sprite call one, so this order fixes the indexes
    // checked below.
    RegisterRendererAnimationBindings();
    RegisterSpriteRendererAnimationBinding();
    SetZerezerAnimation(nullptr);

    ASSERT_EQ(module.registrations.size(), 3u);
    EXPECT_EQ(std::get<0>(module.registrations[0]), Renderer::kClassID);
    EXPECT_EQ(std::get<1>(module.registrations[0]), 21);
    // A dynamic_cast reads the object it is given, so these checks come before the bindings are
    // unregistered.
    EXPECT_NE(dynamic_cast<RendererAnimationBinding*>(std::get<2>(module.registrations[0])), nullptr);
    EXPECT_EQ(std::get<0>(module.registrations[1]), Renderer::kClassID);
    EXPECT_EQ(std::get<1>(module.registrations[1]), 22);
    EXPECT_NE(dynamic_cast<RendererMaterialAnimationBinding*>(std::get<2>(module.registrations[1])), nullptr);
    EXPECT_EQ(std::get<0>(module.registrations[2]), SpriteRenderer::kClassID);
    EXPECT_EQ(std::get<1>(module.registrations[2]), 23);
    EXPECT_NE(dynamic_cast<SpriteRendererAnimationBinding*>(std::get<2>(module.registrations[2])), nullptr);
    UnregisterRendererAnimationBindings();
    UnregisterSpriteRendererAnimationBinding();
    SetZerezerAnimation(installed);
    RegisterRendererAnimationBindings();
    RegisterSpriteRendererAnimationBinding();
}
