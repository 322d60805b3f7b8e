#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/KitEventTrigger.h"
#include "WidgetKit/Input/KitForwardEvents.h"
#include "WidgetKit/Input/UICamera.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kit_event_listener_tests
{
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;

// The receiver of trigger lists: notes each call, and one entry moves the selection to another
// object, which raises select events while the list runs.
class KitTriggerProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTriggerProbe, KestrumEngine::CorvaneBehaviour)

    void Note() { calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":list"); }
    void SelectOther()
    {
        calls.push_back(get_gameObject()->get_name()->ToUtf8() + ":select-other");
        UICamera::SetSelectionTarget(other);
    }

    KestrumEngine::GameObject* other = nullptr;
    static inline std::vector<std::string> calls;
};

class KitEventListenerTest : public kit_input_tests::KitTwoTargetScene
{
protected:
    void SetUp() override
    {
        KitTwoTargetScene::SetUp();
        KitTriggerProbe::calls.clear();
        KitEventTrigger::current = nullptr;
    }
    void TearDown() override
    {
        KitEventTrigger::current = nullptr;
        KitTwoTargetScene::TearDown();
    }
    void TapA() { Run({"touch-down 1 100 240", "frame", "touch-up 1 100 240", "frame"}); }
    static void AddEntry(EventDelegate::List* list, KitTriggerProbe* probe, const char* method)
    {
        EventDelegate::Add(list, EventDelegate::New(probe, corvane::String::New(method)));
    }
};

TEST_F(KitEventListenerTest, GetReturnsTheListenerThereOrAddsExactlyOne)
{
    auto* bare = NewHost("Bare");
    KitEventListener* added = KitEventListener::Get(bare);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(KitEventListener::Get(bare), added) << "the second call finds the first listener";
    EXPECT_EQ(bare->GetComponents(KestrumEngine::TypeOf<KitEventListener>())->get_Length(), 1);
}

TEST_F(KitEventListenerTest, ATapReachesTheCallbacksWithTheObjectAndEmptyOnesAreSkipped)
{
    KitEventListener* listener = KitEventListener::Get(m_A);
    KitEventListener::AddTo(listener->whenClicked, Listener<ObjectCallback>("OnClickListener", 1));
    KitEventListener::AddTo(listener->whenPressed, Listener<ObjectFlagCallback>("OnSelectionListener", 2));
    TapA();
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "listener:select(A,true)", "A:select(true)", "A:press(false)",
                                  "listener:select(A,false)", "A:click()", "listener:click(A)"}))
        << "the press callback hears both edges; select, hover and the rest have no callback and stay quiet";
}

TEST_F(KitEventListenerTest, ASubmitMessageReachesItsCallback)
{
    KitEventListener* listener = KitEventListener::Get(m_A);
    KitEventListener::AddTo(listener->whenSubmitted, Listener<ObjectCallback>("OnClickListener", 1));
    UICamera::Notify(m_A, KitEventListener::kSubmitEvent, nullptr);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"listener:click(A)"}));
}

TEST_F(KitEventListenerTest, TriggerListsRunPerPhase)
{
    auto* probe = m_A->AddComponent<KitTriggerProbe>();
    auto* trigger = m_A->AddComponent<KitEventTrigger>();
    AddEntry(trigger->pressList, probe, "Note");
    AddEntry(trigger->releaseList, probe, "Note");
    AddEntry(trigger->clickList, probe, "Note");
    TapA();
    EXPECT_EQ(KitTriggerProbe::calls.size(), 3u) << "press, release and click; the select list is empty";
    EXPECT_EQ(KitEventTrigger::current, nullptr);
}

TEST_F(KitEventListenerTest, SelectEventsRaisedWhileATriggerRunsAreDropped)
{
    auto* probeA = m_A->AddComponent<KitTriggerProbe>();
    probeA->other = m_B;
    auto* triggerA = m_A->AddComponent<KitEventTrigger>();
    AddEntry(triggerA->clickList, probeA, "SelectOther");
    AddEntry(triggerA->deselectList, probeA, "Note");
    auto* probeB = m_B->AddComponent<KitTriggerProbe>();
    auto* triggerB = m_B->AddComponent<KitEventTrigger>();
    AddEntry(triggerB->selectList, probeB, "Note");

    TapA();
    EXPECT_THAT(KitTriggerProbe::calls, ElementsAreArray({"A:select-other"}))
        << "A's deselect and B's select are raised inside A's click list and dropped";
    EXPECT_EQ(UICamera::get_selectionTarget(), m_B) << "the selection itself moved";

    KitTriggerProbe::calls.clear();
    UICamera::SetSelectionTarget(nullptr);
    UICamera::SetSelectionTarget(m_B);
    EXPECT_THAT(KitTriggerProbe::calls, ElementsAreArray({"B:list"})) << "outside a list, triggers run again";
}

TEST_F(KitEventListenerTest, TheForwarderResendsOnlyTheChosenEventsToItsTarget)
{
    auto* forward = m_A->AddComponent<KitForwardEvents>();
    forward->forwardClick = true;
    forward->forwardPress = true;
    TapA();
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "A:select(true)", "A:press(false)", "A:click()"}))
        << "no target: nothing is sent";

    KitEventRecorder::events.clear();
    UICamera::SetSelectionTarget(nullptr);
    KitEventRecorder::events.clear();
    forward->forwardTarget = m_B;
    TapA();
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "B:press(true)", "A:select(true)", "A:press(false)",
                                  "B:press(false)", "A:click()", "B:click()"}))
        << "select is not forwarded while its flag is off";
}
}

CORVANE_DEFINE_CLASS(kit_event_listener_tests::KitTriggerProbe, GameAssembly, "Tests.Kit", "KitTriggerProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Note), CORVANE_METHOD(SelectOther),
                     CORVANE_FIELD(other, corvane::kFieldPublic))
