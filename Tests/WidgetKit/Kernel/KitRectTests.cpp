/*
 * Checks when rects apply their anchors, how an anchor link picks its point and offset, and how
 * parent and child rects keep track of each other. A test subclass writes its object's name to one
 * static list whenever its anchors are applied, so the tests can read both the number and the
 * order of applications. That list is shared by all rects in the process, so it is emptied before
 * each test and before each measured frame.
 */
#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Kernel/KitRect.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// Rect anchoring over the engine's frames: a rect that notes each anchor application.
namespace kit_rect_tests
{
// The list is a function-local static: it is built on first use and keeps its contents from one
// test to the next until someone clears it.
std::vector<std::string>& Applied()
{
    static std::vector<std::string> applied;
    return applied;
}

class NotingRect : public KitRect
{
    CORVANE_CLASS(NotingRect, KitRect)
    void OnAnchorsChanged() override { Applied().push_back(get_gameObject()->get_name()->ToUtf8()); }
};
}

CORVANE_DEFINE_CLASS(kit_rect_tests::NotingRect, GameAssembly, "Tests.Kit", "NotingRect", corvane::kClassPublic)

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using kit_rect_tests::Applied;
using kit_rect_tests::NotingRect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KitRectTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        Applied().clear();
    }
    NotingRect* NewRect(const char* name) { return NewHost(name)->AddComponent<NotingRect>(); }
    std::vector<std::string> Frame()
    {
        // Clearing first means the result holds this frame's applications alone. Entries left by
        // an earlier SetAnchorTarget call, which may apply at once, are dropped.
        Applied().clear();
        m_Loop->RunFrame();
        return Applied();
    }
};

TEST_F(KitRectTest, TargetsAreAnchoredBeforeTheirDependantsWhateverTheUpdateOrder)
{
    // Made dependants first, so the engine updates them before their targets.
    NotingRect* last = NewRect("Last");
    NotingRect* middle = NewRect("Middle");
    NotingRect* first = NewRect("First");
    // First has no target of its own, so it never shows up in the list. Last is updated before
    // Middle, yet Middle must be listed first, so updating a rect has to bring its target up to
    // date beforehand, and Middle must not be applied again when its own turn comes.
    middle->SetAnchorTarget(first->get_gameObject());
    last->SetAnchorTarget(middle->get_gameObject());
    EXPECT_THAT(Frame(), ElementsAre("Middle", "Last")) << "each once, the target first";
    EXPECT_THAT(Frame(), ElementsAre("Middle", "Last")) << "every frame by default";
}

TEST_F(KitRectTest, RefreshModesDecideWhichUpdatesApplyTheAnchors)
{
    struct Row
    {
        KitAnchorRefresh mode;
        std::vector<int> appliedPerFrame;
    };
    // Each row lists applications over four frames, with the rect switched off and on before the
    // third. EveryFrame ignores the switch, WhenEnabled applies again because of it, and AtStart
    // does not, since a component starts only once.
    const Row rows[] = {{KitAnchorRefresh::EveryFrame, {1, 1, 1, 1}},
                        {KitAnchorRefresh::WhenEnabled, {1, 0, 1, 0}},
                        {KitAnchorRefresh::AtStart, {1, 0, 0, 0}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.mode));
        Applied().clear();
        NotingRect* target = NewRect("Target");
        NotingRect* rect = NewRect("Rect");
        // The mode has to be set before the target, because SetAnchorTarget already acts on it.
        rect->anchorRefresh = row.mode;
        rect->SetAnchorTarget(target->get_gameObject());
        const bool explicitApplies = row.mode != KitAnchorRefresh::AtStart;
        EXPECT_EQ(Applied().size(), explicitApplies ? 1u : 0u) << "SetAnchorTarget applies at once";
        std::vector<int> counts;
        for (int frame = 0; frame < 4; ++frame)
        {
            if (frame == 2)
            {
                rect->set_enabled(false);
                rect->set_enabled(true);
            }
            counts.push_back(static_cast<int>(Frame().size()));
        }
        EXPECT_EQ(counts, row.appliedPerFrame);
        // Both objects go before the next row. A rect left over from the EveryFrame row would
        // otherwise add its own entry to every later count.
        KestrumEngine::Object::DestroyImmediate(rect->get_gameObject());
        KestrumEngine::Object::DestroyImmediate(target->get_gameObject());
    }
}

TEST_F(KitRectTest, ARectWithoutTargetsAppliesNothing)
{
    NotingRect* rect = NewRect("Alone");
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_FALSE(rect->get_hasAnchorTargets());
    // An explicit call is no exception: with no target there is nothing to apply and the callback
    // stays silent.
    rect->ApplyAnchors();
    EXPECT_THAT(Applied(), IsEmpty());
}

TEST_F(KitRectTest, NearestAnchorPointsAndSnappedOffsets)
{
    struct Row
    {
        float a0, a1, a2;
        float fraction;
        int32_t offset;
    };
    // The three values are distances to the points at fractions 0, 0.5 and 1, and the one with the
    // smallest magnitude wins. For 5, 2, 9 that is the middle, giving 0.5 and an offset of 2.
    // Three equal values give fraction 1, so a tie goes to the later point.
    const Row rows[] = {{0.1f, 0.3f, -0.2f, 0.0f, 0},
                        {5, 2, 9, 0.5f, 2},
                        {7, 6, 1, 1.0f, 1},
                        {2, 2, 2, 1.0f, 2},
                        {-2.5f, 4, 3, 0.0f, -2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.a0 << " " << row.a1 << " " << row.a2);
        KitAnchorLink* link = KitAnchorLink::New();
        link->PickNearest(row.a0, row.a1, row.a2);
        EXPECT_EQ(link->fraction, row.fraction);
        EXPECT_EQ(link->pixelOffset, row.offset);
    }

    // A target without a rect and no parent transform: the target's world x.
    GameObject* target = NewHost("Target");
    target->get_transform()->set_position(Vector3(40, 7, 0));
    KitAnchorLink* link = KitAnchorLink::New();
    link->targetTransform = target->get_transform();
    link->SnapHorizontal(nullptr, 52.5f);
    // 52.5 - 40 = 12.5 becomes 13, and -2.5 in the table above becomes -2: halves go up, not away
    // from zero.
    EXPECT_EQ(link->pixelOffset, 13);
    link->SnapVertical(nullptr, 7.4f);
    // 7.4 - 7 = 0.4, which rounds down to no offset.
    EXPECT_EQ(link->pixelOffset, 0);
}

TEST_F(KitRectTest, ReparentingMovesTheRectIntoTheNewParentsChildList)
{
    NotingRect* oldParent = NewRect("OldParent");
    NotingRect* newParent = NewRect("NewParent");
    NotingRect* child = NewRect("Child");
    child->get_transform()->set_parent(oldParent->get_transform());
    m_Loop->RunFrame();
    ASSERT_EQ(oldParent->childRects->count, 1) << "listed once, by the re-parent and the start";
    EXPECT_EQ(child->get_parentRect(), oldParent);

    // No frame follows this call, so both parents' lists must be updated during the re-parenting
    // itself.
    child->get_transform()->set_parent(newParent->get_transform());
    EXPECT_EQ(oldParent->childRects->count, 0);
    ASSERT_EQ(newParent->childRects->count, 1);
    EXPECT_EQ(newParent->childRects->GetAt(0), child);

    // The flag is cleared so that only the MarkStale call below can account for it being set.
    child->isChanged = false;
    newParent->MarkStale(true);
    EXPECT_TRUE(child->isChanged) << "marking the new parent with its children reaches the child";

    child->set_enabled(false);
    EXPECT_EQ(newParent->childRects->count, 0) << "a disabled rect leaves its parent's list";
}
}
