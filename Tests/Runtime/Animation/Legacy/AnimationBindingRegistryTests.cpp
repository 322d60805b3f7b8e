// The binding registry: generic bindings of named properties, their resolution on a hierarchy,
// the bound-value access, custom bindings, and the property tables of native classes.

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/LightPropertyBinding.h"
#include "Runtime/Animation/Bindings/PropertyTable.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

#include <gtest/gtest.h>

namespace animation_binding_registry_tests
{
using namespace legacy_animation_fixture;

// The light binding as the module registers it at start-up; it lives as long as the registry.
void RegisterLightBindingOnce()
{
    // The registry is handed the address of this object, so it is static and outlives the single
    // test that first asks for it.
    static LightPropertyBinding binding;
    // The initialiser of a static local runs once, on the first call. Later calls from other tests
    // find it done and register nothing again.
    static const bool registered = [] {
        GetAnimationBindingRegistry()->RegisterCustomBinding(Light::kClassID, LightPropertyBinding::kCustomBindingType,
                                                             &binding);
        return true;
    }();
    (void)registered;
}

class AnimationBindingRegistryTest : public LegacyAnimationTest
{
protected:
    // The base class prepares the scene first. A fatal failure in SetUp keeps the test body from
    // running, so the tests may dereference the registry without a check.
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        ASSERT_NE(GetAnimationBindingRegistry(), nullptr) << "made by the runtime's initialisation";
    }
};

// Class 1 is the game object. Its active state binds on a child, but with the empty path, which
// means the root itself, the same attribute is refused.
TEST_F(AnimationBindingRegistryTest, TheActiveStateOfAGameObjectBindsBelowTheRootOnly)
{
    EXPECT_EQ(GetAnimationBindingRegistry()->GetActiveStateAttribute(), 0x7C5A22F6u);
    Kestrum::GameObject& root = NewRoot("Root");
    Kestrum::GameObject& child = NewChild(root, "Child");
    BoundCurve bound;
    EXPECT_EQ(MakeGenericBinding("", 1, 0, "m_IsActive", false).path, 0u) << "the empty path hashes to 0";
    EXPECT_EQ(
        ResolveBinding(MakeGenericBinding("", 1, 0, "m_IsActive", false), kestrum::test::TransformOf(root), bound), -1);
    // The path is now a valid child, so the refusal is due to the attribute: m_Layer is not bound
    // on a game object.
    EXPECT_EQ(
        ResolveBinding(MakeGenericBinding("Child", 1, 0, "m_Layer", false), kestrum::test::TransformOf(child), bound),
        -1);
    ASSERT_EQ(ResolveBinding(MakeGenericBinding("Child", 1, 0, "m_IsActive", false), kestrum::test::TransformOf(child),
                             bound),
              kBindFloatToBool);
    // The returned value tells how a float is converted, while the kind tells how the target is
    // reached. The active state has kind 7, apart from the 5 and 6 of plain float and bool fields.
    EXPECT_EQ(bound.kind, 7);
    EXPECT_EQ(bound.targetObject, &child);
    // The child was active and becomes inactive here, yet the result is false. A caller cannot use
    // the return value to detect a change of this property.
    EXPECT_FALSE(SetBoundFloat(bound, 0.0f));
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_EQ(GetBoundFloat(bound), 0.0f);
    EXPECT_FALSE(SetBoundFloat(bound, 1.0f)) << "the active state never reports a change";
    EXPECT_TRUE(child.IsSelfActive());
}

TEST_F(AnimationBindingRegistryTest, AnAnimatorRootMotionCurveIsAHumanBindingThatNothingBinds)
{
    // Class 95 with a name from the humanoid table gets custom type 8, and its attribute is the
    // index in that table, 7 for RootT.x, instead of a hash of the name.
    const GenericBinding binding = MakeGenericBinding("", 95, 0, "RootT.x", false);
    EXPECT_EQ(binding.customType, 8);
    EXPECT_EQ(binding.attribute, 7u);
    BoundCurve bound;
    EXPECT_EQ(ResolveBinding(binding, kestrum::test::TransformOf(NewRoot("Rig")), bound), -1);
    EXPECT_EQ(MakeGenericBinding("", 95, 0, "Speed", false).customType, 0) << "an animator parameter";
}

TEST_F(AnimationBindingRegistryTest, CustomTypesAndClassesOutsideTheSlotsStayUnbound)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    // A type past the last slot and a negative one both give null instead of reading outside the
    // slots. The class tables keep the same rule for class 327.
    EXPECT_EQ(registry.GetCustomBinding(26), nullptr);
    EXPECT_EQ(registry.GetCustomBinding(-1), nullptr);
    EXPECT_EQ(registry.ClassTableSlot(327), nullptr);
    // The count is taken before the call because the registration returns nothing to check; an
    // unchanged size shows that type 200 was dropped.
    const size_t registrations = registry.GetRegistrations().size();
    registry.RegisterCustomBinding(4, 200, nullptr);
    EXPECT_EQ(registry.GetRegistrations().size(), registrations) << "a type outside the slots is not kept";

    Kestrum::GameObject& root = NewRoot("Root");
    GenericBinding binding = MakeGenericBinding("", 4, 0, "m_LocalPosition.x", false);
    BoundCurve bound;
    // The fields are overwritten by hand so that ResolveBinding itself meets numbers outside its
    // slots, as it could with stored data.
    binding.customType = 250;
    EXPECT_EQ(ResolveBinding(binding, kestrum::test::TransformOf(root), bound), -1);
    // The custom type goes back to 0 so that the class id alone is what makes the next call fail.
    binding.customType = 0;
    binding.classID = 65000;
    EXPECT_EQ(ResolveBinding(binding, kestrum::test::TransformOf(root), bound), -1);
    // A failed resolution leaves the bound curve at kind 0, so a caller can tell it from a usable
    // one.
    EXPECT_EQ(bound.kind, 0);
}

TEST_F(AnimationBindingRegistryTest, LightPropertiesGoThroughTheLightBindingAndOthersThroughTheLightsTable)
{
    // The binding has to be registered before the intensity is resolved, because that property is
    // reached through custom type 25.
    RegisterLightBindingOnce();
    EXPECT_EQ(MakeGenericBinding("", Light::kClassID, 0, "m_Intensity", false).customType, 25);
    // The light binding does not claim the bounce intensity, so its custom type stays 0 and it
    // resolves through the property table of the light's class.
    EXPECT_EQ(MakeGenericBinding("", Light::kClassID, 0, "m_BounceIntensity", false).customType, 0);
    Kestrum::GameObject& root = NewRoot("Lamp");
    auto* light = kestrum::test::AddNewComponent<Light>(root);
    BoundCurve bound;
    ASSERT_EQ(ResolveBinding(MakeGenericBinding("", Light::kClassID, 0, "m_Intensity", false),
                             kestrum::test::TransformOf(root), bound),
              kBindFloat);
    SetBoundFloat(bound, 2.5f);
    EXPECT_FLOAT_EQ(light->GetLightData().m_Intensity, 2.5f);
    EXPECT_FLOAT_EQ(GetBoundFloat(bound), 2.5f);
    BoundCurve bounce;
    ASSERT_EQ(ResolveBinding(MakeGenericBinding("", Light::kClassID, 0, "m_BounceIntensity", false),
                             kestrum::test::TransformOf(root), bounce),
              kBindFloat);
    // Kind 5 is a plain float field, the kind a table entry gives, and the write then shows up in
    // the component's own getter.
    EXPECT_EQ(bounce.kind, 5);
    SetBoundFloat(bounce, 0.5f);
    EXPECT_FLOAT_EQ(light->GetBounceIntensity(), 0.5f);
}

TEST_F(AnimationBindingRegistryTest, FloatAndBoolFieldsReportWhetherTheStoredValueChanged)
{
    Kestrum::GameObject& root = NewRoot("Lens");
    auto* camera = kestrum::test::AddNewComponent<Camera>(root);
    BoundCurve enabled;
    ASSERT_EQ(ResolveBinding(MakeGenericBinding("", Camera::kClassID, 0, "m_Enabled", false),
                             kestrum::test::TransformOf(root), enabled),
              kBindFloatToBool)
        << "a UInt8 shown as a boolean";
    EXPECT_EQ(enabled.kind, 6);
    // Storing true first fixes the starting point, so the next write is a change whatever the
    // camera's default was.
    SetBoundFloat(enabled, 1.0f);
    // A tiny value counts as false: 0.0005 turns the stored 1 into 0 and reports the change.
    EXPECT_TRUE(SetBoundFloat(enabled, 0.0005f));
    EXPECT_EQ(*static_cast<uint8_t*>(enabled.targetPtr), 0);
    // The magnitude decides and not the sign, so -0.5 stores 1. The -0.7 that follows also means
    // true, the byte stays 1, and no change is reported.
    EXPECT_TRUE(SetBoundFloat(enabled, -0.5f));
    EXPECT_EQ(*static_cast<uint8_t*>(enabled.targetPtr), 1);
    EXPECT_FALSE(SetBoundFloat(enabled, -0.7f));

    BoundCurve depth;
    ASSERT_EQ(ResolveBinding(MakeGenericBinding("", Camera::kClassID, 0, "m_Depth", false),
                             kestrum::test::TransformOf(root), depth),
              kBindFloat);
    EXPECT_TRUE(SetBoundFloat(depth, 3.0f));
    EXPECT_FALSE(SetBoundFloat(depth, 3.0f));
    EXPECT_FLOAT_EQ(camera->GetDepth(), 3.0f);
    // The last argument asks for an object reference. The same bound curve is passed again on
    // purpose: the earlier success must not survive in it, hence the kind of 0 below.
    EXPECT_EQ(ResolveBinding(MakeGenericBinding("", Camera::kClassID, 0, "m_Depth", true),
                             kestrum::test::TransformOf(root), depth),
              -1)
        << "a float is not an object reference";
    EXPECT_EQ(depth.kind, 0);
}

TEST_F(AnimationBindingRegistryTest, AColourFieldGivesAnEntryPerChannelAndNoneForTheWhole)
{
    auto* sprite = kestrum::test::AddNewComponent<SpriteRenderer>(NewRoot("Sprite"));
    // The table is built from a live instance and belongs to the caller, who must hand it to
    // DestroyPropertyTable at the end.
    PropertyTable* table = BuildPropertyTable(SpriteRenderer::kClassID, nullptr, nullptr, *sprite);
    for (const char* channel : {"m_Color.r", "m_Color.g", "m_Color.b", "m_Color.a"})
    {
        // Entries are found by the hash of the full name with its channel suffix, so the four
        // channels are four separate float entries.
        const PropertyEntry* entry = FindPropertyEntry(*table, AnimationNameHash(channel));
        ASSERT_NE(entry, nullptr) << channel;
        EXPECT_EQ(entry->kind, 5) << channel;
    }
    EXPECT_EQ(FindPropertyEntry(*table, AnimationNameHash("m_Color")), nullptr);
    EXPECT_EQ(FindPropertyEntry(*table, AnimationNameHash("m_SortingOrder")), nullptr) << "ints are not animated";
    DestroyPropertyTable(table);
}

TEST(AnimationPropertyKind, FloatsBoolsAndFlaggedBytesOnlyAndTheNotAnimatedFlagBlocks)
{
    // Each row gives a type name, its meta flags and the expected kind: 5 for a float, 6 for a
    // boolean, 0 for not animatable. A UInt8 needs the flag 0x100 to count as a boolean. The flag
    // 0x800000 wins over it, so 0x800100, which has both, gives 0.
    TypeTree tree;
    const struct
    {
        const char* type;
        uint32_t flags;
        int32_t kind;
    } cases[] = {
        {"float", 0, 5},        {"bool", 0, 6},         {"UInt8", 0x100, 6}, {"UInt8", 0, 0},
        {"float", 0x800000, 0}, {"UInt8", 0x800100, 0}, {"int", 0, 0},       {"Vector3f", 0, 0},
    };
    for (const auto& test : cases)
    {
        // Each case gets a fresh node below the root, node 0, so no type or flag carries over from
        // the row before.
        const size_t node = tree.AddChildNode(0);
        tree.SetType(node, test.type);
        tree.GetNode(node).metaFlags = test.flags;
        EXPECT_EQ(PropertyKind(TypeTreeIterator(&tree, node)), test.kind) << test.type << " " << test.flags;
    }
}
}
