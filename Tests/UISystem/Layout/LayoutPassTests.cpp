// The layout pass: which root a change queues, how the sizes of several sources on one rect are
// combined, the order in which a pass asks sources and drivers, and when the layout element and
// the group base ask for a pass.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Layout/LayoutTestSupport.h"
#include "UISystem/Layout/ContentSizeFitter.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Layout/LayoutQuery.h"
#include "UISystem/Layout/LayoutRebuildPass.h"
#include "UISystem/Layout/VerticalLayoutGroup.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using Lines = std::vector<std::string>;

namespace layout_pass_test
{
// The one log that the script classes below write to and the tests read. It is static and outlives
// a single test, so the fixture clears it in SetUp.
Lines& Log()
{
    static Lines lines;
    return lines;
}

// Writes an entry such as "Root:inputs-x". The object name comes first because several objects
// carry the same class and the tests compare the order between them.
void Note(KestrumEngine::Component* component, const char* what)
{
    Log().push_back(component->get_gameObject()->get_name()->ToUtf8() + ":" + what);
}

// Reports fixed widths at a priority (heights have no opinion) and notes each input request.
class FixedSource : public UIComponentBase, public ILayoutElement
{
    CORVANE_CLASS(FixedSource, UIComponentBase)

    void CalculateLayoutInputHorizontal() override { Note(this, "inputs-x"); }
    void CalculateLayoutInputVertical() override { Note(this, "inputs-y"); }
    // The getters return the fields unchanged, so a test can set them after AddComponent and query
    // at once, without a pass.
    float get_minWidth() override { return m_MinWidth; }
    float get_preferredWidth() override { return m_PreferredWidth; }
    float get_flexibleWidth() override { return -1.0f; }
    float get_minHeight() override { return -1.0f; }
    float get_preferredHeight() override { return -1.0f; }
    float get_flexibleHeight() override { return -1.0f; }
    int32_t get_layoutPriority() override { return m_Priority; }

    // -1 stands for no opinion, while 0 is a real answer. A new source therefore does not affect a
    // query until a test sets a value.
    float m_MinWidth = -1.0f;
    float m_PreferredWidth = -1.0f;
    int32_t m_Priority = 0;
};

// A layout driver that only notes its calls.
class NotingDriver : public UIComponentBase
{
    // The class does not derive from ILayoutController in C++. The registration below declares the
    // interface and the two methods by name, so renaming a method here means changing it there
    // too.
    CORVANE_CLASS(NotingDriver, UIComponentBase)

    void SetLayoutHorizontal() { Note(this, "apply-x"); }
    void SetLayoutVertical() { Note(this, "apply-y"); }
};
}

CORVANE_DEFINE_CLASS(layout_pass_test::FixedSource, ui_test::UITestsAssembly, "LayoutPassTests", "FixedSource",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(layout_pass_test::NotingDriver, ui_test::UITestsAssembly, "LayoutPassTests", "NotingDriver",
                     corvane::kClassPublic, corvane::Implements<ILayoutController>(),
                     CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))

namespace
{
using layout_pass_test::FixedSource;
using layout_pass_test::Log;
using layout_pass_test::NotingDriver;

class LayoutPassTest : public layout_test::LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Entries of an earlier test would otherwise show up in the comparison of the whole log.
        Log().clear();
    }

    // The roots of the passes in the layout queue, by object name.
    static Lines QueuedRoots()
    {
        // Reads the queue without emptying it. A test has to call RunPass before the next change,
        // or the older roots are listed again.
        Lines roots;
        RebuildQueue* queue = CanvasRebuildRegistry::get_instance()->m_LayoutQueue;
        for (int32_t i = 0; i < queue->get_Count(); ++i)
        {
            // The cast gives null for a queue entry that is not a layout pass, and such entries
            // are skipped.
            auto* pass = KestrumEngine::SoftCast<LayoutRebuildPass>(queue->get_Item(i));
            if (pass != nullptr)
                roots.push_back(pass->get_rootTransform()->get_gameObject()->get_name()->ToUtf8());
        }
        return roots;
    }
};

TEST_F(LayoutPassTest, AChangeQueuesTheTopmostGroupOfTheUnbrokenChainOnceOrItsOwnDriver)
{
    // Outer, Middle and Inner each carry a group, one inside the other, so a change at Leaf climbs
    // through three groups. Loose has neither a group above it nor a driver, and Fitted has only a
    // driver of its own.
    GameObject* outer = NewRect("Outer", m_Canvas, Vector2(200, 200));
    outer->AddComponent<VerticalLayoutGroup>();
    GameObject* middle = NewRect("Middle", outer, Vector2(100, 100));
    auto* middleGroup = middle->AddComponent<VerticalLayoutGroup>();
    GameObject* inner = NewRect("Inner", middle, Vector2(100, 100));
    inner->AddComponent<VerticalLayoutGroup>();
    RectTransform* leaf = RectOf(NewRect("Leaf", inner, Vector2(10, 10)));
    RectTransform* loose = RectOf(NewRect("Loose", m_Canvas, Vector2(10, 10)));
    GameObject* fitted = NewRect("Fitted", m_Canvas, Vector2(10, 10));
    fitted->AddComponent<ContentSizeFitter>();

    const struct
    {
        const char* name;
        std::function<void()> change;
        // The expected root names in queue order. Since the lists are compared whole, a root
        // queued twice would fail as well.
        Lines queued;
    } rows[] = {
        {"a rect under no group and without a driver", [&] { LayoutRebuildPass::RequestLayout(loose); }, {}},
        {"a missing rect", [&] { LayoutRebuildPass::RequestLayout(nullptr); }, {}},
        {"a rect with its own driver", [&] { LayoutRebuildPass::RequestLayout(RectOf(fitted)); }, {"Fitted"}},
        {"deep inside nested groups", [&] { LayoutRebuildPass::RequestLayout(leaf); }, {"Outer"}},
        {"two changes under one root",
         [&] {
             LayoutRebuildPass::RequestLayout(leaf);
             LayoutRebuildPass::RequestLayout(RectOf(inner));
         },
         {"Outer"}},
        {"the engine asking a driven rect again", [&] { RectTransform::SendReapplyDrivenProperties(leaf); }, {"Outer"}},
        {"a disabled group in the chain",
         [&] {
             // Middle no longer counts, so the climb from Leaf ends at Inner although Outer still
             // has an enabled group. This row changes the shared objects for good and has to stay
             // the last one.
             middleGroup->set_enabled(false);
             // Disabling the group queues a pass itself. It is run here so that only the request
             // from Leaf remains in the queue.
             RunPass();
             LayoutRebuildPass::RequestLayout(leaf);
         },
         {"Inner"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Clears what the set-up or the row before has queued.
        RunPass();
        row.change();
        EXPECT_EQ(QueuedRoots(), row.queued);
    }
}

TEST_F(LayoutPassTest, TheHighestPriorityWithAnOpinionWinsAndTheLargestValueAmongEqualOnes)
{
    // Minimum and ideal are decided separately. In the fourth row the first source wins the
    // minimum with 30 but says -1 for the ideal, so the second source supplies the 120 in spite of
    // its lower priority. In the fifth row the ideal of 20 is raised to the minimum of 50.
    const struct
    {
        const char* name;
        int32_t firstPriority;
        float firstMin, firstIdeal;
        int32_t secondPriority;
        float secondMin, secondIdeal;
        float minimum, ideal;
        int32_t idealSource; // 1 first, 2 second, 0 none
    } rows[] = {
        {"a higher priority wins with 0", 1, -1, 0, 0, -1, 120, 0, 0, 1},
        {"equal priorities: the larger", 0, -1, 0, 0, -1, 120, 0, 120, 2},
        {"a tie keeps the first", 0, -1, 120, 0, -1, 120, 0, 120, 1},
        {"-1 is no opinion on that property only", 1, 30, -1, 0, -1, 120, 30, 120, 2},
        {"the ideal is never below the minimum", 1, 50, 20, 0, -1, -1, 50, 50, 1},
        {"nobody speaks", 0, -1, -1, 0, -1, -1, 0, 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject* host = NewRect(row.name, m_Canvas, Vector2(10, 10));
        auto* first = host->AddComponent<FixedSource>();
        first->m_Priority = row.firstPriority;
        first->m_MinWidth = row.firstMin;
        first->m_PreferredWidth = row.firstIdeal;
        auto* second = host->AddComponent<FixedSource>();
        second->m_Priority = row.secondPriority;
        second->m_MinWidth = row.secondMin;
        second->m_PreferredWidth = row.secondIdeal;
        EXPECT_EQ(LayoutQuery::GetMinimumWidth(RectOf(host)), row.minimum);
        EXPECT_EQ(LayoutQuery::GetIdealWidth(RectOf(host)), row.ideal);
        ILayoutElement* source = nullptr;
        // Asks for the single property, without raising it to the minimum. The source is the
        // component whose value won, or null when nobody has an opinion.
        LayoutQuery::QueryProperty(RectOf(host), &ILayoutElement::get_preferredWidth, 0.0f, source);
        // Indexed by idealSource, so slot 0 has to be the null entry.
        const ILayoutElement* expected[] = {nullptr, first, second};
        EXPECT_EQ(source, expected[row.idealSource]);
    }
    ILayoutElement* source = nullptr;
    // A missing rect gives 0 and not the default of 5 that was passed in.
    EXPECT_EQ(LayoutQuery::QueryProperty(nullptr, &ILayoutElement::get_minWidth, 5.0f, source), 0.0f);
}

TEST_F(LayoutPassTest, SizesAreAskedChildrenFirstUpToARectWithoutSourcesAndDriversParentsFirstPastIt)
{
    // Root and Sourced have a source and a driver, Bare has a driver only, and Deep below Bare has
    // both. Bare is where the two walks are expected to differ.
    GameObject* root = NewRect("Root", m_Canvas, Vector2(100, 100));
    root->AddComponent<FixedSource>();
    root->AddComponent<NotingDriver>();
    GameObject* bare = NewRect("Bare", root, Vector2(10, 10));
    bare->AddComponent<NotingDriver>();
    GameObject* deep = NewRect("Deep", bare, Vector2(10, 10));
    deep->AddComponent<FixedSource>();
    deep->AddComponent<NotingDriver>();
    // A plain transform among the children is passed over.
    auto* plain = GameObject::New(corvane::String::New("Plain"));
    plain->get_transform()->SetParent(RectOf(root));
    GameObject* sourced = NewRect("Sourced", root, Vector2(10, 10));
    sourced->AddComponent<FixedSource>();
    sourced->AddComponent<NotingDriver>();
    // Creating the components has queued passes. Running them and clearing the log leaves only the
    // entries of the direct rebuild below.
    RunPass();
    Log().clear();

    LayoutRebuildPass::RebuildLayoutNow(RectOf(root));
    // The horizontal axis is finished completely before the vertical one starts, so heights can
    // depend on final widths. Within an axis, Sourced is measured before Root because a parent
    // needs the sizes of its children. Deep is never asked for inputs, since measuring stops at
    // Bare, which has no source. Applying runs from the parent down and does pass through Bare, so
    // Deep is still driven.
    EXPECT_EQ(Log(), (Lines{"Sourced:inputs-x", "Root:inputs-x", "Root:apply-x", "Bare:apply-x", "Deep:apply-x",
                            "Sourced:apply-x", "Sourced:inputs-y", "Root:inputs-y", "Root:apply-y", "Bare:apply-y",
                            "Deep:apply-y", "Sourced:apply-y"}));

    // Only the layout stage lays out.
    Log().clear();
    LayoutRebuildPass* pass = LayoutRebuildPass::New();
    pass->Attach(RectOf(root));
    for (CanvasRebuildStage stage : {CanvasRebuildStage::BeforeLayout, CanvasRebuildStage::AfterLayout,
                                     CanvasRebuildStage::BeforeRender, CanvasRebuildStage::LateBeforeRender})
        pass->RunStage(stage);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(pass->Describe()->ToUtf8(), "Layout pass of Root");
    // The pass takes its hash from its root rect and falls back to 0 once it is detached.
    EXPECT_EQ(pass->GetHashCode(), RectOf(root)->GetHashCode());
    pass->Detach();
    EXPECT_TRUE(pass->IsGone());
    EXPECT_EQ(pass->GetHashCode(), 0);
}

TEST_F(LayoutPassTest, ElementsAndGroupsAskForAPassOnlyForRealChangesAndNestedGroupsNotForTheirOwnSize)
{
    // Group is the layout root. Child and Nested lie below it, so a request from either one shows
    // up under the name "Group".
    GameObject* groupHost = NewRect("Group", m_Canvas, Vector2(200, 200));
    auto* group = groupHost->AddComponent<VerticalLayoutGroup>();
    auto* element = NewSizedChild("Child", groupHost, Vector2(30, -1), Vector2(-1, -1));
    GameObject* nestedHost = NewRect("Nested", groupHost, Vector2(50, 50));
    auto* nested = nestedHost->AddComponent<VerticalLayoutGroup>();
    RunPass();

    // The child was created with a minimum width of 30, so this sets what is already there.
    element->set_minWidth(30.0f);
    EXPECT_EQ(QueuedRoots(), Lines{}) << "the same value";
    element->set_minimumWidth(31.0f);
    EXPECT_EQ(QueuedRoots(), Lines{"Group"});
    RunPass();

    EXPECT_TRUE(group->get_isRootGroup());
    EXPECT_FALSE(nested->get_isRootGroup());
    // Calls the engine's notification directly. The group above sets the size of the nested one,
    // so answering would ask for another layout after each placement.
    nested->OnRectTransformDimensionsChange();
    EXPECT_EQ(QueuedRoots(), Lines{}) << "a nested group is sized by the one above";
    group->OnRectTransformDimensionsChange();
    EXPECT_EQ(QueuedRoots(), Lines{"Group"});
    RunPass();

    nested->set_enabled(false);
    EXPECT_EQ(QueuedRoots(), Lines{"Group"}) << "disabling still asks";
    RunPass();
    // A parent's group counts enabled or not.
    GameObject* belowDisabled = NewRect("BelowDisabled", nestedHost, Vector2(5, 5));
    // Unlike the search for the root to queue, where a disabled group breaks the chain, this check
    // also counts the disabled group on Nested.
    EXPECT_FALSE(belowDisabled->AddComponent<VerticalLayoutGroup>()->get_isRootGroup());

    // A disabled element that excludes its rect still excludes it.
    element->set_excludeFromLayout(true);
    // Disabling must not bring the child back into the layout. The pass that follows rebuilds the
    // list of children that is read below.
    element->set_enabled(false);
    RunPass();
    EXPECT_FALSE(group->get_layoutChildren()->Contains(RectOf(element->get_gameObject())));
}

TEST_F(LayoutPassTest, AVerticalGroupMeasuresItsInsetsAloneAndStacksIdealHeightsWithSpacing)
{
    GameObject* host = NewRect("Stack", m_Canvas, Vector2(200, 200));
    auto* group = host->AddComponent<VerticalLayoutGroup>();
    group->get_edgeInsets()->set_left(2);
    group->get_edgeInsets()->set_right(3);
    group->get_edgeInsets()->set_top(4);
    group->get_edgeInsets()->set_bottom(6);
    // Lays out at once and does not go through the queue, so the sizes can be read on the next
    // line.
    LayoutRebuildPass::RebuildLayoutNow(RectOf(host));
    // With no children only the insets remain: 2 + 3 = 5 across and 4 + 6 = 10 down.
    EXPECT_EQ(group->get_minWidth(), 5.0f);
    EXPECT_EQ(group->get_preferredWidth(), 5.0f);
    EXPECT_EQ(group->get_minHeight(), 10.0f);
    EXPECT_EQ(group->get_preferredHeight(), 10.0f);

    // Replaces the insets set above with a fresh object, so the sums below hold rows and gaps
    // alone.
    group->set_padding(KestrumEngine::RectOffset::New());
    group->set_spacing(5.0f);
    for (float width : {30.0f, 50.0f, 40.0f})
        NewSizedChild("Row", host, Vector2(-1, -1), Vector2(width, 20));
    LayoutRebuildPass::RebuildLayoutNow(RectOf(host));
    // Three rows of 20 and two gaps of 5. Across the stack the widest row counts, not the sum,
    // which gives 50.
    EXPECT_EQ(group->get_preferredHeight(), 70.0f);
    EXPECT_EQ(group->get_preferredWidth(), 50.0f);
    EXPECT_EQ(group->get_flexibleHeight(), 3.0f) << "each child's stretch raised to 1";
}
}
