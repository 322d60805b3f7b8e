/*
 * Calls the 2D collider natives through their registered names and checks the results against the
 * native components behind the wrappers. A test builds its game objects, adds components through
 * Add, wraps them and passes the wrapper as the native's first argument. Vectors and bounds travel
 * through pointers, so a setter is checked by reading back through its getter, and the trigger
 * flag by asking the component itself.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace
{
using Kestrum::GameObject;
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*Vector2Getter)(ScriptingObjectPtr, Vector2f*);
typedef void (*Vector2Setter)(ScriptingObjectPtr, const Vector2f*);
typedef void (*FlagSetter)(ScriptingObjectPtr, bool);
typedef void (*BoundsGetter)(ScriptingObjectPtr, AABB*);
typedef ScriptingObjectPtr (*ObjectGetter)(ScriptingObjectPtr);

class Collider2DNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    template<class T>
    T& Add(GameObject& gameObject)
    {
        // The class is chosen by T::kClassID, and the cast relies on the new component being of
        // that same class.
        return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr, nullptr));
    }
};

TEST_F(Collider2DNativesTest, TheBoxsSizeOffsetTriggerAndBoundsReachTheCollider)
{
    GameObject& gameObject = NewGameObject("box");
    // The coordinates differ from one another so that a mixed-up axis would show in the bounds
    // checked at the end.
    TransformOf(gameObject).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    const ScriptingObjectPtr wrapper = Wrap(box);

    const Vector2f size(4.0f, 2.0f);
    RegisteredNative<Vector2Setter>("KestrumEngine.BoxCollider2D::INTERNAL_set_size")(wrapper, &size);
    Vector2f read;
    RegisteredNative<Vector2Getter>("KestrumEngine.BoxCollider2D::INTERNAL_get_size")(wrapper, &read);
    EXPECT_EQ(read, size);
    // The offset differs from the size because `read` is reused: a getter that wrote nothing would
    // leave (4, 2) there and fail the comparison.
    const Vector2f offset(0.5f, 0.0f);
    RegisteredNative<Vector2Setter>("KestrumEngine.Collider2D::INTERNAL_set_offset")(wrapper, &offset);
    RegisteredNative<Vector2Getter>("KestrumEngine.Collider2D::INTERNAL_get_offset")(wrapper, &read);
    EXPECT_EQ(read, offset);
    RegisteredNative<FlagSetter>("KestrumEngine.Collider2D::set_isTrigger")(wrapper, true);
    EXPECT_TRUE(box.GetIsTrigger());

    AABB bounds;
    RegisteredNative<BoundsGetter>("KestrumEngine.Collider2D::INTERNAL_get_bounds")(wrapper, &bounds);
    // The centre is the position plus the offset, 1 + 0.5 = 1.5, and the extent is half the size,
    // 4 / 2 = 2. The z value comes straight from the transform.
    EXPECT_NEAR(bounds.m_Center.x, 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.x, 2.0f, 1e-5f);
    EXPECT_EQ(bounds.m_Center.z, 3.0f);
}

TEST_F(Collider2DNativesTest, TheAttachedRigidbodyIsFoundUpTheHierarchy)
{
    GameObject& parent = NewGameObject("body");
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    GameObject& child = NewGameObject("child", &parent);
    // The child has no body of its own, so the getter has to climb to the parent to find one.
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    const auto attached = RegisteredNative<ObjectGetter>("KestrumEngine.Collider2D::get_attachedRigidbody");
    EXPECT_EQ(attached(Wrap(box)), Wrap(body));

    // With no body on the object and no parent to climb to, the getter answers null instead of
    // raising.
    GameObject& alone = NewGameObject("alone");
    EXPECT_EQ(attached(Wrap(Add<BoxCollider2D>(alone))), nullptr);
}

TEST_F(Collider2DNativesTest, ANullOrDestroyedColliderRaisesNullReference)
{
    Vector2f read;
    const auto getSize = RegisteredNative<Vector2Getter>("KestrumEngine.BoxCollider2D::INTERNAL_get_size");
    const auto getOffset = RegisteredNative<Vector2Getter>("KestrumEngine.Collider2D::INTERNAL_get_offset");
    EXPECT_EQ(CatchScriptException([&] { getSize(nullptr, &read); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchScriptException([&] { getOffset(nullptr, &read); }).className, "System.NullReferenceException");

    GameObject& gameObject = NewGameObject("gone");
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    // The wrapper must be taken while the box is alive. It outlasts the native object, which is
    // the state the last check needs, and `box` must not be used after the destroy call.
    const ScriptingObjectPtr wrapper = Wrap(box);
    DestroyObjectHighLevel(&box);
    EXPECT_EQ(CatchScriptException([&] { getSize(wrapper, &read); }).className, "System.NullReferenceException");
}
}
