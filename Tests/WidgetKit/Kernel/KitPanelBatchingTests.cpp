/*
 * Runs panels through whole frames and checks how widgets are grouped into draw calls, which
 * render queue a draw call gets, and when a change forces a rebuild instead of a refill. The tests
 * build panels and quads, let the loop run a frame, and read back the panel's draw call list and
 * the widgets' links to it. Some checks sit between a change and the next frame, because the frame
 * clears the pending flag again. The draw call lists and the panel list are static, so panels left
 * over from one case would affect the next.
 */
#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Kernel/KitQueueFollower.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{
using kestrum::test::KitTestQuad;
using ScriptMaterial = KestrumEngine::Material;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class KitPanelBatchingTest : public kestrum::test::KitPanelScene
{
protected:
    // Each batch as the depths of its widgets.
    static std::vector<std::vector<int32_t>> Batches(KitPanel* panel)
    {
        std::vector<std::vector<int32_t>> batches;
        // Groups come out in draw call order and depths in widget list order. A widget without a
        // draw call turns up in no group, which is how hidden ones show.
        for (int32_t i = 0; i < panel->drawCallList->count; ++i)
        {
            UIDrawCall* drawCall = panel->drawCallList->GetAt(i);
            std::vector<int32_t> depths;
            for (int32_t w = 0; w < panel->widgetList->count; ++w)
                if (KitWidget* widget = panel->widgetList->GetAt(w); widget->drawCall == drawCall)
                    depths.push_back(widget->depth);
            batches.push_back(depths);
        }
        return batches;
    }
    static std::vector<int32_t> Queues(KitPanel* panel)
    {
        std::vector<int32_t> queues;
        for (int32_t i = 0; i < panel->drawCallList->count; ++i)
            queues.push_back(panel->drawCallList->GetAt(i)->get_drawQueue());
        return queues;
    }
    // A lower and a higher material by instance ID.
    std::pair<ScriptMaterial*, ScriptMaterial*> OrderedMaterials()
    {
        // Which material gets the lower ID is not taken for granted; the two are compared, because
        // the ID decides the order at equal depth.
        ScriptMaterial* first = NewMaterial("First");
        ScriptMaterial* second = NewMaterial("Second");
        if (first->GetInstanceID() < second->GetInstanceID())
            return {first, second};
        return {second, first};
    }
};

TEST_F(KitPanelBatchingTest, ConsecutiveWidgetsOfOneMaterialShareADrawCall)
{
    struct Widget
    {
        int32_t depth;
        // 0 the lower material, 1 the higher, -1 none.
        int32_t material;
        float alpha;
    };
    struct Case
    {
        const char* name;
        std::vector<Widget> widgets;
        std::vector<std::vector<int32_t>> batches;
    };
    // At equal depth the lower material ID goes first, whatever the creation order. With high and
    // low at depth 1 and high at depth 2 the order becomes low, high, high, giving {1} and {1, 2};
    // low, high, low cannot merge at all. A hidden widget is passed over and does not split its
    // neighbours, so 1 and 3 share one draw call.
    const std::vector<Case> cases = {
        {"one material", {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, {{1, 2, 3}}},
        {"a, b, a by depth", {{1, 0, 1}, {2, 1, 1}, {3, 0, 1}}, {{1}, {2}, {3}}},
        {"low id first at equal depth", {{1, 0, 1}, {1, 1, 1}, {2, 0, 1}}, {{1}, {1}, {2}}},
        {"high id first at equal depth", {{1, 1, 1}, {1, 0, 1}, {2, 1, 1}}, {{1}, {1, 2}}},
        {"invisible widgets draw nothing", {{1, 0, 1}, {2, 1, 0}, {3, 0, 1}}, {{1, 3}}},
        {"widgets without material draw nothing", {{1, 0, 1}, {2, -1, 1}, {3, 1, 1}}, {{1}, {3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto [low, high] = OrderedMaterials();
        KitPanel* panel = NewPanel("Panel");
        for (const Widget& w : c.widgets)
        {
            KitTestQuad* quad =
                NewQuad("Quad", panel, w.depth, w.material < 0 ? nullptr : (w.material == 0 ? low : high));
            quad->color.a = w.alpha;
        }
        m_Loop->RunFrame();
        EXPECT_EQ(Batches(panel), c.batches);
        // A quad is two triangles, so a batch of three widgets must report six.
        for (int32_t i = 0; i < panel->drawCallList->count; ++i)
            EXPECT_EQ(panel->drawCallList->GetAt(i)->get_triangleCount(),
                      2 * static_cast<int32_t>(c.batches[static_cast<size_t>(i)].size()));
        // Removes the panel before the next case, which would otherwise run its frame together
        // with it.
        KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }
}

TEST_F(KitPanelBatchingTest, RenderQueuesAreNumberedInPanelOrder)
{
    struct Panel
    {
        KitQueueMode mode;
        int32_t firstQueue;
        int32_t drawCalls;
        std::vector<int32_t> queues;
    };
    // A chained panel goes on from the queue after the last one used, starting at 3000: two draw
    // calls take 3000 and 3001, the next panel begins at 3002. A start value counts up from
    // itself. A fixed value gives both draw calls 4000 and the next panel 4001, but with no draw
    // calls it uses up nothing and the next panel still starts at 3000.
    const std::vector<std::vector<Panel>> cases = {
        {{KitQueueMode::Chained, 0, 2, {3000, 3001}}, {KitQueueMode::Chained, 0, 3, {3002, 3003, 3004}}},
        {{KitQueueMode::FromStartValue, 4000, 2, {4000, 4001}}, {KitQueueMode::Chained, 0, 1, {4002}}},
        {{KitQueueMode::FixedValue, 4000, 2, {4000, 4000}}, {KitQueueMode::Chained, 0, 1, {4001}}},
        {{KitQueueMode::FixedValue, 4000, 0, {}}, {KitQueueMode::Chained, 0, 1, {3000}}},
    };
    for (const std::vector<Panel>& panels : cases)
    {
        std::vector<KitPanel*> made;
        for (size_t p = 0; p < panels.size(); ++p)
        {
            KitPanel* panel = NewPanel("Panel");
            panel->queueMode = panels[p].mode;
            panel->firstQueue = panels[p].firstQueue;
            panel->panelDepth = static_cast<int32_t>(p);
            // Alternating materials: one draw call per widget.
            const auto [low, high] = OrderedMaterials();
            for (int32_t i = 0; i < panels[p].drawCalls; ++i)
                NewQuad("Quad", panel, i, i % 2 == 0 ? low : high);
            made.push_back(panel);
        }
        m_Loop->RunFrame();
        for (size_t p = 0; p < panels.size(); ++p)
            EXPECT_THAT(Queues(made[p]), ElementsAreArray(panels[p].queues)) << "panel " << p;
        for (KitPanel* panel : made)
            KestrumEngine::Object::DestroyImmediate(panel->get_gameObject());
    }
}

TEST_F(KitPanelBatchingTest, EdgeWidgetsAndMaterialChangesRebuildAndInnerWidgetsOnlyRefill)
{
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* first = NewQuad("First", panel, 1, low);
    KitTestQuad* middle = NewQuad("Middle", panel, 2, low);
    KitTestQuad* last = NewQuad("Last", panel, 3, low);
    m_Loop->RunFrame();
    ASSERT_EQ(Batches(panel), (std::vector<std::vector<int32_t>>{{1, 2, 3}}));

    // Depth 2 lies strictly between the ends 1 and 3, so the draw call's depth range stays right
    // without it.
    middle->set_enabled(false);
    EXPECT_FALSE(panel->rebuildPending) << "an inner widget only refills its draw call";
    EXPECT_TRUE(panel->drawCallList->GetAt(0)->refillNeeded);
    m_Loop->RunFrame();
    EXPECT_EQ(Batches(panel), (std::vector<std::vector<int32_t>>{{1, 3}}));

    last->set_enabled(false);
    EXPECT_TRUE(panel->rebuildPending) << "the highest depth of the draw call left";
    m_Loop->RunFrame();
    EXPECT_FALSE(panel->rebuildPending);
    // The middle and last quads are already off, so this one is the whole draw call, and the panel
    // ends with none.
    first->set_enabled(false);
    EXPECT_TRUE(panel->rebuildPending) << "the lowest depth of the draw call left";
    m_Loop->RunFrame();
    EXPECT_EQ(panel->drawCallList->count, 0);

    // The last quad stays off, which makes depth 2 the upper end this time.
    first->set_enabled(true);
    middle->set_enabled(true);
    m_Loop->RunFrame();
    ASSERT_EQ(Batches(panel), (std::vector<std::vector<int32_t>>{{1, 2}}));
    middle->SetMaterial(high);
    EXPECT_TRUE(panel->rebuildPending) << "a new material at the same depth does not fit the draw call";
    m_Loop->RunFrame();
    EXPECT_EQ(Batches(panel), (std::vector<std::vector<int32_t>>{{1}, {2}}));
    EXPECT_EQ(panel->drawCallList->GetAt(1)->sourceMaterial, high);
}

TEST_F(KitPanelBatchingTest, AWidgetThatTurnsInvisibleLosesItsDrawCallAndAnEmptyDrawCallIsRecycled)
{
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* lower = NewQuad("Lower", panel, 1, low);
    KitTestQuad* upper = NewQuad("Upper", panel, 2, high);
    m_Loop->RunFrame();
    ASSERT_EQ(panel->drawCallList->count, 2);
    // Kept here because the widget's own link is cleared when it turns invisible.
    UIDrawCall* upperCall = upper->drawCall;

    upper->set_tintColor(KestrumEngine::Color(1, 1, 1, 0));
    m_Loop->RunFrame();
    EXPECT_EQ(upper->drawCall, nullptr);
    EXPECT_EQ(panel->drawCallList->count, 1);
    EXPECT_EQ(panel->drawCallList->GetAt(0), lower->drawCall);
    EXPECT_TRUE(UIDrawCall::get_pooledList()->Contains(upperCall)) << "recycled, not destroyed";
    EXPECT_FALSE(upperCall->get_gameObject()->get_activeSelf());
}

TEST_F(KitPanelBatchingTest, ADrawCallDestroyedBehindThePanelsBackIsDroppedAndRebuilt)
{
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* quad = NewQuad("Quad", panel, 1, low);
    m_Loop->RunFrame();
    ASSERT_EQ(panel->drawCallList->count, 1);
    UIDrawCall* destroyed = quad->drawCall;
    // The panel is not told, so its list and the quad still refer to the dead object when the next
    // frame starts.
    KestrumEngine::Object::DestroyImmediate(destroyed->get_gameObject());
    // The new colour marks the quad as changed; the frame then looks for its draw call and finds
    // it dead.
    quad->set_tintColor(KestrumEngine::Color(1, 0, 0, 1));
    m_Loop->RunFrame();
    ASSERT_EQ(panel->drawCallList->count, 1) << "the widget found no live draw call, so the panel rebuilt";
    EXPECT_TRUE(KitAlive(panel->drawCallList->GetAt(0)));
    EXPECT_NE(panel->drawCallList->GetAt(0), destroyed);
    EXPECT_EQ(quad->drawCall, panel->drawCallList->GetAt(0));
    EXPECT_FALSE(UIDrawCall::get_activeList()->Contains(destroyed) && KitAlive(destroyed));
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(KitPanelBatchingTest, AQueueFollowerHoldsItsOwnDrawCallAndShowsItsRenderersOnlyWithIt)
{
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    NewQuad("Below", panel, 1, low);
    KestrumEngine::GameObject* host = NewHost("Follower");
    host->get_transform()->set_parent(panel->get_transform());
    auto* follower = host->AddComponent<KitQueueFollower>();
    // Depth 2 falls between two quads of one material. They would share a draw call, but the
    // follower's own one splits them into {1}, {2}, {3}.
    follower->depth = 2;
    KestrumEngine::GameObject* child = NewHost("Model");
    child->get_transform()->set_parent(host->get_transform());
    auto* renderer = child->AddComponent<KestrumEngine::MeshRenderer>();
    renderer->set_sharedMaterial(NewMaterial("Model"));
    NewQuad("Above", panel, 3, low);

    follower->SyncChildRenderers();
    EXPECT_FALSE(renderer->get_enabled()) << "no draw call yet";

    m_Loop->RunFrame();
    ASSERT_EQ(Batches(panel), (std::vector<std::vector<int32_t>>{{1}, {2}, {3}}));
    UIDrawCall* own = follower->drawCall;
    ASSERT_NE(own, nullptr);
    // The follower contributes no triangles, and this flag marks its draw call as one to keep
    // although it is empty.
    EXPECT_TRUE(own->keptWithoutGeometry);
    EXPECT_EQ(own->drawMesh, nullptr) << "never uploaded";
    EXPECT_TRUE(renderer->get_enabled());
    // Three draw calls start at 3000 and the follower's is the second, hence 3001; the child's
    // renderer takes over the same number.
    EXPECT_EQ(renderer->get_sharedMaterial()->get_renderQueue(), 3001);

    // Depth 0 puts the follower before the quad at 1, so its draw call becomes the first and moves
    // from 3001 to 3000.
    follower->set_drawDepth(0);
    m_Loop->RunFrame();
    EXPECT_EQ(follower->drawCall->get_drawQueue(), 3000);
    EXPECT_EQ(renderer->get_sharedMaterial()->get_renderQueue(), 3000) << "the new queue is copied";
}
}

namespace kit_panel_batching_tests
{
// Notes the materials its render callback is handed.
class HookTarget : public corvane::Object
{
    CORVANE_CLASS(HookTarget, corvane::Object)
    void Seen(KestrumEngine::Material* material)
    {
        last = material;
        ++calls;
    }
    KestrumEngine::Material* last = nullptr;
    int32_t calls = 0;
};
}
// Registers Seen by name, which is what lets FindMethod find it with one parameter and the tests
// build render hooks from it.
CORVANE_DEFINE_CLASS(kit_panel_batching_tests::HookTarget, GameAssembly, "Tests.Kit", "HookTarget",
                     corvane::kClassPublic, CORVANE_METHOD(Seen))

namespace
{
TEST_F(KitPanelBatchingTest, TheRenderCallbacksOfABatchRunWithItsPrivateMaterial)
{
    using kit_panel_batching_tests::HookTarget;
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* first = NewQuad("First", panel, 1, low);
    KitTestQuad* second = NewQuad("Second", panel, 2, low);
    auto* target = static_cast<HookTarget*>(corvane::NewObject(corvane::ClassOf<HookTarget>()));
    const corvane::Method* seen = corvane::ClassOf<HookTarget>().FindMethod("Seen", 1);
    ASSERT_NE(seen, nullptr);
    // The hooks go into the field before the first frame, so the draw call collects them while it
    // is built. Both call one target, whose count therefore adds up.
    for (KitTestQuad* quad : {first, second})
        quad->renderHook = static_cast<KitRenderHook*>(
            System::MulticastDelegate::New(corvane::ClassOf<KitRenderHook>(), target, *seen));
    m_Loop->RunFrame();
    ASSERT_EQ(panel->drawCallList->count, 1);
    UIDrawCall* drawCall = panel->drawCallList->GetAt(0);
    drawCall->OnWillRenderObject();
    EXPECT_EQ(target->calls, 2) << "both widgets' callbacks, combined";
    EXPECT_EQ(target->last, drawCall->get_liveMaterial());
    EXPECT_NE(drawCall->get_liveMaterial(), low) << "a private copy";

    // No frame runs after this; the setter itself has to reach the live material, not just the
    // stored number.
    drawCall->set_drawQueue(3500);
    EXPECT_EQ(drawCall->get_liveMaterial()->get_renderQueue(), 3500);
    EXPECT_EQ(drawCall->get_effectiveQueue(), 3500);
}

TEST_F(KitPanelBatchingTest, PanelsAreOrderedByDepthThenInstanceAndTheLastOneTakesTheDrawCalls)
{
    KitPanel* a = NewPanel("A");
    KitPanel* b = NewPanel("B");
    m_Loop->RunFrame();
    // The next free depth is one above the highest: both panels are at 0 here, which gives 1, and
    // a panel at 5 later gives 6.
    EXPECT_EQ(KitPanel::NextFreeDepth(), 1);
    KitPanel* lower = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    KitPanel* higher = lower == a ? b : a;
    EXPECT_EQ(KitPanel::get_allPanels()->GetAt(0), lower) << "equal depths: lower instance first";
    lower->set_panelDepth(5);
    EXPECT_EQ(KitPanel::get_allPanels()->GetAt(0), higher) << "re-sorted on a new depth";
    EXPECT_EQ(KitPanel::NextFreeDepth(), 6);
    EXPECT_EQ(KitPanel::CompareForPanelOrder(a, a), 0);
    // A missing panel compares as equal instead of raising an exception.
    EXPECT_EQ(KitPanel::CompareForPanelOrder(a, nullptr), 0);

    NewQuad("Quad", a, 1, NewMaterial("Plain"));
    m_Loop->RunFrame();
    ASSERT_EQ(a->drawCallList->count, 1);
    UIDrawCall* drawCall = a->drawCallList->GetAt(0);
    EXPECT_EQ(drawCall->ownerPanel, a);
    // Panel b is still enabled, so the draw call goes to the pool for reuse. Disabling b below
    // leaves no enabled panel, and the pool is emptied.
    a->set_enabled(false);
    EXPECT_TRUE(UIDrawCall::get_pooledList()->Contains(drawCall)) << "a disabled panel recycles its draw calls";
    b->set_enabled(false);
    EXPECT_EQ(UIDrawCall::get_pooledList()->count, 0) << "the last panel takes every draw call with it";
    // The static frame number goes back to -1 with the last panel, so it does not carry over to
    // panels made later.
    EXPECT_EQ(KitPanel::lastUpdateFrame, -1);
}
}

namespace
{
TEST_F(KitPanelBatchingTest, ANewRenderHookTakesTheOldOnesPlaceInItsDrawCallsChain)
{
    using kit_panel_batching_tests::HookTarget;
    const auto [low, high] = OrderedMaterials();
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* quad = NewQuad("Quad", panel, 1, low);
    auto* before = static_cast<HookTarget*>(corvane::NewObject(corvane::ClassOf<HookTarget>()));
    auto* after = static_cast<HookTarget*>(corvane::NewObject(corvane::ClassOf<HookTarget>()));
    const corvane::Method* seen = corvane::ClassOf<HookTarget>().FindMethod("Seen", 1);
    ASSERT_NE(seen, nullptr);
    auto hookOf = [&](HookTarget* target) {
        return static_cast<KitRenderHook*>(
            System::MulticastDelegate::New(corvane::ClassOf<KitRenderHook>(), target, *seen));
    };
    quad->set_renderHook(hookOf(before));
    m_Loop->RunFrame();
    ASSERT_TRUE(KitAlive(quad->drawCall));
    // The draw call already holds the old hook. No frame runs between the swap and the render
    // call, so the setter must take out one hook and put in the other itself.
    quad->set_renderHook(hookOf(after));
    quad->drawCall->OnWillRenderObject();
    EXPECT_EQ(before->calls, 0) << "the old hook left the chain at once";
    EXPECT_EQ(after->calls, 1);
}

TEST_F(KitPanelBatchingTest, AWidgetMovedUnderAnotherPanelJoinsItAndTakesItsLayerWithAWarning)
{
    const auto [low, high] = OrderedMaterials();
    KitPanel* first = NewPanel("First");
    KitPanel* second = NewPanel("Second");
    // A layer of its own for the second panel makes the move change the quad's layer; with equal
    // layers there would be no change to log.
    second->get_gameObject()->set_layer(5);
    KitTestQuad* quad = NewQuad("Quad", first, 1, low);
    m_Loop->RunFrame();
    ASSERT_EQ(quad->panel, first);
    const int logged = LogCount();
    // Changing the parent is enough: the checks follow without a frame in between.
    quad->get_transform()->set_parent(second->get_transform());
    EXPECT_EQ(quad->panel, second);
    EXPECT_EQ(quad->get_gameObject()->get_layer(), 5);
    EXPECT_EQ(LogCount(), logged + 1) << "the layer change is told";
}

TEST_F(KitPanelBatchingTest, AWidgetKindWithoutItsOwnMaterialRefusesOne)
{
    KitPanel* panel = NewPanel("Panel");
    KitWidget* plain = panel->get_gameObject()->AddComponent<KitWidget>();
    // Null is refused as well, so the exception comes from the widget kind and not from the value
    // passed.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { plain->set_material(nullptr); }), "NotImplementedException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { plain->set_mainTexture(nullptr); }), "NotImplementedException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { plain->set_shader(nullptr); }), "NotImplementedException");
}
}
