/*
 * Drives EventSystem with two small scripted components and checks what it asks of them and in
 * what order. RecordingModule notes its Tick, Process, Activate and Deactivate calls in the shared
 * Calls() log, and Frame runs one Update and hands back what that Update added. ScriptedRaycaster
 * answers with one hit built from its own fields, which lets a test choose camera, priorities and
 * distance. The log and the current event system are both static, so SetUp empties the log, and a
 * test that builds several event systems in turn resets the current one itself.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/InputModuleBase.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

// The event system's current instance, its choice of input module per frame and the order of
// raycast hits, over engine objects carrying small module and raycaster scripts.

namespace event_system_tests
{
// One log for the whole process: modules of different objects append to it in call order, which is
// what lets a test compare the order across modules. It keeps its content until somebody clears
// it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// An input module that records each call from the event system as "<label>.<operation>".
class RecordingModule : public InputModuleBase
{
    CORVANE_CLASS(RecordingModule, InputModuleBase)

    void Process() override { Note("Process"); }
    void Tick() override { Note("Tick"); }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    bool IsSupported() override { return m_Supported; }
    // The base class still has its say, so m_Wants can hold activation back but cannot force it.
    bool WantsActivation() override { return m_Wants && InputModuleBase::WantsActivation(); }
    bool IsPointerOverObject(int32_t pointerId) override { return pointerId == m_PointerOver; }

    void Note(const char* operation)
    {
        // The label is kept as an int32_t and narrowed to one character here: label 'B' with
        // operation "Tick" gives "B.Tick".
        Calls().push_back(std::string(1, static_cast<char>(m_Label)) + "." + operation);
    }

    int32_t m_Label = 'A';
    bool m_Supported = true;
    bool m_Wants = true;
    // The default matches none of the pointer ids the tests ask about, so a new module reports
    // being over nothing until a test sets an id.
    int32_t m_PointerOver = INT_MIN;
};

// A raycaster with a chosen camera and priorities that reports one hit on its target.
class ScriptedRaycaster : public RaycasterBase
{
    CORVANE_CLASS(ScriptedRaycaster, RaycasterBase)

    void Raycast(PointerEventRecord*, RaycastResultList* resultAppendList) override
    {
        RaycastResult hit;
        hit.Clear();
        hit.set_gameObject(m_Target);
        // The comparison reads camera depth and sort priority through the hit's module, so a hit
        // without it could not be ranked by this raycaster's fields.
        hit.module = this;
        hit.distance = m_Distance;
        // The count before Add is the hit's place in the list: 0 in an empty list, 1 after one
        // earlier hit. The index is the last tie-breaker in the ordering and also shows later who
        // was appended first.
        hit.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(hit);
    }
    KestrumEngine::Camera* get_eventCamera() override { return m_Camera; }
    int32_t get_sortOrderPriority() override { return m_SortOrder; }
    int32_t get_renderOrderPriority() override { return m_RenderOrder; }

    // Between two raycasters without a camera, the sort priority decides.
    KestrumEngine::Camera* m_Camera = nullptr;
    KestrumEngine::GameObject* m_Target = nullptr;
    float m_Distance = 0.0f;
    int32_t m_SortOrder = 0;
    int32_t m_RenderOrder = 0;
};
}

// The overridden methods and the public fields are listed again in the registration; Note is a
// plain C++ helper and is left out. A field or override added to the class has to be considered
// here too.
CORVANE_DEFINE_CLASS(event_system_tests::RecordingModule, GameAssembly, "Tests", "RecordingModule",
                     corvane::kClassPublic, CORVANE_FIELD(m_Label, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Supported, corvane::kFieldPublic), CORVANE_FIELD(m_Wants, corvane::kFieldPublic),
                     CORVANE_FIELD(m_PointerOver, corvane::kFieldPublic), CORVANE_METHOD(Process), CORVANE_METHOD(Tick),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(Deactivate), CORVANE_METHOD(IsSupported),
                     CORVANE_METHOD(WantsActivation), CORVANE_METHOD(IsPointerOverObject))
CORVANE_DEFINE_CLASS(event_system_tests::ScriptedRaycaster, GameAssembly, "Tests", "ScriptedRaycaster",
                     corvane::kClassPublic, CORVANE_FIELD(m_Camera, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Target, corvane::kFieldPublic), CORVANE_FIELD(m_Distance, corvane::kFieldPublic),
                     CORVANE_FIELD(m_SortOrder, corvane::kFieldPublic),
                     CORVANE_FIELD(m_RenderOrder, corvane::kFieldPublic), CORVANE_METHOD(Raycast),
                     CORVANE_METHOD(get_eventCamera), CORVANE_METHOD(get_sortOrderPriority),
                     CORVANE_METHOD(get_renderOrderPriority))

namespace event_system_tests
{
namespace
{
using KestrumEngine::GameObject;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Adds an empty log to the engine fixture, along with helpers that build modules, raycasters and
// cameras. The helpers hold no state of their own: what they make belongs to the host objects, and
// what the modules note goes to the shared log.
class EventSystemTest : public kestrum::test::EventSystemFixture
{
protected:
    void SetUp() override
    {
        EventSystemFixture::SetUp();
        // The log is static, so notes from the previous test would still be in it.
        Calls().clear();
    }

    // The fields are set after AddComponent returns, so whatever the module is asked while it is
    // being added is answered with the defaults: label 'A', supported and wanting. The order of
    // AddModule calls on a host is the order in which the tests expect the modules to be ticked.
    static RecordingModule* AddModule(GameObject* host, char label, bool supported, bool wants)
    {
        auto* module = host->AddComponent<RecordingModule>();
        module->m_Label = label;
        module->m_Supported = supported;
        module->m_Wants = wants;
        return module;
    }
    // The calls of one frame of the event system.
    static std::vector<std::string> Frame(EventSystem* eventSystem)
    {
        // Notes from earlier steps, such as the Deactivate caused by disabling an event system,
        // are dropped first. The log is returned as a copy, so the next Frame does not change a
        // result already taken.
        Calls().clear();
        eventSystem->Update();
        return Calls();
    }
    // Each raycaster gets a host of its own, so a test can deactivate one without touching the
    // others. Target, distance and render order keep their defaults unless the caller sets them.
    static ScriptedRaycaster* NewRaycaster(const char* name, KestrumEngine::Camera* camera, int32_t sortOrder)
    {
        auto* raycaster = NewHost(name)->AddComponent<ScriptedRaycaster>();
        raycaster->m_Camera = camera;
        raycaster->m_SortOrder = sortOrder;
        return raycaster;
    }
    static KestrumEngine::Camera* CameraAtDepth(const char* name, float depth)
    {
        KestrumEngine::Camera* camera = NewCamera(name);
        camera->set_depth(depth);
        return camera;
    }
};

TEST_F(EventSystemTest, TheFirstEnabledInstanceIsCurrentAndTheSecondStaysIdleUntilEnabledAgain)
{
    GameObject* firstHost = NewHost("First");
    auto* first = firstHost->AddComponent<EventSystem>();
    AddModule(firstHost, 'A', true, true);
    GameObject* secondHost = NewHost("Second");
    // Being added while the first is current does not replace it. An event system takes the
    // current place when it is enabled and the place is free.
    auto* second = secondHost->AddComponent<EventSystem>();
    AddModule(secondHost, 'B', true, true);

    EXPECT_EQ(EventSystem::get_current(), first);
    EXPECT_THAT(Frame(second), IsEmpty()) << "the second returns at once";
    // The frame that activates a module does not process it yet; Process follows from the next
    // frame on.
    EXPECT_THAT(Frame(first), ElementsAre("A.Tick", "A.Activate"));

    Calls().clear();
    // Disabling acts at once, without an Update: the module is deactivated, the current module is
    // dropped and the current place becomes empty. The second system does not move into it by
    // itself.
    first->set_enabled(false);
    EXPECT_THAT(Calls(), ElementsAre("A.Deactivate"));
    EXPECT_EQ(first->get_currentModule(), nullptr);
    EXPECT_EQ(EventSystem::get_current(), nullptr);
    EXPECT_THAT(Frame(second), IsEmpty()) << "still idle: it was enabled while another was current";

    // Enabling is the moment at which the place is claimed, so the second has to go off and on
    // again now that nobody holds it.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(EventSystem::get_current(), second);
    EXPECT_THAT(Frame(second), ElementsAre("B.Tick", "B.Activate"));
}

// One setup of modules A and B with the calls expected in two successive frames. Two are needed
// because the first shows who is activated and the second who is processed.
struct ModuleChoiceRow
{
    const char* name;
    bool supportedA, wantsA, supportedB, wantsB;
    std::vector<std::string> firstFrame, secondFrame;
};

TEST_F(EventSystemTest, EachFrameTheFirstSupportedModuleThatWantsActivationTakesOverAndProcessesAFrameLater)
{
    // Both modules are ticked in each row, even unsupported ones. In "the first wants but is
    // unsupported", A is passed over although it wants activation, and B does not want it; B is
    // still activated, as the first supported module. With none supported, the frames consist of
    // ticks alone.
    const ModuleChoiceRow rows[] = {
        {"the first wants",
         true,
         true,
         true,
         true,
         {"A.Tick", "B.Tick", "A.Activate"},
         {"A.Tick", "B.Tick", "A.Process"}},
        {"only the second wants",
         true,
         false,
         true,
         true,
         {"A.Tick", "B.Tick", "B.Activate"},
         {"A.Tick", "B.Tick", "B.Process"}},
        {"the first wants but is unsupported",
         false,
         true,
         true,
         false,
         {"A.Tick", "B.Tick", "B.Activate"},
         {"A.Tick", "B.Tick", "B.Process"}},
        {"none wants: the first supported as fallback",
         true,
         false,
         true,
         false,
         {"A.Tick", "B.Tick", "A.Activate"},
         {"A.Tick", "B.Tick", "A.Process"}},
        {"none supported", false, true, false, true, {"A.Tick", "B.Tick"}, {"A.Tick", "B.Tick"}},
    };
    for (const ModuleChoiceRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The row's event system becomes current only if the place is free, and one that is not
        // current does nothing in Update. Without the reset a leftover instance could leave the
        // row with an empty log.
        EventSystem::set_current(nullptr);
        GameObject* host = NewHost(row.name);
        auto* eventSystem = host->AddComponent<EventSystem>();
        AddModule(host, 'A', row.supportedA, row.wantsA);
        AddModule(host, 'B', row.supportedB, row.wantsB);
        EXPECT_THAT(Frame(eventSystem), ElementsAreArray(row.firstFrame));
        EXPECT_THAT(Frame(eventSystem), ElementsAreArray(row.secondFrame));
        // Destroyed at once, so that the row's event system and modules are gone before the next
        // row builds its own.
        KestrumEngine::Object::DestroyImmediate(host);
    }
}

TEST_F(EventSystemTest, AModuleThatWantsActivationTakesOverFromTheCurrentOneAndADisabledOneIsNoLongerTicked)
{
    GameObject* host = NewHost("Events");
    auto* eventSystem = host->AddComponent<EventSystem>();
    RecordingModule* a = AddModule(host, 'A', true, true);
    RecordingModule* b = AddModule(host, 'B', true, false);
    // Run for its effect: A wants activation and becomes the current module. B is supported but
    // does not ask.
    Frame(eventSystem);
    EXPECT_EQ(eventSystem->get_currentModule(), a);

    // A stays supported and merely stops asking, while B starts to. The old module is deactivated
    // before the new one is activated, and neither is processed in the frame of the change.
    a->m_Wants = false;
    b->m_Wants = true;
    EXPECT_THAT(Frame(eventSystem), ElementsAre("A.Tick", "B.Tick", "A.Deactivate", "B.Activate"));
    EXPECT_EQ(eventSystem->get_currentModule(), b);
    EXPECT_THAT(Frame(eventSystem), ElementsAre("A.Tick", "B.Tick", "B.Process"));

    // A is not the current module any more, so B carries on undisturbed and A just drops out of
    // the ticks.
    a->set_enabled(false);
    EXPECT_THAT(Frame(eventSystem), ElementsAre("B.Tick", "B.Process")) << "the disabled module left the list";
    // Leaving the list does not unbind the module; it keeps its reference to the event system.
    EXPECT_EQ(a->get_eventSystem(), eventSystem);
}

TEST_F(EventSystemTest, ThePointerIsOverAnObjectOnlyAsTheModuleInChargeSeesIt)
{
    GameObject* host = NewHost("Events");
    auto* eventSystem = host->AddComponent<EventSystem>();
    EXPECT_FALSE(eventSystem->IsPointerOverObject()) << "no module";
    RecordingModule* module = AddModule(host, 'A', true, true);
    // The overload without an argument asks about pointer -1, so this value makes the module say
    // yes to it. The answer stays false until an Update has made the module current.
    module->m_PointerOver = -1;
    EXPECT_FALSE(eventSystem->IsPointerOverObject()) << "not in charge yet";
    Frame(eventSystem);
    EXPECT_TRUE(eventSystem->IsPointerOverObject()) << "the left mouse button's pointer";
    EXPECT_FALSE(eventSystem->IsPointerOverObject(3));
    module->m_PointerOver = 3;
    EXPECT_TRUE(eventSystem->IsPointerOverObject(3));
}

TEST_F(EventSystemTest, SettingsHaveTheirDefaultsAndTheLastSelectionIsNoLongerKept)
{
    GameObject* host = NewHost("Events");
    auto* eventSystem = host->AddComponent<EventSystem>();
    EXPECT_TRUE(eventSystem->get_navigationEventsEnabled());
    EXPECT_EQ(eventSystem->get_dragThresholdPixels(), 5);
    EXPECT_EQ(eventSystem->get_firstSelectedObject(), nullptr);
    GameObject* button = NewHost("Button");
    // Storing the first selection selects nothing; the two properties are independent here.
    eventSystem->set_firstSelectedObject(button);
    EXPECT_EQ(eventSystem->get_firstSelectedObject(), button);
    EXPECT_EQ(eventSystem->get_selectedObject(), nullptr) << "first selected is applied by a module, not here";

    eventSystem->SetSelectedObject(button);
    EXPECT_EQ(eventSystem->get_selectedObject(), button);
    EXPECT_EQ(eventSystem->get_lastSelectedGameObject(), nullptr);
    System::ObsoleteAttribute* obsolete = ObsoleteMarkOf(corvane::ClassOf<EventSystem>(), "get_lastSelectedGameObject");
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(obsolete->get_Message()->ToUtf8(), "lastSelectedGameObject is no longer supported");

    const std::string text = eventSystem->ToString()->ToUtf8();
    EXPECT_NE(text.find("Button"), std::string::npos) << text;
    // No module was added to this host; the text then names the selected object and contains three
    // line breaks in a row.
    EXPECT_NE(text.find("\n\n\n"), std::string::npos) << text;
}

// One hit row of the ordering table.
struct HitRow
{
    // Position in the test's raycasters array. Camera depth and priorities come from that
    // raycaster; the other members are the hit's own values, so depth here is not the camera's
    // depth.
    int raycaster;
    int32_t depth, sortingOrder;
    float distance, index;
};

TEST_F(EventSystemTest, HitsAreOrderedByCameraDepthThenPriorityThenOrderThenDistanceThenIndex)
{
    // Raycasters 0 and 1 see through cameras of depth 0 and 1; 2 and 3 have no camera and sort
    // priorities 5 and 2.
    ScriptedRaycaster* raycasters[] = {
        NewRaycaster("Depth0", CameraAtDepth("Camera0", 0.0f), 9),
        NewRaycaster("Depth1", CameraAtDepth("Camera1", 1.0f), 0),
        NewRaycaster("Priority5", nullptr, 5),
        NewRaycaster("Priority2", nullptr, 2),
    };
    struct Case
    {
        const char* name;
        HitRow first, second;
    };
    // In the first four cases the expected winner has distance 9 and index 1 against 1 and 0, so
    // it would lose if its deciding rule were skipped. The first case also sets camera depth 1
    // with priority 0 against depth 0 with priority 9. In the fifth the nearer hit has the larger
    // index, and in the last just the index differs.
    const Case cases[] = {
        {"the depth-1 camera first, before priorities", {1, 0, 0, 9, 1}, {0, 0, 0, 1, 0}},
        {"sort priority 5 before 2", {2, 0, 0, 9, 1}, {3, 0, 0, 1, 0}},
        {"one raycaster: greater sorting order first", {0, 0, 2, 9, 1}, {0, 0, 1, 1, 0}},
        {"greater graphic depth first", {0, 3, 0, 9, 1}, {0, 2, 0, 1, 0}},
        {"the nearer first", {0, 0, 0, 1, 1}, {0, 0, 0, 2, 0}},
        {"then the earlier appended", {0, 0, 0, 1, 0}, {0, 0, 0, 1, 1}},
    };
    auto hitOf = [&](const HitRow& row) {
        RaycastResult hit;
        hit.Clear();
        hit.module = raycasters[row.raycaster];
        hit.depth = row.depth;
        hit.sortingOrder = row.sortingOrder;
        hit.distance = row.distance;
        hit.index = row.index;
        return hit;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // -1 places the first argument ahead. Both directions are checked because a sort needs the
        // comparison to change sign when its arguments are swapped.
        EXPECT_EQ(EventSystem::CompareRaycastHits(hitOf(c.first), hitOf(c.second)), -1);
        EXPECT_EQ(EventSystem::CompareRaycastHits(hitOf(c.second), hitOf(c.first)), 1);
    }
    EXPECT_EQ(EventSystem::CompareRaycastHits(hitOf({0, 0, 0, 1, 0}), hitOf({0, 0, 0, 1, 0})), 0);
}

TEST_F(EventSystemTest, CollectingHitsAsksEveryActiveRaycasterAndSortsTheirHits)
{
    GameObject* host = NewHost("Events");
    auto* eventSystem = host->AddComponent<EventSystem>();
    ScriptedRaycaster* low = NewRaycaster("Low", nullptr, 2);
    ScriptedRaycaster* high = NewRaycaster("High", nullptr, 5);
    // With priority 9 its hit would come first if the raycaster were asked, so leaving it out
    // cannot go unnoticed.
    ScriptedRaycaster* off = NewRaycaster("Off", nullptr, 9);
    low->m_Target = NewHost("LowTarget");
    high->m_Target = NewHost("HighTarget");
    off->m_Target = NewHost("OffTarget");
    off->get_gameObject()->SetActive(false);

    // Starts with one entry on purpose: without the clearing, the count would be 1 + 2 = 3.
    RaycastResultList* results = ListWithOneEarlierResult();
    eventSystem->CollectRaycastHits(PointerAt(10.0f, 10.0f), results);
    ASSERT_EQ(results->get_Count(), 2) << "the list is cleared first and the inactive raycaster is skipped";
    EXPECT_EQ(results->get_Item(0).get_gameObject(), high->m_Target);
    EXPECT_EQ(results->get_Item(1).get_gameObject(), low->m_Target);
    // Index 0 on the second place shows that Low was asked first, on an already emptied list, and
    // that sorting by priority 5 before 2 then moved its hit behind High's.
    EXPECT_EQ(results->get_Item(1).index, 0.0f) << "appended first";
}
}
}
