// Binding the legacy component's curves: the curve key and its set, the material attribute
// grammar, blend shapes, active states and the animated transforms of a hierarchy.

#include "Runtime/Animation/Bindings/LegacyCurveBinding.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace legacy_curve_binding_tests
{
using namespace legacy_animation_fixture;

// The hash is a shift-and-add over the characters, taken separately for path and attribute and
// then combined by XOR with the constant 4. For path "a" and an empty attribute that gives 0x61 ^
// 4 = 0x65.
TEST(LegacyCurveKey, TheHashCombinesPathAndAttributeAndNeverFallsBelowTwo)
{
    // The symbol-table hash of "a" is 0x61, of "ab" (0x61 << 4) + 0x62.
    EXPECT_EQ(CurveKeyHash("a", ""), 0x61u ^ 4u);
    // An attribute alone goes through the same steps: (0x61 << 4) + 0x62 = 0x672, and 0x672 ^ 4 =
    // 0x676.
    EXPECT_EQ(CurveKeyHash("", "ab"), ((0x61u << 4) + 0x62u) ^ 4u);
    // Empty path and attribute: 0 ^ 4 ^ 0 = 4; a combination giving 0 or 1 becomes 2.
    EXPECT_EQ(CurveKeyHash("", ""), 4u);
    // The one character hashes to 4, and 4 ^ 4 = 0, which is raised to 2.
    EXPECT_EQ(CurveKeyHash("\x04", ""), 2u);
    // Here 5 ^ 4 = 1 is raised to 2 as well, so unlike paths can share a hash and equality must
    // decide between them.
    EXPECT_EQ(CurveKeyHash("\x05", ""), 2u);
}

// CurveKeyHash takes just the path and the attribute, so a differing script or class can't change
// the hash. The set therefore has to compare whole keys; it hands out indices from 0 in the order
// of first insertion.
TEST(LegacyCurveKey, KeysDifferingOnlyByScriptShareAHashButNotAnIndex)
{
    CurveKeySet keys;
    // No object lives at this address. The key may use the script pointer as an identity only,
    // since reading through it would crash.
    Object* script = reinterpret_cast<Object*>(0x1000);
    const CurveKey plain{"Body", 114, "speed", nullptr, 0};
    CurveKey scripted = plain;
    scripted.script = script;
    EXPECT_EQ(keys.Insert(plain), 0);
    EXPECT_EQ(keys.Insert(scripted), 1);
    EXPECT_EQ(keys.Insert(plain), 0) << "a key met again keeps its index";
    EXPECT_EQ(keys.Size(), 2u);
    EXPECT_EQ(keys.Find(scripted), 1);
    EXPECT_EQ(keys.Find(CurveKey{"Body", 4, "speed", nullptr, 0}), -1) << "the class takes part in equality";
}

class LegacyCurveBindingTest : public LegacyAnimationTest
{
protected:
    // The materials are destroyed before the base class takes down the game objects and clips; the
    // base call has to stay, or those would outlive the test.
    void TearDown() override
    {
        for (Material* material : m_Materials)
            DestroyObjectHighLevel(material);
        LegacyAnimationTest::TearDown();
    }
    // The colour starts as opaque white, so an alpha other than 1 shows that a curve wrote to the
    // material.
    Material& NewMaterial()
    {
        Material* material = Material::CreateMaterial(nullptr, 0);
        material->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        m_Materials.push_back(material);
        return *material;
    }
    // Holds what TearDown must destroy. A copy that a renderer makes for itself has to be added by
    // the test that provokes it, and each material may appear once.
    std::vector<Material*> m_Materials;
    ClassTypeTreeCache m_Cache;
};

// Binding reads the attribute text: an optional "[index]." prefix, a property name and an optional
// suffix. For example, "[1]._Color.a" gives index 1 and component 3, while "_MainTex.ox" has no
// prefix and so gives index 0 and component 2. A suffix that isn't a known one, or a bracket
// without the dot after it, refuses the whole attribute.
TEST_F(LegacyCurveBindingTest, TheMaterialAttributeGrammarGivesKindIndexAndComponent)
{
    // No material is assigned, so the result rests on the text alone. Even "[-1]" binds; an index
    // is checked against the renderer's materials when a value is written.
    auto* renderer = kestrum::test::AddNewComponent<MeshRenderer>(NewRoot("Painted"));
    const struct
    {
        const char* attribute;
        bool binds;
        int32_t kind;
        int32_t component;
        // Pointer-sized, because a material binding stores its index in the address output instead
        // of a real address.
        intptr_t index;
    } cases[] = {
        {"_Glossiness", true, LegacyBoundValue::kMaterialFloat, 0, 0},
        {"[1]._Color.a", true, LegacyBoundValue::kMaterialColorComponent, 3, 1},
        {"_Color.r", true, LegacyBoundValue::kMaterialColorComponent, 0, 0},
        {"_Offset.w", true, LegacyBoundValue::kMaterialColorComponent, 3, 0},
        {"_MainTex.sx", true, LegacyBoundValue::kMaterialScaleOffsetComponent, 0, 0},
        {"_MainTex.sy", true, LegacyBoundValue::kMaterialScaleOffsetComponent, 1, 0},
        {"_MainTex.ox", true, LegacyBoundValue::kMaterialScaleOffsetComponent, 2, 0},
        {"_MainTex.oy", true, LegacyBoundValue::kMaterialScaleOffsetComponent, 3, 0},
        {"[-1]._Color.g", true, LegacyBoundValue::kMaterialColorComponent, 1, -1},
        {"_Color.rr", false, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0},
        {"[2]_Color", false, 0, 0, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.attribute);
        void* address = nullptr;
        int32_t kind = 0;
        ASSERT_EQ(BindLegacyCurve(m_Cache, 21, *renderer, test.attribute, address, kind), test.binds);
        if (!test.binds)
        {
            EXPECT_EQ(kind, 0);
            continue;
        }
        // The low four bits hold the kind, bits 28 and 29 the component. Component 3 is thus
        // stored as 3 << 28 = 0x30000000.
        EXPECT_EQ(kind & 0xF, test.kind);
        EXPECT_EQ((kind >> 28) & 3, test.component);
        EXPECT_EQ(reinterpret_cast<intptr_t>(address), test.index);
    }
}

// Binding alone copies nothing that the renderer shows here; the write replaces the material in
// the slot with a copy and changes that copy, so other users of the original keep their colour.
TEST_F(LegacyCurveBindingTest, AMaterialCurveWritesTheRendererOwnCopyOfThatMaterialOnly)
{
    Kestrum::GameObject& root = NewRoot("Painted");
    auto* renderer = kestrum::test::AddNewComponent<MeshRenderer>(root);
    Material& first = NewMaterial();
    Material& second = NewMaterial();
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(first.GetInstanceID(), 0);
    renderer->SetMaterial(second.GetInstanceID(), 1);
    LegacyBoundValue bound;
    bound.targetObject = renderer;
    // targetPtr now carries index 1, not an address, and must not be dereferenced.
    ASSERT_TRUE(BindLegacyCurve(m_Cache, 21, *renderer, "[1]._Color.a", bound.targetPtr, bound.kind));
    EXPECT_TRUE(SetLegacyBoundFloat(bound, 0.25f));
    auto* copy = static_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(1)));
    // This has to stop the test before the next line: pushing the original a second time would
    // make TearDown destroy it twice.
    ASSERT_NE(copy, &second) << "the renderer got its own copy";
    // The copy was made by the write, not by NewMaterial, so it is handed to TearDown here.
    m_Materials.push_back(copy);
    const FastPropertyName color(FastPropertyName::LookupOrRegister("_Color"));
    EXPECT_FLOAT_EQ(copy->GetColor(color).a, 0.25f);
    EXPECT_FLOAT_EQ(second.GetColor(color).a, 1.0f);
    EXPECT_EQ(renderer->GetMaterial(0), first.GetInstanceID()) << "the other material is not copied";

    // The binding still says index 1, now past the end. The write compares it with the current
    // count, so a binding may outlive a change of the material list.
    renderer->SetMaterialCount(1);
    EXPECT_FALSE(SetLegacyBoundFloat(bound, 0.5f)) << "one material: nothing is written";
    ASSERT_TRUE(BindLegacyCurve(m_Cache, 21, *renderer, "[-1]._Color.a", bound.targetPtr, bound.kind));
    EXPECT_FALSE(SetLegacyBoundFloat(bound, 0.5f));
    EXPECT_EQ(renderer->GetMaterial(0), first.GetInstanceID()) << "a refused index copies nothing";
}

// The expected kind also tells the expected result: kUnbound goes with a return of false, every
// other kind with true. The skinned renderer is given no mesh, and its blend shape name stays
// unbound while an ordinary field of the same component binds.
TEST_F(LegacyCurveBindingTest, ActiveStatesTransformChannelsAndUnknownAttributes)
{
    Kestrum::GameObject& root = NewRoot("Root");
    Transform& transform = kestrum::test::TransformOf(root);
    auto* skinned = kestrum::test::AddNewComponent<SkinnedMeshRenderer>(root);
    const struct
    {
        int32_t classID;
        Object* target;
        const char* attribute;
        int32_t kind;
    } cases[] = {
        {1, &root, "m_IsActive", LegacyBoundValue::kActiveState},
        {1, &root, "m_Layer", LegacyBoundValue::kUnbound},
        {4, &transform, "m_LocalPosition", LegacyBoundValue::kPosition},
        {4, &transform, "m_LocalRotation", LegacyBoundValue::kRotation},
        {4, &transform, "m_LocalScale", LegacyBoundValue::kScale},
        {4, &transform, "m_LocalEuler", LegacyBoundValue::kEulerRotation},
        {137, skinned, "blendShape.Smile", LegacyBoundValue::kUnbound},
        {137, skinned, "m_Enabled", LegacyBoundValue::kBoolField},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.attribute);
        void* address = nullptr;
        int32_t kind = 0;
        EXPECT_EQ(BindLegacyCurve(m_Cache, test.classID, *test.target, test.attribute, address, kind),
                  test.kind != LegacyBoundValue::kUnbound);
        EXPECT_EQ(kind, test.kind);
    }
}

// Hand is animated too, but it lies below the animated Arm, so listing Arm covers it. Arm and Leg
// are siblings and both stay in the list.
TEST_F(LegacyCurveBindingTest, OnlyTheTopmostAnimatedTransformOfABranchIsListed)
{
    Kestrum::GameObject& root = NewRoot("Root");
    Kestrum::GameObject& arm = NewChild(root, "Arm");
    NewChild(arm, "Hand");
    Kestrum::GameObject& leg = NewChild(root, "Leg");
    CurveKeySet keys;
    keys.Insert(CurveKey{"Arm", 4, "m_LocalPosition", nullptr, 0});
    keys.Insert(CurveKey{"Arm/Hand", 4, "m_LocalRotation", nullptr, 0});
    keys.Insert(CurveKey{"Leg", 4, "m_LocalScale", nullptr, 0});
    keys.Insert(CurveKey{"Tail", 4, "m_LocalScale", nullptr, 0});
    std::vector<LegacyBoundValue> bound;
    std::vector<Transform*> animated;
    uint32_t mask = 0;
    // Gives one bound value per key, at the key's index, even for a key that finds no target;
    // "Tail" is key 3 and so bound[3].
    BindCurveKeys(m_Cache, keys, kestrum::test::TransformOf(root), bound, animated, mask);
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(bound[3].kind, LegacyBoundValue::kUnbound) << "no transform under that path";
    ASSERT_EQ(animated.size(), 2u);
    EXPECT_EQ(animated[0], &kestrum::test::TransformOf(arm));
    EXPECT_EQ(animated[1], &kestrum::test::TransformOf(leg));
    // The rotation bit can only come from Hand, so a transform left out of the list still adds its
    // channel to the mask.
    EXPECT_EQ(mask, static_cast<uint32_t>(kPositionChanged | kRotationChanged | kScaleChanged));
}
}
