/*
 * Exercises the step from a managed wrapper to the native game object or transform behind it, and
 * what is raised when there is nothing behind it. The first fixture binds wrappers by hand in a
 * fake scripting runtime, giving each an instance ID and a native pointer. The second adds a scene
 * graph, so that resolved pointers can be used through real member calls. The fake runtime is a
 * fixture member, so no bindings are carried from one test to the next.
 */
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::FakeScriptingRuntime;
using kestrum::test::ScriptException;

class ScriptReferenceResolutionTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    // Resolves through both conversions and returns the exception's class, or "" when none was raised.
    static std::string RaisedBy(const ScriptingObjectPtr& slot)
    {
        // The transform conversion runs second, so when both raise, its exception is the one
        // returned. An exception from either must carry an empty message.
        std::string raised;
        for (int conversion = 0; conversion < 2; ++conversion)
        {
            try
            {
                if (conversion == 0)
                    ResolveNativeGameObject(slot);
                else
                    ResolveNativeTransform(slot);
            }
            catch (const ScriptException& exception)
            {
                EXPECT_EQ(exception.message, "");
                raised = exception.namespaceName + "." + exception.className;
            }
        }
        return raised;
    }

    FakeScriptingRuntime m_Runtime;
};

TEST_F(ScriptReferenceResolutionTest, ALiveWrapperResolvesToItsNativeObject)
{
    // The object is a plain EditorExtension, neither a game object nor a transform. Both
    // conversions still return it, so they pass on the bound pointer without checking its class,
    // and only addresses are compared below.
    Object* object =
        ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ScriptingObjectPtr wrapper = m_Runtime.NewWrapper();
    m_Runtime.Bind(wrapper, object->GetInstanceID(), object);
    // The link is made in both directions: Bind gives the wrapper its ID and pointer, this gives
    // the object its wrapper.
    object->SetCachedScriptingObject(wrapper);

    EXPECT_EQ(static_cast<void*>(ResolveNativeGameObject(wrapper)), static_cast<void*>(object));
    EXPECT_EQ(static_cast<void*>(ResolveNativeTransform(wrapper)), static_cast<void*>(object));
    DeleteObjectImmediately(object);
}

TEST_F(ScriptReferenceResolutionTest, NullAndDestroyedReferencesRaiseNullReferenceException)
{
    Object* object =
        ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ScriptingObjectPtr wrapper = m_Runtime.NewWrapper();
    m_Runtime.Bind(wrapper, object->GetInstanceID(), object);
    object->SetCachedScriptingObject(wrapper);
    // Script code still holds the wrapper after the object is destroyed.
    DeleteObjectImmediately(object);

    // Three ways to have no object: no wrapper at all, a wrapper whose object is gone, and a
    // wrapper that was never bound. Script code sees the same exception for each.
    const ScriptingObjectPtr null = nullptr;
    EXPECT_EQ(RaisedBy(null), "System.NullReferenceException");
    EXPECT_EQ(RaisedBy(wrapper), "System.NullReferenceException");
    EXPECT_EQ(RaisedBy(m_Runtime.NewWrapper()), "System.NullReferenceException");
}

TEST_F(ScriptReferenceResolutionTest, ScriptServicesTreatNullObjectsAsEmpty)
{
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingGCHandleNew(nullptr, GCHandleKind::kPinned), 0u);
    // The pointer only has to be non-null; the call must return without storing it anywhere.
    ScriptingObjectSetCachedPtr(nullptr, this);
    // Zero is what the null allocation above returned, so freeing it must do nothing and must not
    // count as an unknown handle.
    ScriptingGCHandleFree(0);
    EXPECT_EQ(m_Runtime.FreedUnknownHandleCount(), 0);

    ScriptingClassPtr base = m_Runtime.NewClass("Component", nullptr);
    ScriptingClassPtr derived = m_Runtime.NewClass("Behaviour", base);
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, base));
    // A class counts as a subclass of itself here, so callers need no separate equality test.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, derived));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, derived));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(nullptr, base));
    EXPECT_STREQ(ScriptingClassGetName(derived), "Behaviour");
    EXPECT_STREQ(ScriptingClassGetName(nullptr), "");
}

// Internal calls use what they resolve as the engine's own classes, members included.
class ScriptReferenceResolutionSceneTest : public kestrum::test::SceneGraphTest
{
protected:
    FakeScriptingRuntime m_Runtime;
};

TEST_F(ScriptReferenceResolutionSceneTest, ResolvedGameObjectsAndTransformsTakeMemberCalls)
{
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Resolved");
    m_Roots.push_back(gameObject);
    Transform& transform = kestrum::test::TransformOf(*gameObject);
    ScriptingObjectPtr objectWrapper = m_Runtime.NewWrapper();
    m_Runtime.Bind(objectWrapper, gameObject->GetInstanceID(), gameObject);
    ScriptingObjectPtr transformWrapper = m_Runtime.NewWrapper();
    m_Runtime.Bind(transformWrapper, transform.GetInstanceID(), &transform);

    // The changes go through the resolved pointers and are read back through the original ones,
    // which shows that both reach the same objects.
    ResolveNativeGameObject(objectWrapper)->SetActive(false);
    ResolveNativeTransform(transformWrapper)->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

    EXPECT_FALSE(gameObject->IsSelfActive());
    EXPECT_EQ(transform.GetLocalPosition().y, 2.0f);
}
}
