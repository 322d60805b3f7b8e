// Animated fields of script behaviours: the script's property table, built once per script class,
// binds float and boolean fields at their place in the script instance, and a legacy clip writes
// them there.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/FieldSerialization/TypeTreeFieldCommands.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

namespace script_property_binding_tests
{
// A behaviour with fields of every kind the bindings meet.
class Gauge : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Gauge, EngineApiFixture::CorvaneBehaviour)

public:
    float level = 0.0f;
    bool lit = false;
    // An integer field, which the bindings refuse although it is public and listed with the class.
    int32_t count = 0;
    // Binds only when the curve is asked for as an object reference; as a float curve it is
    // refused.
    KestrumEngine::Sprite* face = nullptr;
};
}

using script_property_binding_tests::Gauge;
CORVANE_DEFINE_CLASS(Gauge, ScriptingTestClasses::ScriptingTestsAssembly, "ScriptPropertyBindingTests", "Gauge",
                     corvane::kClassPublic, CORVANE_FIELD(level, corvane::kFieldPublic),
                     CORVANE_FIELD(lit, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_FIELD(face, corvane::kFieldPublic))

namespace script_property_binding_tests
{
class ScriptPropertyBindingTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The script's property table is read from the type tree of its fields, as in the player.
        RegisterTypeTreeFieldCommands();
        // The replacing-load test dereferences the registry without a check. A fatal failure in
        // SetUp keeps the test body from running, so that test never meets a null one.
        ASSERT_NE(GetAnimationBindingRegistry(), nullptr);
    }

    // Goes through the general resolver, not a binding object. The empty path means the
    // behaviour's own game object, whose transform is passed as the root, and the script's
    // instance ID says which script's fields the attribute name belongs to.
    int32_t Bind(CorvaneBehaviour& behaviour, const char* attribute, BoundCurve& bound, bool objectReference = false)
    {
        return ResolveBinding(MakeGenericBinding("", CorvaneBehaviour::kClassID, behaviour.GetScriptInstanceID(),
                                                 attribute, objectReference),
                              *behaviour.GetGameObjectPtr()->QueryTransform(), bound);
    }
    // The cast is unchecked, so the behaviour must have been attached with Gauge's class.
    static Gauge& InstanceOf(CorvaneBehaviour& behaviour) { return *static_cast<Gauge*>(behaviour.GetInstance()); }
};

TEST_F(ScriptPropertyBindingTest, FloatBoolAndObjectFieldsBindInTheInstanceAndOtherKindsDoNot)
{
    CorvaneBehaviour& behaviour = AttachScript(Gauge::CorvaneStaticClass());
    const struct
    {
        const char* attribute;
        int32_t result;
        // The kind left in the bound curve: 5 for a float field, 6 for a boolean, and 0 when the
        // field was refused.
        int32_t kind;
    } cases[] = {
        {"level", kBindFloat, 5}, {"lit", kBindFloatToBool, 6}, {"count", -1, 0}, {"missing", -1, 0}, {"face", -1, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.attribute);
        // Made anew for each row, so a kind of 0 after a refusal cannot be hidden by the row
        // before.
        BoundCurve bound;
        EXPECT_EQ(Bind(behaviour, test.attribute, bound), test.result);
        EXPECT_EQ(bound.kind, test.kind);
    }
    BoundCurve face;
    EXPECT_EQ(Bind(behaviour, "face", face, true), Sprite::kClassID) << "an engine-object field takes references";
    EXPECT_EQ(face.kind, 9);
    BoundCurve level, lit;
    ASSERT_EQ(Bind(behaviour, "level", level), kBindFloat);
    ASSERT_EQ(Bind(behaviour, "lit", lit), kBindFloatToBool);
    EXPECT_EQ(level.targetObject, &behaviour);
    EXPECT_TRUE(SetBoundFloat(level, 2.5f));
    EXPECT_TRUE(SetBoundFloat(lit, 1.0f));
    EXPECT_FLOAT_EQ(InstanceOf(behaviour).level, 2.5f) << "the write lands in the script's own field";
    EXPECT_TRUE(InstanceOf(behaviour).lit);
    // Changes the field behind the binding's back: the read must come from the instance itself and
    // not from a copy of the last written 2.5.
    InstanceOf(behaviour).level = -1.0f;
    EXPECT_FLOAT_EQ(GetBoundFloat(level), -1.0f);
}

TEST_F(ScriptPropertyBindingTest, ASecondBehaviourOfTheScriptBindsItsOwnInstance)
{
    CorvaneBehaviour& first = AttachScript(Gauge::CorvaneStaticClass());
    CorvaneBehaviour& second = AttachScript(Gauge::CorvaneStaticClass());
    BoundCurve a, b;
    ASSERT_EQ(Bind(first, "level", a), kBindFloat);
    ASSERT_EQ(Bind(second, "level", b), kBindFloat);
    // Both writes come before either check. If the two curves shared one address, the second write
    // would leave 7 in both and the first check would fail.
    SetBoundFloat(a, 1.0f);
    SetBoundFloat(b, 7.0f);
    EXPECT_FLOAT_EQ(InstanceOf(first).level, 1.0f);
    EXPECT_FLOAT_EQ(InstanceOf(second).level, 7.0f) << "the shared table holds offsets, not addresses";
}

TEST_F(ScriptPropertyBindingTest, AReplacingLoadDropsTheScriptTablesAndTheNextBindBuildsThemAgain)
{
    CorvaneBehaviour& behaviour = AttachScript(Gauge::CorvaneStaticClass());
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    BoundCurve before;
    ASSERT_EQ(Bind(behaviour, "level", before), kBindFloat);
    // Other script classes may already have tables at this point, hence at least one; after the
    // drop the count is exact, as only this script's table is built again.
    ASSERT_GE(registry.GetScriptTableCount(), 1u);
    // The curve bound before the load is not used after this call; the test binds a new one from
    // the rebuilt table.
    GetEngineCallbackRegistry().afterReplacingLoad.Invoke();
    EXPECT_EQ(registry.GetScriptTableCount(), 0u) << "no table outlives a replacing load";
    BoundCurve after;
    ASSERT_EQ(Bind(behaviour, "level", after), kBindFloat);
    EXPECT_EQ(registry.GetScriptTableCount(), 1u);
    EXPECT_TRUE(SetBoundFloat(after, 3.0f));
    EXPECT_FLOAT_EQ(InstanceOf(behaviour).level, 3.0f);
}

TEST_F(ScriptPropertyBindingTest, ALegacyClipWritesTheScriptsFloatField)
{
    using namespace legacy_animation_fixture;
    InstallLegacyAnimation();
    CorvaneBehaviour& behaviour = AttachScript(Gauge::CorvaneStaticClass());
    TestClips clips;
    AnimationClip& clip = clips.New("Fill");
    // Both keys hold 0.25, so the curve is flat and the result does not depend on the time at
    // which it is sampled. The field starts at 0, so 0.25 can only come from the clip.
    AddFloatCurve(clip, "", CorvaneBehaviour::kClassID, "level", {{0.0f, 0.25f}, {1.0f, 0.25f}});
    // The class ID alone covers behaviours of every script, so the curve just added must also name
    // the script that owns the field.
    clip.GetFloatCurves().back().script = PPtr<CorvaneScript>(behaviour.GetScriptInstanceID());
    Animation& animation = AddAnimation(*behaviour.GetGameObjectPtr(), {&clip});
    animation.Play("Fill", 0);
    // Applies the clip at once, so the test needs no frame update after Play.
    animation.Sample();
    EXPECT_FLOAT_EQ(InstanceOf(behaviour).level, 0.25f) << "the clip drives the script's field";
}
}
