/*
 * Checks how engine objects and their script wrappers are tied together: one wrapper per object,
 * its class taken from the nearest base that has a script class, and its fields cleared when the
 * object dies. The fixture loads a full script manager before each test, and the expected classes
 * are looked up through it. Further tests cover twins that a plain record refers to through a
 * handle, which the collector may take and the next request makes again. The last test passes an
 * engine object through an invocation to a camera callback and reads back the instance ID that
 * arrived.
 */
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace WrapperTestClasses
{
CORVANE_ASSEMBLY(WrapperTestsAssembly, "ScriptingObjectWrapperTests.dll")

// A camera handler that records the instance ID of the wrapper it is given (-1 for null).
class PreCullObserver : public corvane::Object
{
    CORVANE_CLASS(PreCullObserver, corvane::Object)
    static void Record(KestrumEngine::Camera* camera)
    {
        s_LastInstanceID = camera != nullptr ? camera->m_InstanceID : -1;
    }
    // Static because Record runs without an instance. It keeps the last call's result only, so a
    // test has to read it before the next invocation.
    static inline int32_t s_LastInstanceID = 0;
};
}

// Lists Record as a method, which the camera test looks up by name and argument count to build its
// delegate.
CORVANE_DEFINE_CLASS(WrapperTestClasses::PreCullObserver, WrapperTestClasses::WrapperTestsAssembly, "WrapperTests",
                     "PreCullObserver", corvane::kClassPublic, CORVANE_METHOD(Record))

namespace
{
class ScriptingObjectWrapperTest : public ScriptManagerTest
{
protected:
    void SetUp() override
    {
        ScriptManagerTest::SetUp();
        LoadFullManager();
    }
    Object* NewObject(const char* className)
    {
        return ClassRegistry::Produce(ClassRegistry::NameToClassID(className), 0, MemoryLabel::BaseObject,
                                      kCreateObjectDefault);
    }
    // Asks the current manager on each call, so it needs a live manager that has the engine
    // assembly loaded.
    ScriptingClassPtr EngineClass(const char* name)
    {
        return m_Manager->FindClassInLoadedAssemblies("KestrumEngine.dll", "KestrumEngine", name);
    }
};

// A behaviour whose class ID is the script behaviour's.
class ScriptBehaviourStandIn : public Behaviour
{
public:
    ScriptBehaviourStandIn() : Behaviour(MemoryLabel::BaseObject, kCreateObjectDefault) {}
    int32_t GetDynamicClassID() const override { return 114; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Asking again, by pointer or by instance ID, must give the same wrapper and not a second one. The
// wrapper's class, instance ID and cached pointer are checked against the object before it is
// destroyed.
TEST_F(ScriptingObjectWrapperTest, OneWrapperPerObjectOfTheNearestScriptClass)
{
    Object* transform = NewObject("Transform");
    ScriptingObjectPtr wrapper = GetScriptingWrapper(transform);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetScriptingWrapper(transform), wrapper);
    EXPECT_EQ(GetScriptingWrapperForInstanceID(transform->GetInstanceID()), wrapper);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), EngineClass("Transform"));
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), transform->GetInstanceID());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), transform);

    // Destroyed: the wrapper script code still holds reads as a destroyed object.
    DeleteObjectImmediately(transform);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
}

TEST_F(ScriptingObjectWrapperTest, NullCasesMakeNoObject)
{
    EXPECT_EQ(GetScriptingWrapper(nullptr), nullptr);
    EXPECT_EQ(GetScriptingWrapperForInstanceID(0), nullptr);
    // A nonzero ID that finds no object gives null as well, not a wrapper without an object.
    EXPECT_EQ(GetScriptingWrapperForInstanceID(-999998), nullptr);
    EXPECT_EQ(ScriptingNullObject(), nullptr);

    // This one lives on the stack, so it is registered by hand and later unregistered and cleaned
    // up under the creation lock. The deleting calls used for the other objects would try to free
    // stack memory.
    ScriptBehaviourStandIn behaviour;
    Object::RegisterWithNewInstanceID(&behaviour);
    EXPECT_EQ(behaviour.GetClassID(), 114);
    // An object with the script behaviour's class ID gets no wrapper on request, although its base
    // class Behaviour has a script class.
    EXPECT_EQ(GetScriptingWrapper(&behaviour), nullptr);
    LockObjectCreation();
    behaviour.UnregisterAndCleanup();
    UnlockObjectCreation();

    // Without a script manager there are no script classes.
    Object* transform = NewObject("Transform");
    // The object is made while the manager exists and deleted after it is gone, so deletion has to
    // work without a manager too.
    DestroyManager();
    EXPECT_EQ(GetScriptingWrapper(transform), nullptr);
    DeleteObjectImmediately(transform);
}

TEST_F(ScriptingObjectWrapperTest, ADestroyedObjectIsNeverGivenANewWrapper)
{
    Object* transform = NewObject("Transform");
    LockObjectCreation();
    // Cleanup without freeing: the pointer stays readable, so the request that follows meets a
    // destroyed object and not freed memory.
    transform->UnregisterAndCleanup();
    UnlockObjectCreation();
    // Its memory is still there (a caller read the pointer before the destruction).
    EXPECT_EQ(GetScriptingWrapper(transform), nullptr);
    EXPECT_EQ(transform->GetCachedScriptingObject(), nullptr);
    DeleteObjectAfterCleanup(transform);
}

TEST_F(ScriptingObjectWrapperTest, NewObjectsWalkToTheNearestBaseWithAScriptClass)
{
    // Pairs an engine class with the script class expected for it. Camera has its own, while
    // FlareLayer has none and ends at Behaviour, and Flare climbs as far as Object.
    const struct
    {
        const char* engineClass;
        const char* scriptClass;
    } rows[] = {{"Camera", "Camera"},
                {"MeshRenderer", "MeshRenderer"},
                {"FlareLayer", "Behaviour"},
                {"GameObject", "GameObject"},
                {"Mesh", "Mesh"},
                {"Flare", "Object"},
                {"Object", "Object"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.engineClass);
        ScriptingObjectPtr made = NewScriptingObjectForClassID(ClassRegistry::NameToClassID(row.engineClass));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ScriptingObjectGetClass(made), EngineClass(row.scriptClass));
        // A new script object is tied to no engine object yet, so its instance ID is 0.
        EXPECT_EQ(ScriptingObjectGetInstanceID(made), 0);
    }
    // The manager now holds the test assembly alone. Camera's walk finds no script class even at
    // the root, and the result is null.
    LoadManager({"ScriptingTests.dll"});
    EXPECT_EQ(NewScriptingObjectForClassID(ClassRegistry::NameToClassID("Camera")), nullptr);
}

// Plain data that refers to its twin through a handle. There is no destructor, so whoever owns the
// record must free the handle.
struct TwinOwningRecord
{
    ScriptingGCHandle handle = 0;
    int32_t payload = 7;
};

// In its own frame, so that no copy of the twins' addresses stays on the test's stack.
[[gnu::noinline]] void MakeTwins(std::vector<TwinOwningRecord>& records, ScriptingClassPtr klass)
{
    for (TwinOwningRecord& record : records)
    {
        ScriptingObjectPtr twin = GetHandleOwnedScriptingObject(&record, klass);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(GetHandleOwnedScriptingObject(&record, klass), twin);
        // The twin holds its record's address 16 bytes from its own start. It is copied out with
        // memcpy because the field is reached by offset and not through a typed member.
        void* stored = nullptr;
        memcpy(&stored, reinterpret_cast<char*>(twin) + 16, sizeof(stored));
        EXPECT_EQ(stored, &record);
    }
}

TEST_F(ScriptingObjectWrapperTest, AHandleOwnedTwinIsNotKeptAliveByItsRecordAndIsMadeAgainOnDemand)
{
    ScriptingClassPtr klass = EngineClass("Object");
    // Sized once and never grown: the twins store the addresses of these elements, and a
    // reallocation would leave them pointing at freed memory.
    std::vector<TwinOwningRecord> records(64);
    MakeTwins(records, klass);
    // Wipes addresses left behind by finished calls, which a conservative scan could take for live
    // references to the twins.
    kestrum::test::ClearStaleStack();
    for (int i = 0; i < 3; ++i)
        corvane::Collect();
    // Nothing but the records refers to the twins: they are collected (a conservative scan may
    // keep a stray one), and each record makes a new twin when asked again.
    int collected = 0;
    for (TwinOwningRecord& record : records)
    {
        // The handle stays nonzero after its twin is collected, so a dead twin is recognised by
        // the handle's null target and not by the handle's value.
        ASSERT_NE(record.handle, 0u);
        if (ScriptingGCHandleGetTarget(record.handle) != nullptr)
            continue;
        ++collected;
        ScriptingObjectPtr again = GetHandleOwnedScriptingObject(&record, klass);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ScriptingGCHandleGetTarget(record.handle), again);
    }
    // Leaves room for up to 4 of the 64 twins to survive through stray references.
    EXPECT_GE(collected, 60);
    for (TwinOwningRecord& record : records)
        ScriptingGCHandleFree(record.handle);

    // A class without room for the record's address gets no twin.
    TwinOwningRecord small;
    // The refusal comes before a handle is stored, so this record has nothing to free.
    EXPECT_EQ(GetHandleOwnedScriptingObject(&small, EngineClass("WaitForEndOfFrame")), nullptr);
    EXPECT_EQ(small.handle, 0u);
}

TEST_F(ScriptingObjectWrapperTest, EngineObjectArgumentsReachScriptCodeAsTheirWrapper)
{
    Object* camera = NewObject("Camera");
    ScriptingMethodPtr method = GetCoreScriptingClasses()->fireOnPreCull;
    ASSERT_FALSE(method.IsNull());
    // Record is static, so the delegate is made with a null target.
    KestrumEngine::Camera::onPreCull = static_cast<KestrumEngine::CameraCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<KestrumEngine::CameraCallback>(), nullptr,
        *corvane::ClassOf<WrapperTestClasses::PreCullObserver>().FindMethod("Record", 1)));
    InvokeWithEngineObjectArgument(method, camera);
    EXPECT_EQ(WrapperTestClasses::PreCullObserver::s_LastInstanceID, camera->GetInstanceID());
    // Null must reach the script method as a null camera, which Record turns into -1, and not as a
    // wrapper without an object.
    InvokeWithEngineObjectArgument(method, nullptr);
    EXPECT_EQ(WrapperTestClasses::PreCullObserver::s_LastInstanceID, -1);
    // The callback is static and would outlast this test, so it is cleared before the camera is
    // deleted.
    KestrumEngine::Camera::onPreCull = nullptr;
    DeleteObjectImmediately(camera);
}
}
