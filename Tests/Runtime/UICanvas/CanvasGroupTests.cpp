/*
 * Checks how canvas group alpha combines along a parent chain and when a group change reaches an
 * object below it. The fixture builds a three-level chain with a group on each of the two upper
 * objects and an event recorder on the lowest. The tests either query the combined alpha from the
 * leaf or count recorded events, which add up until the log is cleared.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// outer (group 0.5) / inner (group 0.4) / leaf with a recording component.
class CanvasGroupTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Outer = NewGameObject("Outer");
        m_Roots.push_back(m_Outer);
        m_Inner = NewGameObject("Inner");
        m_Leaf = NewGameObject("Leaf");
        TransformOf(*m_Inner).SetParent(&TransformOf(*m_Outer));
        TransformOf(*m_Leaf).SetParent(&TransformOf(*m_Inner));
        m_OuterGroup = AddNewComponent<UI::CanvasGroup>(*m_Outer);
        m_InnerGroup = AddNewComponent<UI::CanvasGroup>(*m_Inner);
        AddNewComponent<RecordingComponent>(*m_Leaf);
        m_OuterGroup->SetAlpha(0.5f);
        m_InnerGroup->SetAlpha(0.4f);
        // Building the chain and setting the alphas may log events, so clearing comes last and the
        // tests count from zero.
        SceneGraphEvents().clear();
    }

    int GroupChangesAtLeaf() { return int(SceneGraphEventsStartingWith("OnCanvasGroupChanged Leaf").size()); }

    GameObject* m_Outer = nullptr;
    GameObject* m_Inner = nullptr;
    GameObject* m_Leaf = nullptr;
    UI::CanvasGroup* m_OuterGroup = nullptr;
    UI::CanvasGroup* m_InnerGroup = nullptr;
};

TEST_F(CanvasGroupTest, AlphaMultipliesUpTheHierarchy)
{
    struct Case
    {
        const char* name;
        bool outerEnabled, innerEnabled, innerIgnoresParents;
        const Transform* stop;
        float factor;
        float expected;
    };
    const Transform* inner = &TransformOf(*m_Inner);
    // With no stop and factor 1 the walk gives 1 * 0.4 * 0.5 = 0.2. The last row stops before
    // Inner's own group is read, so the factor 0.25 comes back unchanged, not 0.25 * 0.4 = 0.1.
    const Case cases[] = {
        {"both groups", true, true, false, nullptr, 1.0f, 0.2f},
        {"inner ignores its parents", true, true, true, nullptr, 1.0f, 0.4f},
        {"ignoring parents drops the factor too", true, true, true, nullptr, 0.5f, 0.4f},
        {"a disabled inner group does not stop the walk", true, false, false, nullptr, 1.0f, 0.5f},
        {"a disabled outer group", false, true, false, nullptr, 1.0f, 0.4f},
        {"stopping at the inner object", true, true, false, inner, 0.25f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three switches are set for every row, so no row depends on the one before it.
        m_OuterGroup->SetEnabled(c.outerEnabled);
        m_InnerGroup->SetEnabled(c.innerEnabled);
        m_InnerGroup->SetIgnoreParentGroups(c.innerIgnoresParents);
        EXPECT_FLOAT_EQ(GetGroupAlpha(&TransformOf(*m_Leaf), c.stop, c.factor), c.expected);
    }
}

TEST_F(CanvasGroupTest, AlphaIsClampedAndOnlyChangesAreAnnounced)
{
    m_InnerGroup->SetAlpha(-1.0f);
    EXPECT_EQ(m_InnerGroup->GetAlpha(), 0.0f);
    EXPECT_EQ(GroupChangesAtLeaf(), 1);
    m_InnerGroup->SetAlpha(0.0f);
    EXPECT_EQ(GroupChangesAtLeaf(), 1);
    m_InnerGroup->SetAlpha(1.0f);
    // 2 differs from the stored 1 before clamping, so it is announced and stored as 1.
    m_InnerGroup->SetAlpha(2.0f);
    EXPECT_EQ(m_InnerGroup->GetAlpha(), 1.0f);
    EXPECT_EQ(GroupChangesAtLeaf(), 3);
    // These two calls together may add just one announcement, 3 to 4.
    m_InnerGroup->SetInteractable(true);
    m_InnerGroup->SetBlocksRaycasts(false);
    EXPECT_FALSE(m_InnerGroup->GetBlocksRaycasts());
    EXPECT_EQ(GroupChangesAtLeaf(), 4);
}

TEST_F(CanvasGroupTest, EnablingReparentingAndInactiveObjects)
{
    m_InnerGroup->SetEnabled(false);
    m_InnerGroup->SetEnabled(true);
    EXPECT_EQ(GroupChangesAtLeaf(), 2);
    TransformOf(*m_Inner).SetParent(nullptr);
    // Inner has left Outer's hierarchy and needs its own entry among the roots.
    m_Roots.push_back(m_Inner);
    EXPECT_GE(GroupChangesAtLeaf(), 3);
    SceneGraphEvents().clear();
    m_Inner->SetActive(false);
    // 0.9 differs from the stored 0.4, so the missing event is due to the inactive object, not to
    // an unchanged value.
    m_InnerGroup->SetAlpha(0.9f);
    EXPECT_EQ(GroupChangesAtLeaf(), 0);
}
}
}
