/*
 * Checks the shared operations of InputModuleBase and PointerModuleBase by calling them directly,
 * in place of a module's own frame work. PointerReceiver scripts on the target objects note each
 * event in the static Received() log, and TakeReceived hands over what has arrived since the last
 * look. A pointer record carries state from call to call, such as the entered object, the hovered
 * list and the press and drag, so the steps within a test build on each other. Records are found
 * by pointer id: the finger id for touches, and -1, -2 and -3 for the left, right and middle mouse
 * buttons.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/PointerModuleBase.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// The input module base's records, move classification and hover walk, and the pointer module's
// records, touch preparation and drag handling, over engine objects with receiver scripts.

namespace pointer_module_tests
{
// Shared by the receivers of all objects, so the order of events across objects can be compared.
// It lasts for the whole process and is cleared in SetUp.
std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

// Receives hover, press and drag events and notes each as "<object name>.<event>".
class PointerReceiver : public UIComponentBase
{
    CORVANE_CLASS(PointerReceiver, UIComponentBase)

    void ReceivePointerEnter(PointerEventRecord*) { Note("Enter"); }
    void ReceivePointerExit(PointerEventRecord*) { Note("Exit"); }
    void ReceivePointerUp(PointerEventRecord*) { Note("Up"); }
    void ReceiveDragBegin(PointerEventRecord*) { Note("DragBegin"); }
    void ReceiveDrag(PointerEventRecord*) { Note("Drag"); }
    void ReceiveSelect(BaseEventRecord*) { Note("Select"); }
    void ReceiveDeselect(BaseEventRecord*) { Note("Deselect"); }

    // The name is read when the event arrives, so tests tell receivers apart by the names they
    // give the objects.
    void Note(const char* event) { Received().push_back(get_gameObject()->get_name()->ToUtf8() + "." + event); }
};

// A pointer module whose frame work is left to the test, which calls the shared operations.
class DrivenPointerModule : public PointerModuleBase
{
    // With an empty Process, an Update of the event system can make this module current without
    // altering the records a test is working on.
    CORVANE_CLASS(DrivenPointerModule, PointerModuleBase)
    void Process() override {}
};
}

// The receiver interfaces are declared here and not as C++ base classes. A new kind of event needs
// its interface, its method entry and the method itself.
CORVANE_DEFINE_CLASS(pointer_module_tests::PointerReceiver, GameAssembly, "Tests", "PointerReceiver",
                     corvane::kClassPublic, corvane::Implements<IPointerEnterReceiver>(),
                     corvane::Implements<IPointerExitReceiver>(), corvane::Implements<IPointerUpReceiver>(),
                     corvane::Implements<IDragBeginReceiver>(), corvane::Implements<IDragReceiver>(),
                     corvane::Implements<ISelectReceiver>(), corvane::Implements<IDeselectReceiver>(),
                     CORVANE_METHOD(ReceivePointerEnter), CORVANE_METHOD(ReceivePointerExit),
                     CORVANE_METHOD(ReceivePointerUp), CORVANE_METHOD(ReceiveDragBegin), CORVANE_METHOD(ReceiveDrag),
                     CORVANE_METHOD(ReceiveSelect), CORVANE_METHOD(ReceiveDeselect))
CORVANE_DEFINE_CLASS(pointer_module_tests::DrivenPointerModule, GameAssembly, "Tests", "DrivenPointerModule",
                     corvane::kClassPublic, CORVANE_METHOD(Process))

namespace pointer_module_tests
{
namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts an event system and a driven module on one host. No Update runs during setup, so the module
// is not the current one until a test calls it.
class PointerModuleBaseTest : public kestrum::test::EventSystemFixture
{
protected:
    void SetUp() override
    {
        EventSystemFixture::SetUp();
        Received().clear();
        GameObject* host = NewHost("Events");
        // The module depends on an event system on its own host; one on a host without it throws
        // as soon as it prepares a record.
        m_EventSystem = host->AddComponent<EventSystem>();
        m_Module = host->AddComponent<DrivenPointerModule>();
    }

    // A receiving object under the parent (none for a root).
    static GameObject* NewReceiver(const char* name, GameObject* parent)
    {
        GameObject* made = NewHost(name);
        made->AddComponent<PointerReceiver>();
        if (parent != nullptr)
            made->get_transform()->SetParent(parent->get_transform(), false);
        return made;
    }
    // Lists names in list order, because the order of the hovered objects is part of what is
    // checked. The listed objects must still be alive.
    static std::vector<std::string> Names(PointerEventRecord::GameObjectList* objects)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < objects->get_Count(); ++i)
            names.push_back(objects->get_Item(i)->get_name()->ToUtf8());
        return names;
    }
    // Copies and then empties the log, so each check sees just the events since the previous one.
    // Tests also call it without using the result, to drop events from their setup.
    std::vector<std::string> TakeReceived()
    {
        std::vector<std::string> taken = Received();
        Received().clear();
        return taken;
    }
    static KestrumEngine::Touch TouchAt(int32_t fingerId, float x, float y, int32_t phase)
    {
        // Members not set below start at zero.
        KestrumEngine::Touch touch{};
        touch.touchId = fingerId;
        touch.position = Vector2{x, y};
        touch.phase = phase;
        return touch;
    }

    EventSystem* m_EventSystem = nullptr;
    DrivenPointerModule* m_Module = nullptr;
};

TEST_F(PointerModuleBaseTest, MovesInsideTheDeadZoneHaveNoDirectionAndTiesGoToTheVerticalAxis)
{
    struct Row
    {
        float x, y, deadZone;
        NavigationDirection expected;
    };
    // The dead zone is measured on the vector's length, not on each axis: (0.5, -0.5) is about
    // 0.71 long and passes 0.6 although neither part does, while (0.3, 0.3) is about 0.42 long and
    // does not. With equal parts the vertical axis wins, hence Down. A length of exactly 0.6
    // already counts as a move.
    const Row rows[] = {
        {0.3f, 0.3f, 0.6f, NavigationDirection::None},  {0.5f, -0.5f, 0.6f, NavigationDirection::Down},
        {-0.7f, 0.2f, 0.6f, NavigationDirection::Left}, {0.7f, -0.2f, 0.6f, NavigationDirection::Right},
        {0.5f, 0.5f, 0.6f, NavigationDirection::Up},    {0.3f, 0.3f, 0.1f, NavigationDirection::Up},
        {0.6f, 0.0f, 0.6f, NavigationDirection::Right},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "(" << row.x << ", " << row.y << ") dead zone " << row.deadZone);
        EXPECT_EQ(InputModuleBase::ClassifyMove(row.x, row.y, row.deadZone), row.expected);
    }
    EXPECT_EQ(InputModuleBase::ClassifyMove(0.3f, 0.3f), NavigationDirection::None) << "default dead zone 0.6";
    EXPECT_EQ(InputModuleBase::ClassifyMove(0.5f, -0.5f), NavigationDirection::Down);
}

TEST_F(PointerModuleBaseTest, TheCachedRecordsAreReusedResetAndBoundToTheEventSystem)
{
    AxisEventRecord* axis = m_Module->PrepareAxisRecord(-0.7f, 0.2f, 0.6f);
    axis->Use();
    // The second call rewrites the very object returned by the first, including its used flag.
    // Whoever keeps an axis record across calls sees it change.
    AxisEventRecord* again = m_Module->PrepareAxisRecord(0.1f, 0.1f, 0.6f);
    EXPECT_EQ(again, axis);
    EXPECT_FALSE(again->get_used());
    EXPECT_EQ(again->get_moveVector(), (Vector2{0.1f, 0.1f}));
    // The vector (0.1, 0.1) is about 0.14 long, inside the dead zone of 0.6, so the earlier
    // direction is replaced by none.
    EXPECT_EQ(again->get_moveDirection(), NavigationDirection::None);

    BaseEventRecord* base = m_Module->PrepareBaseRecord();
    base->Use();
    EXPECT_EQ(m_Module->PrepareBaseRecord(), base);
    EXPECT_FALSE(base->get_used());

    // The record was prepared before any module was current, yet it names the module afterwards:
    // it asks the event system when read.
    m_EventSystem->Update();
    EXPECT_EQ(base->get_currentModule(), m_Module) << "the record answers with the event system's module";
}

TEST_F(PointerModuleBaseTest, TheFirstHitOnALiveObjectIsTakenAndNoneGivesAnAllZeroResult)
{
    GameObject* gone = NewHost("Gone");
    GameObject* live = NewHost("Live");
    RaycastResultList* hits = RaycastResultList::New();
    // An empty list is a valid input and gives a zeroed result.
    EXPECT_EQ(InputModuleBase::FirstValidHit(hits).worldNormal, (KestrumEngine::Vector3{0.0f, 0.0f, 0.0f}));
    RaycastResult hit{};
    // This hit names no object, and the next one names an object that is destroyed before the
    // search. Both are passed over, and the third is returned with its own distance.
    hits->Add(hit);
    hit.set_gameObject(gone);
    hits->Add(hit);
    hit.set_gameObject(live);
    hit.distance = 3.0f;
    hits->Add(hit);
    // Destroyed after the hits were added, so the list still refers to it and the search itself
    // has to notice that the object is gone.
    KestrumEngine::Object::DestroyImmediate(gone);
    RaycastResult first = InputModuleBase::FirstValidHit(hits);
    EXPECT_EQ(first.get_gameObject(), live);
    EXPECT_EQ(first.distance, 3.0f);
}

TEST_F(PointerModuleBaseTest, TheCommonRootIsTheNearestSharedAncestor)
{
    GameObject* root = NewHost("Root");
    GameObject* parent = NewReceiver("Parent", root);
    GameObject* a = NewReceiver("A", parent);
    GameObject* b = NewReceiver("B", parent);
    GameObject* elsewhere = NewHost("Elsewhere");
    EXPECT_EQ(InputModuleBase::FindCommonRoot(a, b), parent);
    // An object counts among its own ancestors, so the answer can be one of the two arguments.
    EXPECT_EQ(InputModuleBase::FindCommonRoot(a, root), root);
    EXPECT_EQ(InputModuleBase::FindCommonRoot(a, a), a);
    // Separate hierarchies, or a null on either side, have no common root and give null.
    EXPECT_EQ(InputModuleBase::FindCommonRoot(a, elsewhere), nullptr);
    EXPECT_EQ(InputModuleBase::FindCommonRoot(nullptr, b), nullptr);
}

TEST_F(PointerModuleBaseTest, MovingBetweenSiblingsExitsAndEntersOnlyBelowTheirCommonParent)
{
    GameObject* root = NewReceiver("Root", nullptr);
    GameObject* parent = NewReceiver("Parent", root);
    GameObject* a = NewReceiver("A", parent);
    GameObject* b = NewReceiver("B", parent);
    PointerEventRecord* record = PointerEventRecord::New(m_EventSystem);

    // The record has no entered object yet, so nothing limits the walk: it enters A and then each
    // parent up to the root.
    InputModuleBase::HandlePointerExitAndEnter(record, a);
    EXPECT_THAT(TakeReceived(), ElementsAre("A.Enter", "Parent.Enter", "Root.Enter"));
    InputModuleBase::HandlePointerExitAndEnter(record, a);
    EXPECT_THAT(TakeReceived(), IsEmpty()) << "staying on the same object";

    // Parent is the nearest common ancestor, so it and Root stay hovered and get no event. A
    // leaves the list and B is appended behind the two that stayed, which gives Parent, Root, B.
    InputModuleBase::HandlePointerExitAndEnter(record, b);
    EXPECT_THAT(TakeReceived(), ElementsAre("A.Exit", "B.Enter"));
    EXPECT_THAT(Names(record->hoveredObjects), ElementsAre("Parent", "Root", "B"));
    EXPECT_EQ(record->get_enteredObject(), b);

    // A null target means the pointer is over nothing: the whole hovered list is exited and
    // emptied. B comes last because of its place in the list, not its depth.
    InputModuleBase::HandlePointerExitAndEnter(record, nullptr);
    EXPECT_THAT(TakeReceived(), ElementsAre("Parent.Exit", "Root.Exit", "B.Exit")) << "in list order";
    EXPECT_THAT(Names(record->hoveredObjects), IsEmpty());
    EXPECT_EQ(record->get_enteredObject(), nullptr);
}

TEST_F(PointerModuleBaseTest, AHoveredObjectDestroyedMeanwhileGetsNothingAndTheWalkGoesOn)
{
    GameObject* root = NewReceiver("Root", nullptr);
    GameObject* a = NewReceiver("A", root);
    GameObject* other = NewReceiver("Other", nullptr);
    PointerEventRecord* record = PointerEventRecord::New(m_EventSystem);
    InputModuleBase::HandlePointerExitAndEnter(record, a);
    TakeReceived();

    // A is at this point both the record's entered object and the first in its hovered list. The
    // next move must cope with both references to a destroyed object and still send Root its exit.
    KestrumEngine::Object::DestroyImmediate(a);
    InputModuleBase::HandlePointerExitAndEnter(record, other);
    EXPECT_THAT(TakeReceived(), ElementsAre("Root.Exit", "Other.Enter"));
    EXPECT_THAT(Names(record->hoveredObjects), ElementsAre("Other"));
}

TEST_F(PointerModuleBaseTest, TheDragThresholdIsPassedAtItsLengthExactly)
{
    struct Row
    {
        Vector2 position;
        bool enabled, passed;
    };
    // With a threshold of 5, the offset (3, 4) is exactly 5 long and passes, while (3, 3.9) is
    // about 4.92 and does not. The sign of the offset makes no difference. With the threshold
    // disabled, even no movement at all passes.
    const Row rows[] = {
        {{3.0f, 4.0f}, true, true},
        {{3.0f, 3.9f}, true, false},
        {{-3.0f, -4.0f}, true, true},
        {{0.0f, 0.0f}, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "(" << row.position.x << ", " << row.position.y << ")");
        EXPECT_EQ(PointerModuleBase::DragThresholdPassed(Vector2{0.0f, 0.0f}, row.position, 5.0f, row.enabled),
                  row.passed);
    }
}

TEST_F(PointerModuleBaseTest, ADragTakenByAnotherObjectSendsPointerUpToThePressedOneFirstAndEndsTheClick)
{
    GameObject* pressed = NewReceiver("Pressed", nullptr);
    GameObject* dragger = NewReceiver("Dragger", nullptr);
    PointerEventRecord* record = PointerEventRecord::New(m_EventSystem);
    // The pressed object and the dragged one differ, which is the condition for the pointer up
    // that cancels the press.
    record->set_pressedObject(pressed);
    record->set_rawPressedObject(pressed);
    record->set_draggedObject(dragger);
    record->set_clickEligible(true);
    record->set_pressPosition(Vector2{10.0f, 10.0f});

    record->set_position(Vector2{13.0f, 13.9f});
    record->set_delta(Vector2{3.0f, 3.9f});
    m_Module->ProcessPointerDrag(record);
    EXPECT_THAT(TakeReceived(), IsEmpty()) << "still short of the threshold of 5";
    EXPECT_FALSE(record->get_dragging());

    // The distance counts from the press position: (13, 14) minus (10, 10) is (3, 4), length 5.
    // The delta of this step is a mere 0.1 and just has to be non-zero.
    record->set_position(Vector2{13.0f, 14.0f});
    record->set_delta(Vector2{0.0f, 0.1f});
    m_Module->ProcessPointerDrag(record);
    // One call does it all: the drag begins, the pressed object is released because another one
    // has taken over, and the first drag event follows.
    EXPECT_THAT(TakeReceived(), ElementsAre("Dragger.DragBegin", "Pressed.Up", "Dragger.Drag"));
    EXPECT_TRUE(record->get_dragging());
    EXPECT_FALSE(record->get_clickEligible());
    EXPECT_EQ(record->get_pressedObject(), nullptr);
    EXPECT_EQ(record->get_rawPressedObject(), nullptr);
    // Clearing the pressed object moves it to the last pressed one, so it can still be found after
    // the press has ended.
    EXPECT_EQ(record->get_lastPressedObject(), pressed);

    // The drag is already under way and no object is pressed any more, so neither the begin nor
    // the up is repeated.
    m_Module->ProcessPointerDrag(record);
    EXPECT_THAT(TakeReceived(), ElementsAre("Dragger.Drag")) << "moving on drags without a second up";
    record->set_delta(Vector2{0.0f, 0.0f});
    m_Module->ProcessPointerDrag(record);
    EXPECT_THAT(TakeReceived(), IsEmpty()) << "a pointer that does not move does not drag";
}

TEST_F(PointerModuleBaseTest, ATouchGetsItsRecordOnFirstSightWithNoDeltaAndIsPressedAndReleasedByPhase)
{
    bool pressed = false;
    bool released = false;
    // Phase 1 alone does not mean a press, as the second call below shows; here the press is
    // reported because the finger has no record yet.
    PointerEventRecord* record = m_Module->PrepareTouchPointer(TouchAt(7, 10.0f, 20.0f, 1), &pressed, &released);
    EXPECT_EQ(record->get_pointerId(), 7);
    EXPECT_TRUE(pressed) << "first sight counts as a press";
    EXPECT_FALSE(released);
    EXPECT_EQ(record->get_delta(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(record->get_position(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(record->get_pointerCurrentRaycast().get_gameObject(), nullptr) << "no raycaster, no hit";

    record->Use();
    EXPECT_EQ(m_Module->PrepareTouchPointer(TouchAt(7, 13.0f, 24.0f, 1), &pressed, &released), record);
    EXPECT_FALSE(record->get_used());
    EXPECT_FALSE(pressed);
    // The delta is the new position minus the one stored by the previous call: (13, 24) - (10, 20)
    // = (3, 4).
    EXPECT_EQ(record->get_delta(), (Vector2{3.0f, 4.0f}));

    // Either of these phases is reported as a release. The record survives it and stays known
    // until ForgetPointer removes it.
    const int32_t releasingPhases[] = {3, 4};
    for (int32_t phase : releasingPhases)
    {
        m_Module->PrepareTouchPointer(TouchAt(7, 13.0f, 24.0f, phase), &pressed, &released);
        EXPECT_TRUE(released) << "phase " << phase;
    }
    m_Module->PrepareTouchPointer(TouchAt(7, 13.0f, 24.0f, 0), &pressed, &released);
    EXPECT_TRUE(pressed) << "phase 0 begins a press on a known finger";
    EXPECT_EQ(record->get_delta(), (Vector2{0.0f, 0.0f}));

    EXPECT_EQ(m_Module->LastPointerRecord(7), record);
    m_Module->ForgetPointer(record);
    EXPECT_EQ(m_Module->LastPointerRecord(7), nullptr);
}

TEST_F(PointerModuleBaseTest, ThePointerIsOverAnObjectWhileItsRecordHasAnEnteredObject)
{
    GameObject* target = NewReceiver("Target", nullptr);
    EXPECT_FALSE(m_Module->IsPointerOverObject(2)) << "no record";
    PointerEventRecord* record = nullptr;
    // The return value says whether a record was made by this call, not whether one was found.
    EXPECT_TRUE(m_Module->LookUpPointer(2, &record, true));
    PointerEventRecord* found = nullptr;
    EXPECT_FALSE(m_Module->LookUpPointer(2, &found, true)) << "known ids are not made again";
    EXPECT_EQ(found, record);
    // Without permission to create, an unknown id sets the output to null, overwriting the record
    // that found held before.
    EXPECT_FALSE(m_Module->LookUpPointer(3, &found, false));
    EXPECT_EQ(found, nullptr);

    // A record alone is not enough: no object has been entered through it yet.
    EXPECT_FALSE(m_Module->IsPointerOverObject(2));
    record->set_pointerCurrentRaycast(RaycastResult{});
    RaycastResult hit{};
    hit.set_gameObject(target);
    record->set_pointerCurrentRaycast(hit);
    // The move takes its target from the record's current raycast and runs the hover walk, which
    // sets the entered object that the next check depends on.
    m_Module->ProcessPointerMove(record);
    EXPECT_THAT(TakeReceived(), ElementsAre("Target.Enter"));
    EXPECT_TRUE(m_Module->IsPointerOverObject(2));
}

TEST_F(PointerModuleBaseTest, ClearingPointersExitsEveryHoveredObjectForgetsTheRecordsAndClearsTheSelection)
{
    GameObject* first = NewReceiver("First", nullptr);
    GameObject* second = NewReceiver("Second", nullptr);
    PointerEventRecord* one = nullptr;
    PointerEventRecord* two = nullptr;
    // Two pointers, each with its own record and hovered list, so that the clearing has to go
    // through all records and not just one.
    m_Module->LookUpPointer(1, &one, true);
    m_Module->LookUpPointer(2, &two, true);
    InputModuleBase::HandlePointerExitAndEnter(one, first);
    InputModuleBase::HandlePointerExitAndEnter(two, second);
    m_EventSystem->SetSelectedObject(first);
    // Drops the enter events and whatever the selection sent, leaving the log to ClearPointers.
    TakeReceived();

    m_Module->ClearPointers();
    // The hovered objects are exited first, while their records exist; the deselect comes last.
    EXPECT_THAT(TakeReceived(), ElementsAre("First.Exit", "Second.Exit", "First.Deselect"));
    EXPECT_EQ(m_Module->LastPointerRecord(1), nullptr);
    EXPECT_EQ(m_Module->LastPointerRecord(2), nullptr);
    EXPECT_EQ(m_EventSystem->get_selectedObject(), nullptr);
}

TEST_F(PointerModuleBaseTest, PressingOnTheSelectedObjectOrAChildKeepsTheSelectionAndElsewhereClearsIt)
{
    GameObject* selectable = NewReceiver("Selectable", nullptr);
    // The child has no receiver script of its own, so a press on it keeps the selection only
    // because the search for a select receiver goes up to its parent.
    GameObject* child = NewHost("Child");
    child->get_transform()->SetParent(selectable->get_transform(), false);
    GameObject* empty = NewHost("Empty");
    m_EventSystem->SetSelectedObject(selectable);
    BaseEventRecord* record = m_Module->PrepareBaseRecord();
    TakeReceived();

    m_Module->DeselectIfPressedElsewhere(child, record);
    m_Module->DeselectIfPressedElsewhere(selectable, record);
    EXPECT_EQ(m_EventSystem->get_selectedObject(), selectable);
    // Neither this object nor a parent of it receives selection, so the press belongs to nothing
    // and the selection is cleared.
    m_Module->DeselectIfPressedElsewhere(empty, record);
    EXPECT_EQ(m_EventSystem->get_selectedObject(), nullptr);
    // A single deselect also shows that the two earlier presses sent nothing.
    EXPECT_THAT(TakeReceived(), ElementsAre("Selectable.Deselect"));
}

TEST_F(PointerModuleBaseTest, AModuleWithoutAnEventSystemRaisesTheNullReferenceErrorAndMakesNoRecord)
{
    // This host carries no event system, unlike the one from SetUp.
    auto* lone = NewHost("Lone")->AddComponent<DrivenPointerModule>();
    bool pressed = false;
    bool released = false;
    EXPECT_THROW(lone->PrepareBaseRecord(), corvane::ScriptThrow);
    EXPECT_THROW(lone->PrepareAxisRecord(1.0f, 0.0f, 0.6f), corvane::ScriptThrow);
    EXPECT_THROW(lone->PrepareTouchPointer(TouchAt(1, 0.0f, 0.0f, 0), &pressed, &released), corvane::ScriptThrow);
    // The failed preparation of touch 1 left no half-made record behind under its id.
    EXPECT_EQ(lone->LastPointerRecord(1), nullptr);
    EXPECT_THROW(lone->ClearPointers(), corvane::ScriptThrow);
}

TEST_F(PointerModuleBaseTest, MouseButtonStatesKeepOneEntryPerButtonAndReportPressesAndReleases)
{
    MouseButtonStates* states = MouseButtonStates::New();
    PointerEventRecord* record = PointerEventRecord::New(m_EventSystem);
    // The first call for a button creates its entry and later calls update it, so the count stays
    // 2 after Right is set a second time.
    states->SetEntry(PointerButton::Left, ButtonFrameState::NotChanged, record);
    states->SetEntry(PointerButton::Right, ButtonFrameState::Released, record);
    EXPECT_EQ(states->EntryFor(PointerButton::Left), states->EntryFor(PointerButton::Left));
    EXPECT_EQ(states->m_TrackedButtons->get_Count(), 2);
    EXPECT_FALSE(states->AnyPressThisFrame());
    EXPECT_TRUE(states->AnyReleaseThisFrame());
    // This state counts as a press as well as a release. Released alone gives a release but no
    // press, and NotChanged gives neither.
    states->SetEntry(PointerButton::Right, ButtonFrameState::PressedAndReleased, record);
    EXPECT_TRUE(states->AnyPressThisFrame());
    EXPECT_EQ(states->EntryFor(PointerButton::Right)->eventData->buttonData, record);
    EXPECT_EQ(states->m_TrackedButtons->get_Count(), 2);
}

TEST_F(PointerModuleBaseTest, TheMouseRecordsFollowTheMouseAndShareTheLeftButtonsStateUnderTheirOwnIds)
{
    // The mouse position and key states are read from this input manager, so it has to be in place
    // before the first preparation and stay until the end of the test.
    kestrum::test::EngineManagerScope<InputManager> input(kInputManagerSlot);
    input->mousePosition = Vector2f(5.0f, 6.0f);
    MouseButtonStates* buttons = m_Module->PrepareMouseButtons();
    PointerEventRecord* left = m_Module->LastPointerRecord(-1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->get_delta(), (Vector2{0.0f, 0.0f})) << "a new mouse record starts where the mouse is";
    EXPECT_EQ(buttons->EntryFor(PointerButton::Left)->eventData->buttonState, ButtonFrameState::NotChanged);

    // Moving from (5, 6) to (8, 10) gives the delta of (3, 4) expected below.
    input->mousePosition = Vector2f(8.0f, 10.0f);
    input->SetKeyState(static_cast<int32_t>(KestrumEngine::KeyCode::Mouse0), true);
    EXPECT_EQ(m_Module->PrepareMouseButtons(0), buttons) << "the states are reused";
    PointerEventRecord* right = m_Module->LastPointerRecord(-2);
    PointerEventRecord* middle = m_Module->LastPointerRecord(-3);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(left->get_delta(), (Vector2{3.0f, 4.0f}));
    // The mouse has one position and one movement, so the right and middle records take both from
    // the left one and differ in pointer id and button.
    EXPECT_EQ(right->get_delta(), left->get_delta());
    EXPECT_EQ(middle->get_position(), (Vector2{8.0f, 10.0f}));
    EXPECT_EQ(right->get_button(), PointerButton::Right);
    EXPECT_EQ(middle->get_button(), PointerButton::Middle);
    EXPECT_EQ(buttons->EntryFor(PointerButton::Left)->eventData->buttonState, ButtonFrameState::Pressed);
    // Just the left button's key was set, and button states are kept apart although the movement
    // is shared.
    EXPECT_EQ(buttons->EntryFor(PointerButton::Right)->eventData->buttonState, ButtonFrameState::NotChanged);
    EXPECT_EQ(buttons->EntryFor(PointerButton::Middle)->eventData->buttonData, middle);
}
}
}
