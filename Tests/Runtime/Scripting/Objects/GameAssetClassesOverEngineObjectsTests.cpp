/*
 * Compares the class tree of the game's asset types with a table of expected parents and makes an
 * instance of each class in the table. Instances come about in two ways: CreateInstanceFromType
 * returns one already bound to an engine object, while NewObject followed by an explicit
 * constructor call shows that the constructor chain does the binding. The ids of the assets made
 * are added to m_Objects of the base fixture. The last test covers a component class instead,
 * which is run through AddScript.
 */
#include "Game/Model/GameData/DataAsset.h"
#include "Game/Views/GameData/ConstructorOnlyAssets.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

// The game's constructor-only asset classes: where each stands in the class tree, and that the
// engine makes every one of them bound to a native object.

namespace
{
class GameAssetClassesOverEngineObjectsTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
    }
};

struct AssetClass
{
    // References to the class records themselves, so that parents can be compared by address.
    const corvane::Class& klass;
    const corvane::Class& base;
};

TEST_F(GameAssetClassesOverEngineObjectsTest, EachAssetClassStandsOnItsBaseAndIsMadeBound)
{
    const corvane::Class& scriptable = corvane::ClassOf<KestrumEngine::ScriptableObject>();
    const corvane::Class& shared = corvane::ClassOf<SharedAssetBase>();
    // Each instantiation of a generic class is a class of its own: DerivedAsset2 and DerivedAsset4
    // both stand on GenericAssetB, but on its int32_t and its float form. SharedAssetBase and the
    // int32_t forms of the generic classes have rows too, so they are also made as assets.
    const AssetClass classes[] = {
        {shared, scriptable},
        {corvane::ClassOf<PlainAsset1>(), scriptable},
        {corvane::ClassOf<PlainAsset2>(), scriptable},
        {corvane::ClassOf<PlainAsset3>(), scriptable},
        {corvane::ClassOf<GenericAssetA<int32_t>>(), shared},
        {corvane::ClassOf<GenericAssetB<int32_t>>(), shared},
        {corvane::ClassOf<GenericAssetC<int32_t>>(), shared},
        {corvane::ClassOf<DerivedAsset1>(), corvane::ClassOf<GenericAssetC<int32_t>>()},
        {corvane::ClassOf<DerivedAsset2>(), corvane::ClassOf<GenericAssetB<int32_t>>()},
        {corvane::ClassOf<DerivedAsset3>(), corvane::ClassOf<GenericAssetA<int32_t>>()},
        {corvane::ClassOf<DerivedAsset4>(), corvane::ClassOf<GenericAssetB<float>>()},
        {corvane::ClassOf<DerivedAsset5>(), corvane::ClassOf<GenericAssetB<corvane::String*>>()},
        {corvane::ClassOf<DerivedAsset6>(), corvane::ClassOf<GenericAssetB<bool>>()},
        {corvane::ClassOf<FloatDataAsset>(), corvane::ClassOf<DataAsset<float>>()},
        {corvane::ClassOf<IntDataAsset>(), corvane::ClassOf<DataAsset<int32_t>>()},
        {corvane::ClassOf<TextDataAsset>(), corvane::ClassOf<DataAsset<corvane::String*>>()},
        {corvane::ClassOf<GameObjectDataAsset>(), corvane::ClassOf<DataAsset<KestrumEngine::GameObject*>>()},
        {corvane::ClassOf<ObjectDataAsset>(), corvane::ClassOf<DataAsset<KestrumEngine::Object*>>()},
        {corvane::ClassOf<SpriteDataAsset>(), corvane::ClassOf<DataAsset<KestrumEngine::Sprite*>>()},
    };
    // Set up before the loop, so a log entry from making any of the assets fails the count after
    // it.
    kestrum::test::LogEntryRecorder recorder;
    for (const AssetClass& c : classes)
    {
        SCOPED_TRACE(c.klass.GetFullName());
        EXPECT_EQ(c.klass.GetParent(), &c.base);
        KestrumEngine::ScriptableObject* asset =
            KestrumEngine::ScriptableObject::CreateInstanceFromType(System::Type::From(c.klass));
        // op_Implicit is the script side's truth test. It is false for an object that exists
        // without a live native part, so this checks the binding and not just the pointer. The
        // lines below use the asset, hence ASSERT.
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(asset));
        // The instance must have the very class asked for, not its base.
        EXPECT_EQ(&asset->GetClass(), &c.klass);
        EXPECT_NE(asset->GetInstanceID(), 0);
        m_Objects.push_back(asset->GetInstanceID());
    }
    EXPECT_EQ(recorder.Count(), 0);
    // The table stops at DataAsset of a type; this follows the chain upwards, for example
    // FloatDataAsset, DataAsset<float>, DataAssetBase, ScriptableObject. Three of the six element
    // types are sampled.
    for (const corvane::Class* typed : {&corvane::ClassOf<DataAsset<float>>(), &corvane::ClassOf<DataAsset<int32_t>>(),
                                        &corvane::ClassOf<DataAsset<KestrumEngine::Sprite*>>()})
        EXPECT_EQ(typed->GetParent(), &corvane::ClassOf<DataAssetBase>());
    EXPECT_EQ(corvane::ClassOf<DataAssetBase>().GetParent(), &scriptable);
}

TEST_F(GameAssetClassesOverEngineObjectsTest, EveryDerivedAssetHasAnInstantiationOfItsOwn)
{
    // Were two instantiations to share one class record, the same pointer would appear twice here.
    const corvane::Class* bases[] = {
        corvane::ClassOf<DerivedAsset1>().GetParent(), corvane::ClassOf<DerivedAsset2>().GetParent(),
        corvane::ClassOf<DerivedAsset3>().GetParent(), corvane::ClassOf<DerivedAsset4>().GetParent(),
        corvane::ClassOf<DerivedAsset5>().GetParent(), corvane::ClassOf<DerivedAsset6>().GetParent(),
    };
    for (size_t i = 0; i < std::size(bases); ++i)
    {
        // Starting at i + 1 compares each pair once and no entry with itself: six parents give 15
        // pairs.
        for (size_t j = i + 1; j < std::size(bases); ++j)
            EXPECT_NE(bases[i], bases[j]) << i << " and " << j;
    }
}

TEST_F(GameAssetClassesOverEngineObjectsTest, ADerivedConstructorReachesTheScriptAssetConstructor)
{
    // These differ in what lies between them and ScriptableObject: a generic base over a number, a
    // generic base over a string, and nothing at all.
    for (const corvane::Class* klass :
         {&corvane::ClassOf<DerivedAsset3>(), &corvane::ClassOf<DerivedAsset5>(), &corvane::ClassOf<PlainAsset2>()})
    {
        SCOPED_TRACE(klass->GetFullName());
        // NewObject allocates the object without running a constructor, so it has no native part
        // yet and must test false.
        auto* asset = static_cast<KestrumEngine::ScriptableObject*>(corvane::NewObject(*klass));
        EXPECT_FALSE(KestrumEngine::Object::op_Implicit(asset));
        const corvane::Method* constructor = klass->FindMethod(".ctor", 0);
        ASSERT_NE(constructor, nullptr);
        // The constructor is called on the existing object through its method record. It has to
        // reach the ScriptableObject constructor through every base in between, or the object
        // stays unbound.
        corvane::InvokeMethod(*constructor, asset, nullptr, nullptr);
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(asset));
        m_Objects.push_back(asset->GetInstanceID());
    }
}

TEST_F(GameAssetClassesOverEngineObjectsTest, AGenericBaseConstructorWithoutAnObjectRaises)
{
    const corvane::Method* constructor = corvane::ClassOf<GenericAssetA<int32_t>>().FindMethod(".ctor", 0);
    ASSERT_NE(constructor, nullptr);
    // With a null object the call has to end in a script exception that a caller can catch.
    EXPECT_THROW(corvane::InvokeMethod(*constructor, nullptr, nullptr, nullptr), corvane::ScriptThrow);
}

TEST_F(GameAssetClassesOverEngineObjectsTest, TheIdleComponentRunsAsABehaviourOfItsObject)
{
    EXPECT_EQ(corvane::ClassOf<IdleComponent>().GetParent(), &corvane::ClassOf<KestrumEngine::CorvaneBehaviour>());
    // Bound to the class without a script asset, so the instance has to come from the class alone.
    CorvaneBehaviour& behaviour = AddScript(MakeObject("Idle"), corvane::ClassOf<IdleComponent>(), false);
    ASSERT_NE(behaviour.GetInstance(), nullptr);
    EXPECT_EQ(&behaviour.GetInstance()->GetClass(), &corvane::ClassOf<IdleComponent>());
}
}
