/*
 * Checks how a rect transform derives its rectangle and local position from anchors, anchored
 * position, size delta, pivot and the father's rectangle. Most cases build objects through
 * NewRect, change a few values and compare the result with numbers worked out by hand. Events
 * gathered in a shared list show who is notified and in what order, so tests clear that list after
 * their setup. The remaining cases cover the starting size taken from a sprite renderer, and the
 * streamed form.
 */
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"

#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;
using UI::RectTransform;
using Strings = std::vector<std::string>;

constexpr int32_t kSpriteRendererClassID = 212;

// EXPECT_FLOAT_EQ tolerates a few units in the last place, so rounding in the layout arithmetic
// does not fail a comparison. A mismatch is reported without ending the test.
void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

class RectTransformTest : public SceneGraphTest
{
protected:
    // An active game object whose transform is a rect transform, with a recording component.
    RectTransform& NewRect(const char* name, RectTransform* father = nullptr)
    {
        // The null pointer ends the list of component names.
        const char* components[] = {"RectTransform", "RecordingComponent", nullptr};
        GameObject* gameObject = CreateGameObject(name, components);
        // The cast holds only because "RectTransform" is in the list above, which makes the
        // object's transform a RectTransform.
        RectTransform& rect = static_cast<RectTransform&>(TransformOf(*gameObject));
        // Only an object without a father is entered in m_Roots; a child is reached through its
        // father. Passing false attaches the child without keeping its world pose.
        if (father != nullptr)
            rect.SetParent(father, false);
        else
            m_Roots.push_back(gameObject);
        return rect;
    }
};

TEST_F(RectTransformTest, DefaultsUnderAFatherFillTheCentredRectangle)
{
    RectTransform& father = NewRect("Father");
    // The default size is 100 by 100 around a centred pivot, so the corner lies at -0.5 * 100 =
    // -50 on both axes.
    ExpectRect(father.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    RectTransform& child = NewRect("Child", &father);
    // A depth of 7 must survive the layout and leave the rectangle alone, since the rectangle has
    // only x and y.
    child.SetLocalPosition(Vector3f(0.0f, 0.0f, 7.0f));
    ExpectRect(child.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(0.0f, 0.0f, 7.0f));
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheFatherAndHearOfItFirst)
{
    RectTransform& father = NewRect("Father");
    RectTransform& child = NewRect("Child", &father);
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    // With anchors at opposite corners the size is the father's size plus the delta, so a zero
    // delta makes the child match its father.
    child.SetSizeDelta(Vector2f(0.0f, 0.0f));
    ExpectRect(child.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));

    SceneGraphEvents().clear();
    father.SetSizeDelta(Vector2f(200.0f, 100.0f));
    // The father is now 200 wide, so the child's left edge moves to -0.5 * 200 = -100 without a
    // setter being called on the child.
    ExpectRect(child.GetRect(), Rectf(-100.0f, -50.0f, 200.0f, 100.0f));
    // The child hears of the change before the father whose size was set.
    EXPECT_EQ(SceneGraphEventsStartingWith("OnRectTransformDimensionsChange"),
              (Strings{"OnRectTransformDimensionsChange Child", "OnRectTransformDimensionsChange Father"}));
}

TEST_F(RectTransformTest, SettersIgnoreChangesWithinRounding)
{
    RectTransform& rect = NewRect("Rect");
    rect.SetAnchoredPosition(Vector2f(10.0f, 0.0f));
    const Rectf before = rect.GetRect();
    SceneGraphEvents().clear();
    // A step of 7e-5 is well above the float spacing near 10, so it is the setter that drops it
    // and not the addition. The threshold lies somewhere between this step and the 2e-4 below,
    // which is taken over.
    rect.SetAnchoredPosition(Vector2f(10.0f + 7e-5f, 0.0f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(10.0f, 0.0f));
    rect.SetSizeDelta(Vector2f(100.0f, 100.0f - 7e-5f));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    ExpectRect(rect.GetRect(), before);
    // An ignored change must not notify anyone either.
    EXPECT_TRUE(SceneGraphEvents().empty());

    rect.SetAnchoredPosition(Vector2f(10.0f + 2e-4f, 0.0f));
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, 10.0f + 2e-4f);
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition)
{
    RectTransform& father = NewRect("Father");
    RectTransform& child = NewRect("Child", &father);
    child.SetAnchoredPosition(Vector2f(5.0f, 6.0f));
    const Vector3f local = child.GetLocalPosition();
    // The shift goes straight into the anchored position, 5 + 10 = 15, while the size stays as it
    // was.
    child.SetLocalPosition(local + Vector3f(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(child.GetAnchoredPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(child.GetAnchoredPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(child.GetRect().width, 100.0f);
    EXPECT_FLOAT_EQ(child.GetRect().height, 100.0f);
}

TEST_F(RectTransformTest, WithoutAFatherTheAnchorsHaveNoEffect)
{
    RectTransform& rect = NewRect("Root");
    // Under a father these anchors would stretch the rectangle. Here the size stays at the default
    // 100 by 100 and the local position equals the anchored position.
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    ExpectRect(rect.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(3.0f, 4.0f, 0.0f));
}

TEST_F(RectTransformTest, ReparentingWithTheWorldPoseKeepsWorldPositionAndSize)
{
    RectTransform& first = NewRect("First");
    RectTransform& second = NewRect("Second");
    second.SetSizeDelta(Vector2f(300.0f, 40.0f));
    second.SetLocalPosition(Vector3f(25.0f, -10.0f, 0.0f));
    RectTransform& child = NewRect("Child", &first);
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    child.SetAnchorMax(Vector2f(1.0f, 0.5f));
    child.SetAnchoredPosition(Vector2f(7.0f, 3.0f));
    // Both values are taken before the move, because the new father differs in size and position.
    const Vector3f world = child.GetPosition();
    const Rectf rect = child.GetRect();

    // The father's width goes from 100 to 300 and the anchored half of its height from 50 to 20.
    // If the anchors stay, the size delta has to fall by 200 across and grow by 30 upwards for the
    // child to keep its size.
    ASSERT_TRUE(child.SetParent(&second, true));
    const Vector3f after = child.GetPosition();
    EXPECT_NEAR(after.x, world.x, 1e-4f);
    EXPECT_NEAR(after.y, world.y, 1e-4f);
    EXPECT_NEAR(child.GetRect().width, rect.width, 1e-4f);
    EXPECT_NEAR(child.GetRect().height, rect.height, 1e-4f);
}

TEST_F(RectTransformTest, ASpriteRendererWithoutASpriteGivesAUnitSize)
{
    const char* components[] = {"SpriteRenderer", nullptr};
    GameObject* gameObject = CreateGameObject("Sprite", components);
    m_Roots.push_back(gameObject);
    ASSERT_NE(gameObject->QueryComponentDerivedFrom(kSpriteRendererClassID), nullptr);
    auto* rect = static_cast<RectTransform*>(AddComponent(*gameObject, RectTransform::kClassID, nullptr, nullptr));
    ASSERT_NE(rect, nullptr);
    // The added component takes the place of the object's transform.
    EXPECT_EQ(gameObject->QueryTransform(), rect);
    // The size is 1 by 1 here, not the 100 by 100 that a rect transform has without a sprite
    // renderer.
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(1.0f, 1.0f));
}

TEST_F(RectTransformTest, ASpriteRendererWithASpriteGivesItsSizeAndPivot)
{
    const char* components[] = {"SpriteRenderer", nullptr};
    GameObject* gameObject = CreateGameObject("Sprite", components);
    m_Roots.push_back(gameObject);
    auto* sprite = static_cast<Sprite*>(
        ClassRegistry::Produce(Sprite::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // A rectangle of 200 by 100 divided by the second argument, 100, gives the expected size of 2
    // by 1. The pivot is off centre in x, so a default of 0.5 would be noticed.
    sprite->SetGeometry(Rectf(0.0f, 0.0f, 200.0f, 100.0f), 100.0f, Vector2f(0.25f, 0.5f));
    // The renderer is given an instance ID and not a pointer, so the sprite has to stay alive
    // until the rect transform has been added. The test deletes it at the end.
    gameObject->QueryComponent<SpriteRenderer>()->SetSprite(sprite->GetInstanceID());

    auto* rect = static_cast<RectTransform*>(AddComponent(*gameObject, RectTransform::kClassID, nullptr, nullptr));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(rect->GetPivot().x, 0.25f);
    EXPECT_FLOAT_EQ(rect->GetPivot().y, 0.5f);
    DeleteObjectImmediately(sprite);
}

TEST_F(RectTransformTest, RemovingARectTransformTellsTheHierarchy)
{
    RectTransform& father = NewRect("Father");
    NewRect("Child", &father);
    SceneGraphEvents().clear();
    father.Deactivate(kWillRemoveComponentDeactivate);
    // This notice runs from the father down to the child, the reverse of the order for dimension
    // changes.
    EXPECT_EQ(SceneGraphEventsStartingWith("OnRectTransformRemoved"),
              (Strings{"OnRectTransformRemoved Father", "OnRectTransformRemoved Child"}));
}

TEST_F(RectTransformTest, StreamsItsFiveValuesAfterTheTransformPart)
{
    RectTransform& rect = NewRect("Rect");
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2f(5.0f, 6.0f));
    rect.SetSizeDelta(Vector2f(7.0f, 8.0f));
    rect.SetPivot(Vector2f(0.9f, 1.0f));
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    WriteObjectToVector(rect, bytes, kCopyingSerializedState);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 7.0f, 8.0f, 0.9f, 1.0f};
    // Guards the subtraction below, which would wrap around if the stream were shorter than the 40
    // bytes of ten floats.
    ASSERT_GE(bytes.size(), sizeof(expected));
    float tail[10];
    // Counting back from the end avoids any dependence on the length of the transform part. The
    // order is anchor min, anchor max, anchored position, size delta, pivot.
    memcpy(tail, bytes.data() + bytes.size() - sizeof(expected), sizeof(expected));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], expected[i]) << i;

    RectTransform& copy = NewRect("Copy");
    CopySerialized(rect, copy);
    EXPECT_EQ(copy.GetAnchoredPosition(), Vector2f(5.0f, 6.0f));
    // The width is derived and not one of the five stored values, so a match shows that the copy's
    // layout agrees with the values it received.
    EXPECT_FLOAT_EQ(copy.GetRect().width, rect.GetRect().width);
    // Older files stored the anchored position as "m_Position".
    EXPECT_NE(GetFieldRenameRegistry().Find("RectTransform", "m_AnchoredPosition"), nullptr);
}
}
