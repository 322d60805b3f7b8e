/*
 * Drives the transform natives through script wrappers and checks the results against the engine's
 * own objects. Each test builds a small hierarchy of game objects, wraps their transforms and
 * calls natives looked up by registered name. Script exceptions are caught and compared by class
 * name and message. Within a test the calls build on each other: sibling order, parents, rotations
 * and scales set by one step are the starting point of the next.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::CatchScriptException;
using kestrum::test::RaisedException;
using kestrum::test::RegisteredNative;

// These signatures are chosen by hand for natives found by a string, so the compiler cannot
// compare the two. The first parameter is the receiver's wrapper.
typedef ScriptingObjectPtr (*ObjectAtIndex)(ScriptingObjectPtr, int32_t);
typedef ScriptingObjectPtr (*ObjectGetter)(ScriptingObjectPtr);
typedef void (*ObjectSetter)(ScriptingObjectPtr, ScriptingObjectPtr);
typedef void (*Action)(ScriptingObjectPtr);
typedef void (*IndexAction)(ScriptingObjectPtr, int32_t);
typedef int32_t (*IntGetter)(ScriptingObjectPtr);
typedef bool (*ObjectTest)(ScriptingObjectPtr, ScriptingObjectPtr);
// Vectors and rotations cross by pointer: inputs are const, and a result is written to the last
// argument.
typedef void (*VectorGetter)(ScriptingObjectPtr, Vector3f*);
typedef void (*VectorSetter)(ScriptingObjectPtr, const Vector3f*);
typedef void (*VectorMap)(ScriptingObjectPtr, const Vector3f*, Vector3f*);
typedef void (*RotationGetter)(ScriptingObjectPtr, Quaternionf*);
typedef void (*RotationSetter)(ScriptingObjectPtr, const Quaternionf*);

class TransformNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // The children's names in sibling order.
    static std::string ChildOrder(Transform& parent)
    {
        // Names are joined without a separator, so the tests that use this give the children
        // one-letter names to keep the result unambiguous.
        std::string order;
        for (Transform* child : parent.GetChildren())
            order += child->GetGameObjectPtr()->GetName();
        return order;
    }
};

TEST_F(TransformNativesTest, GetChildAnswersIndicesInsideTheChildCountAndRaisesOutsideIt)
{
    GameObject& root = NewGameObject("root");
    GameObject& first = NewGameObject("first", &root);
    GameObject& second = NewGameObject("second", &root);
    const auto getChild = RegisteredNative<ObjectAtIndex>("KestrumEngine.Transform::GetChild(System.Int32)");
    const auto childCount = RegisteredNative<IntGetter>("KestrumEngine.Transform::get_childCount()");
    ScriptingObjectPtr rootWrapper = Wrap(TransformOf(root));
    EXPECT_EQ(childCount(rootWrapper), 2);

    struct Case
    {
        int32_t index;
        Transform* child;
    };
    // With two children, 0 and 1 are the valid indices, 2 is the first one past the end, and the
    // negative ones must not wrap round to a valid child. A null child marks a case that has to
    // raise.
    const Case cases[] = {
        {0, &TransformOf(first)}, {1, &TransformOf(second)}, {2, nullptr}, {-1, nullptr}, {INT_MIN, nullptr}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.index);
        ScriptingObjectPtr result = nullptr;
        // The call runs inside a lambda so that a raised exception comes back as a value and the
        // loop can go on to the next case.
        const RaisedException raised = CatchScriptException([&] { result = getChild(rootWrapper, item.index); });
        if (item.child != nullptr)
        {
            // The class name reads "none" when the call raised nothing.
            EXPECT_EQ(raised.className, "none");
            EXPECT_EQ(ScriptingObjectGetCachedPtr(result), item.child);
            EXPECT_EQ(result, Wrap(*item.child)) << "the child keeps one wrapper";
        }
        else
        {
            EXPECT_EQ(raised.className, "KestrumEngine.KestrumException");
            EXPECT_EQ(raised.message, "Transform child out of bounds");
        }
    }
}

TEST_F(TransformNativesTest, SiblingNativesMoveTheTransformFirstLastOrToAnIndex)
{
    GameObject& root = NewGameObject("root");
    GameObject& a = NewGameObject("a", &root);
    GameObject& b = NewGameObject("b", &root);
    GameObject& c = NewGameObject("c", &root);
    const auto first = RegisteredNative<Action>("KestrumEngine.Transform::SetAsFirstSibling");
    const auto last = RegisteredNative<Action>("KestrumEngine.Transform::SetAsLastSibling");
    const auto atIndex = RegisteredNative<IndexAction>("KestrumEngine.Transform::SetSiblingIndex");

    // The starting order is creation order, abc. Each move below starts from the order the
    // previous one left.
    last(Wrap(TransformOf(a)));
    EXPECT_EQ(ChildOrder(TransformOf(root)), "bca");
    first(Wrap(TransformOf(a)));
    EXPECT_EQ(ChildOrder(TransformOf(root)), "abc");
    // The index is the position after the move: c goes from 2 to 1 and b shifts up to 2.
    atIndex(Wrap(TransformOf(c)), 1);
    EXPECT_EQ(ChildOrder(TransformOf(root)), "acb");
    last(Wrap(TransformOf(b)));
    EXPECT_EQ(ChildOrder(TransformOf(root)), "acb") << "already last";
}

TEST_F(TransformNativesTest, ParentingKeepsTheWorldPositionOrTheLocalOneAsAsked)
{
    GameObject& parent = NewGameObject("parent");
    GameObject& keepsWorld = NewGameObject("keepsWorld");
    GameObject& keepsLocal = NewGameObject("keepsLocal");
    // Positions are set while the three objects are still roots, so local and world values agree
    // before the parenting.
    TransformOf(parent).SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    TransformOf(keepsWorld).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    TransformOf(keepsLocal).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const auto setParentInternal = RegisteredNative<ObjectSetter>("KestrumEngine.Transform::set_parentInternal");
    const auto getParent = RegisteredNative<ObjectGetter>("KestrumEngine.Transform::get_parentInternal");
    const auto setParent =
        RegisteredNative<void (*)(ScriptingObjectPtr, ScriptingObjectPtr, bool)>("KestrumEngine.Transform::SetParent");
    const auto position = RegisteredNative<VectorGetter>("KestrumEngine.Transform::INTERNAL_get_position");
    const auto localPosition = RegisteredNative<VectorGetter>("KestrumEngine.Transform::INTERNAL_get_localPosition");
    ScriptingObjectPtr parentWrapper = Wrap(TransformOf(parent));

    // This native takes no flag and keeps the world position, so the local one becomes 1 - 10 = -9
    // in x.
    setParentInternal(Wrap(TransformOf(keepsWorld)), parentWrapper);
    // False keeps the local position (1, 2, 3) instead, which puts the object at 10 + 1 = 11 in x.
    setParent(Wrap(TransformOf(keepsLocal)), parentWrapper, false);
    EXPECT_EQ(getParent(Wrap(TransformOf(keepsWorld))), parentWrapper);
    Vector3f value;
    position(Wrap(TransformOf(keepsWorld)), &value);
    EXPECT_EQ(value, Vector3f(1.0f, 2.0f, 3.0f));
    localPosition(Wrap(TransformOf(keepsWorld)), &value);
    EXPECT_EQ(value, Vector3f(-9.0f, 2.0f, 3.0f));
    position(Wrap(TransformOf(keepsLocal)), &value);
    EXPECT_EQ(value, Vector3f(11.0f, 2.0f, 3.0f));

    // A null parent makes the transform a root again, where it was in the world.
    setParentInternal(Wrap(TransformOf(keepsLocal)), nullptr);
    EXPECT_EQ(getParent(Wrap(TransformOf(keepsLocal))), nullptr);
    position(Wrap(TransformOf(keepsLocal)), &value);
    EXPECT_EQ(value, Vector3f(11.0f, 2.0f, 3.0f));
}

TEST_F(TransformNativesTest, MissingReceiversAndParentsRaiseTheEmptyNullReference)
{
    GameObject& root = NewGameObject("root");
    GameObject& child = NewGameObject("child", &root);
    const auto isChildOf = RegisteredNative<ObjectTest>("KestrumEngine.Transform::IsChildOf");
    const auto childCount = RegisteredNative<IntGetter>("KestrumEngine.Transform::get_childCount");
    // Valid wrappers come first, in both directions, to show that the native answers normally
    // before the failing calls.
    EXPECT_TRUE(isChildOf(Wrap(TransformOf(child)), Wrap(TransformOf(root))));
    EXPECT_FALSE(isChildOf(Wrap(TransformOf(root)), Wrap(TransformOf(child))));

    // A wrapper that still names an instance ID but has no engine object behind it.
    ScriptingObjectPtr unbound = NewScriptingObjectForClassID(Transform::kClassID);
    ASSERT_NE(unbound, nullptr);
    // The ID belongs to the live root, so the call below would succeed if the native found its
    // receiver by ID. It has to raise instead.
    ScriptingObjectSetInstanceID(unbound, TransformOf(root).GetInstanceID());
    // The cases are a null argument, a null receiver and a receiver with no engine object. The
    // lambdas catch each exception separately, so one failure does not hide the next.
    const RaisedException cases[] = {
        CatchScriptException([&] { isChildOf(Wrap(TransformOf(child)), nullptr); }),
        CatchScriptException([&] { isChildOf(nullptr, Wrap(TransformOf(root))); }),
        CatchScriptException([&] { childCount(unbound); }),
    };
    for (const RaisedException& raised : cases)
    {
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}

TEST_F(TransformNativesTest, LocalRotationsAreNormalisedAndPointsMapThroughTheHierarchy)
{
    GameObject& parent = NewGameObject("parent");
    GameObject& child = NewGameObject("child", &parent);
    const auto setLocalRotation =
        RegisteredNative<RotationSetter>("KestrumEngine.Transform::INTERNAL_set_localRotation");
    const auto getLocalRotation =
        RegisteredNative<RotationGetter>("KestrumEngine.Transform::INTERNAL_get_localRotation");
    ScriptingObjectPtr wrapper = Wrap(TransformOf(child));
    struct Case
    {
        Quaternionf given;
        Quaternionf stored;
    };
    // The lengths are 2, 5 and 0. The second divides to 3/5 = 0.6 and 4/5 = 0.8; the last cannot
    // be divided by its length and is stored as the identity.
    const Case rotations[] = {
        {Quaternionf(0.0f, 0.0f, 0.0f, 2.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {Quaternionf(0.0f, 3.0f, 0.0f, 4.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f)},
        {Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
    };
    // The order of the cases matters: the last one leaves the child with the identity rotation,
    // which the point mapping further down relies on.
    for (const Case& item : rotations)
    {
        setLocalRotation(wrapper, &item.given);
        Quaternionf stored;
        getLocalRotation(wrapper, &stored);
        EXPECT_FLOAT_EQ(stored.x, item.stored.x);
        EXPECT_FLOAT_EQ(stored.y, item.stored.y);
        EXPECT_FLOAT_EQ(stored.z, item.stored.z);
        EXPECT_FLOAT_EQ(stored.w, item.stored.w);
    }

    const auto setLocalScale = RegisteredNative<VectorSetter>("KestrumEngine.Transform::INTERNAL_set_localScale");
    const auto setPosition = RegisteredNative<VectorSetter>("KestrumEngine.Transform::INTERNAL_set_position");
    const Vector3f doubled(2.0f, 2.0f, 2.0f);
    const Vector3f origin(1.0f, 2.0f, 3.0f);
    // Scale and position go on the parent while the calls below use the child's wrapper, so the
    // results show that the mapping climbs the hierarchy.
    setLocalScale(Wrap(TransformOf(parent)), &doubled);
    setPosition(Wrap(TransformOf(parent)), &origin);
    const Vector3f unitX(1.0f, 0.0f, 0.0f);
    Vector3f mapped;
    RegisteredNative<VectorMap>("KestrumEngine.Transform::INTERNAL_CALL_TransformPoint")(wrapper, &unitX, &mapped);
    // The child sits at the parent's origin with the identity rotation: scale 2, then the offset.
    EXPECT_EQ(mapped, Vector3f(3.0f, 2.0f, 3.0f));
    Vector3f back;
    // The inverse undoes the steps in reverse order: (3, 2, 3) - (1, 2, 3) = (2, 0, 0), then
    // halved to (1, 0, 0).
    RegisteredNative<VectorMap>("KestrumEngine.Transform::INTERNAL_CALL_InverseTransformPoint")(wrapper, &mapped,
                                                                                                &back);
    EXPECT_EQ(back, unitX);
    // This overwrites the mapped point, so it must come after the inverse call that reads it.
    RegisteredNative<VectorMap>("KestrumEngine.Transform::INTERNAL_CALL_TransformDirection")(wrapper, &unitX, &mapped);
    EXPECT_EQ(mapped, unitX) << "directions ignore scale and position";
    Vector3f lossy;
    // The child's own scale was not touched, so the accumulated scale is the parent's 2 times 1.
    RegisteredNative<VectorGetter>("KestrumEngine.Transform::INTERNAL_get_lossyScale")(wrapper, &lossy);
    EXPECT_EQ(lossy, doubled);
}
}

namespace
{
TEST_F(TransformNativesTest, WorldRotationMatricesAndTheChangedFlagRoundTrip)
{
    GameObject& parent = NewGameObject("parent");
    GameObject& child = NewGameObject("child", &parent);
    ScriptingObjectPtr parentWrapper = Wrap(TransformOf(parent));
    ScriptingObjectPtr wrapper = Wrap(TransformOf(child));
    // A quarter turn about y on the parent, and the same world rotation asked of the child.
    const float half = std::sqrt(0.5f);
    const Quaternionf quarterTurn(0.0f, half, 0.0f, half);
    const auto setRotation = RegisteredNative<RotationSetter>("KestrumEngine.Transform::INTERNAL_set_rotation");
    const auto getRotation = RegisteredNative<RotationGetter>("KestrumEngine.Transform::INTERNAL_get_rotation");
    // The parent has to turn first. The child's local rotation is worked out against the parent's
    // current one; set the other way round, the child would store the quarter turn locally.
    setRotation(parentWrapper, &quarterTurn);
    setRotation(wrapper, &quarterTurn);
    Quaternionf local;
    RegisteredNative<RotationGetter>("KestrumEngine.Transform::INTERNAL_get_localRotation")(wrapper, &local);
    // For a unit quaternion, w = 1 leaves nothing for x, y and z, so this one component is enough
    // to show the identity.
    EXPECT_NEAR(local.w, 1.0f, 1e-6f) << "no rotation left relative to the parent";
    Quaternionf world;
    getRotation(wrapper, &world);
    EXPECT_NEAR(world.y, half, 1e-6f);

    const Vector3f offset(4.0f, 5.0f, 6.0f);
    // The offset is local, so the parent's turn moves it in the world. That gives the matrices
    // both a rotation and a translation to carry.
    RegisteredNative<VectorSetter>("KestrumEngine.Transform::INTERNAL_set_localPosition")(wrapper, &offset);
    typedef void (*MatrixGetter)(ScriptingObjectPtr, Matrix4x4f*);
    Matrix4x4f toWorld;
    Matrix4x4f toLocal;
    RegisteredNative<MatrixGetter>("KestrumEngine.Transform::INTERNAL_get_localToWorldMatrix")(wrapper, &toWorld);
    RegisteredNative<MatrixGetter>("KestrumEngine.Transform::INTERNAL_get_worldToLocalMatrix")(wrapper, &toLocal);
    Matrix4x4f product;
    // The two matrices come from separate natives, and their product is the identity only if they
    // are inverses of each other. The tolerance allows for float rounding in the rotation.
    MultiplyMatrices4x4(toLocal, toWorld, product);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(product.Get(row, column), row == column ? 1.0f : 0.0f, 1e-5f) << row << "," << column;
    }
    // The child's origin in the world: the parent's quarter turn takes x to -z and z to x.
    EXPECT_NEAR(toWorld.Get(0, 3), 6.0f, 1e-5f);
    EXPECT_NEAR(toWorld.Get(2, 3), -4.0f, 1e-5f);

    const auto getChanged = RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Transform::get_hasChanged");
    const auto setChanged =
        RegisteredNative<void (*)(ScriptingObjectPtr, bool)>("KestrumEngine.Transform::set_hasChanged");
    // Clearing comes first, so the true value read at the end must come from the setter and not
    // from the moves made earlier in the test.
    setChanged(wrapper, false);
    EXPECT_FALSE(getChanged(wrapper));
    setChanged(wrapper, true);
    EXPECT_TRUE(getChanged(wrapper));
}
}
