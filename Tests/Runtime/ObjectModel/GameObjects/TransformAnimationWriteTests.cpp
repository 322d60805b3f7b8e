// The transform services animation writes go through: the change-testing deferred setters, the
// store-and-mark setters, pending changes sent in one pass, and the path lookup over same-named
// siblings.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace transform_animation_write_tests
{
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::TransformOf;

// Adds no recorder to the objects it builds, so a test that needs events attaches a
// RecordingComponent itself and clears the event list afterwards.
class TransformAnimationWriteTest : public kestrum::test::SceneGraphTest
{
protected:
    // An object without a parent is entered in m_Roots. One with a parent is attached and left out
    // of that list, since it hangs below an object that is already in it.
    Kestrum::GameObject& Make(const char* name, Kestrum::GameObject* parent = nullptr)
    {
        Kestrum::GameObject* object = kestrum::test::NewGameObject(name);
        if (parent == nullptr)
            m_Roots.push_back(object);
        else
            TransformOf(*object).SetParent(&TransformOf(*parent), false);
        return *object;
    }
};

// The cases run in order on one transform and build on each other's stored values. The first
// writes nothing, so the second is still measured from x = 0: 1.1e-5 squared is 1.21e-10, above
// 1e-10, while 0.9e-5 squared is 0.81e-10, below it.
TEST_F(TransformAnimationWriteTest, DeferredWritesStoreOnlyWhatMovedByMoreThanTheTolerance)
{
    Transform& transform = TransformOf(Make("Moved"));
    // 0.9e-5 is within the squared tolerance of 1e-10, 1.1e-5 beyond it.
    const struct
    {
        const char* what;
        std::function<void()> write;
        // The exact mask expected after the write; 0 means that the write was judged to be no
        // change.
        uint8_t flags;
    } cases[] = {
        {"position within", [&] { transform.SetLocalPositionDeferred(Vector3f(0.9e-5f, 0, 0)); }, 0},
        {"position beyond", [&] { transform.SetLocalPositionDeferred(Vector3f(1.1e-5f, 0, 0)); }, kPositionChanged},
        {"-q is the same rotation", [&] { transform.SetLocalRotationDeferred(Quaternionf(0, 0, 0, -1)); }, 0},
        {"a turned rotation", [&] { transform.SetLocalRotationDeferred(Quaternionf(0, 0.6f, 0, 0.8f)); },
         kRotationChanged},
        {"scale within", [&] { transform.SetLocalScaleDeferred(Vector3f(1, 1, 1.000009f)); }, 0},
        {"scale beyond", [&] { transform.SetLocalScaleDeferred(Vector3f(2, 2, 2)); }, kScaleChanged},
        {"store-and-mark compares nothing", [&] { transform.SetLocalPositionPending(transform.GetLocalPosition()); },
         kPositionChanged},
        {"store-and-mark rotation", [&] { transform.SetLocalRotationPending(transform.GetLocalRotation()); },
         kRotationChanged},
        {"store-and-mark scale", [&] { transform.SetLocalScalePending(Vector3f(-1, 1, 1)); }, kScaleChanged},
        {"marks made elsewhere", [&] { transform.AddPendingChanges(kPositionChanged | kScaleChanged); },
         kPositionChanged | kScaleChanged},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Flushes the marks of the previous case. Without this the masks would add up and a write
        // that marks nothing could not be told from one that does.
        transform.DispatchPendingChanges();
        ASSERT_EQ(transform.GetPendingChangeMask(), 0);
        test.write();
        EXPECT_EQ(transform.GetPendingChangeMask(), test.flags);
    }
    // The later store-and-mark case wrote the position back to itself, so the value from the
    // "beyond" case has to survive exactly.
    EXPECT_EQ(transform.GetLocalPosition().x, 1.1e-5f);
    EXPECT_EQ(transform.GetLocalRotation().y, 0.6f);
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(-1, 1, 1));
    // One negative axis is an odd count. The scale came in through SetLocalScalePending, so the
    // class must follow that path as well as the immediate setter.
    EXPECT_NE(transform.GetScaleClass() & kOddNegativeScaleTransform, 0) << "the stored scale is re-classified";
}

TEST_F(TransformAnimationWriteTest, PendingChangesAreSentOnceForTheWholeHierarchy)
{
    Kestrum::GameObject& root = Make("Root");
    Kestrum::GameObject& child = Make("Child", &root);
    Kestrum::GameObject& leaf = Make("Leaf", &child);
    for (Kestrum::GameObject* object : {&root, &child, &leaf})
        kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*object);
    // Sends whatever building the tree left pending, and the clear that follows drops those
    // events, so that the list compared below holds just the two writes.
    TransformOf(root).DispatchPendingChanges();
    kestrum::test::SceneGraphEvents().clear();
    // Nothing pending at the root: the dispatch descends to the child, which covers the leaf.
    TransformOf(child).SetLocalPositionPending(Vector3f(1, 0, 0));
    // The leaf's own mark is rotation, 0x2. The child's move adds position, 0x1, so the leaf hears
    // one combined message, 0x3, rather than one for each cause.
    TransformOf(leaf).SetLocalRotationPending(Quaternionf(0, 1, 0, 0));
    EXPECT_TRUE(SceneGraphEventsStartingWith("changed").empty()) << "nothing is sent while writing";
    TransformOf(root).DispatchPendingChanges();
    EXPECT_EQ(SceneGraphEventsStartingWith("changed"),
              (std::vector<std::string>{"changed Child 0x1", "changed Leaf 0x3"}));
    EXPECT_EQ(TransformOf(child).GetPendingChangeMask(), 0);
    EXPECT_EQ(TransformOf(leaf).GetPendingChangeMask(), 0);
}

// The first "Body" has no "Arm". A lookup that settled on the first name match would return null
// for "Body/Arm"; it has to go back and try the second "Body".
TEST_F(TransformAnimationWriteTest, APathLookupBacktracksPastASameNamedSiblingWithoutTheRest)
{
    Kestrum::GameObject& root = Make("Root");
    Kestrum::GameObject& first = Make("Body", &root);
    Kestrum::GameObject& second = Make("Body", &root);
    Kestrum::GameObject& arm = Make("Arm", &second);
    Kestrum::GameObject& hidden = Make("Hidden", &root);
    Kestrum::GameObject& inside = Make("Inside", &hidden);
    hidden.SetActive(false);
    Transform& top = TransformOf(root);
    EXPECT_EQ(top.FindDescendantByPath("Body", PathLookupChildren::kAny), &TransformOf(first)) << "the first";
    EXPECT_EQ(top.FindDescendantByPath("Body/Arm", PathLookupChildren::kAny), &TransformOf(arm));
    EXPECT_EQ(top.FindDescendantByPath("Hidden/Inside", PathLookupChildren::kAny), &TransformOf(inside));
    // The same path succeeds with kAny. Here the inactive "Hidden" is passed over at the first
    // level, so the search never gets to "Inside".
    EXPECT_EQ(top.FindDescendantByPath("Hidden/Inside", PathLookupChildren::kActiveOnly), nullptr);
    EXPECT_TRUE(TransformOf(arm).IsChildOf(&top));
    // Ancestry follows the father links, not names: the arm's father shares the name "Body" with
    // this sibling but is another object.
    EXPECT_FALSE(TransformOf(arm).IsChildOf(&TransformOf(first)));
}
}
