/*
 * Checks the event dispatcher's static functions and the event records without building a live
 * object hierarchy. Null and a stand-alone twin serve as roots that are gone, and the dispatcher
 * must answer both without running a handler. A table then ties the receiver interfaces to the
 * operation and the record type they use, and the remaining tests cover the type check on records
 * and the state a new record starts in. Calls that must raise go through helpers that return the
 * exception's name or text for comparison.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gmock/gmock.h>

#include <iterator>

// The dispatcher's answers for objects that are gone. Chains over live hierarchies are tested
// with the engine's objects, beside the script runtime bridge's tests.

namespace
{
using kestrum::test::RaisedExceptionName;
using KestrumEngine::GameObject;

class EventHandlerDispatchTest : public kestrum::test::ScriptMathTest
{
protected:
    // The twin of a game object the engine has destroyed.
    static GameObject* DestroyedGameObject()
    {
        // The pointer is not null and the twin has an instance ID, so the dispatcher needs more
        // than a null check to notice that the object is gone.
        auto* twin = static_cast<GameObject*>(corvane::NewObject(corvane::ClassOf<GameObject>()));
        twin->m_InstanceID = 31;
        return twin;
    }
    // Has the signature ExecuteUpHierarchy takes for its handler call, and fails the test if it is
    // run.
    static void NeverCalled(corvane::Object*, corvane::Object*) { ADD_FAILURE() << "no handler runs"; }
};

TEST_F(EventHandlerDispatchTest, NullOrDestroyedRootsHaveNoChainAndNoHandler)
{
    TransformList* chain = EventHandlerDispatch::AncestorChain();
    // The cast gives both entries the same type, without which the braced list could not be
    // deduced.
    for (GameObject* root : {static_cast<GameObject*>(nullptr), DestroyedGameObject()})
    {
        SCOPED_TRACE(root == nullptr ? "null root" : "destroyed root");
        chain->Add(nullptr); // left from an earlier dispatch
        EventHandlerDispatch::CollectAncestorChain(root, chain);
        // The stale entry must go even though the root yields no ancestors. If it stayed, a caller
        // walking the chain would send the event to objects of an earlier dispatch.
        EXPECT_EQ(chain->get_Count(), 0);
        EXPECT_EQ(EventHandlerDispatch::FindReceiverUpHierarchy<IEventReceiver>(root), nullptr);
        EXPECT_EQ(EventHandlerDispatch::ExecuteUpHierarchy<IEventReceiver>(root, nullptr, &NeverCalled), nullptr);
    }
}

TEST_F(EventHandlerDispatchTest, CollectingHandlersNeedsAListAndLeavesItUntouchedForAGoneObject)
{
    // The object is a destroyed one here too, and with a proper list that case returns quietly
    // below. The exception therefore shows that the list is checked before the object.
    EXPECT_EQ(RaisedExceptionName(
                  [] { EventHandlerDispatch::CollectReceivers<IEventReceiver>(DestroyedGameObject(), nullptr); }),
              "ArgumentNullException");
    // The list takes plain objects, so a string can serve as the marker for an entry collected
    // earlier.
    ReceiverList* handlers = ReceiverList::New();
    corvane::Object* earlier = corvane::String::New("earlier");
    handlers->Add(earlier);
    EventHandlerDispatch::CollectReceivers<IEventReceiver>(DestroyedGameObject(), handlers);
    // Collecting does not clear the list, unlike collecting the ancestor chain. The assertion
    // stops the test here because the next line reads entry 0.
    ASSERT_EQ(handlers->get_Count(), 1);
    EXPECT_EQ(handlers->get_Item(0), earlier);
    EXPECT_FALSE(EventHandlerDispatch::HasReceiver<IEventReceiver>(DestroyedGameObject()));
}
}

namespace
{
// The names of one receiver interface, its operation and its record type. The pointers are
// borrowed from class data and constants, and the row frees nothing.
struct KindRow
{
    const char* receiver;
    const char* operation;
    const char* record;
};

// Builds the row from the interface's own declarations and checks on the way that the operation
// exists with one parameter and that the interface derives from IEventReceiver. A failed check is
// noted but the row is still returned, so the table comparison goes on.
template<class T>
KindRow RowOf()
{
    const corvane::Class& receiver = corvane::ClassOf<T>();
    EXPECT_NE(receiver.FindMethod(T::kOperation, 1), nullptr) << receiver.GetName();
    EXPECT_TRUE(receiver.IsSubclassOf(corvane::ClassOf<IEventReceiver>(), true)) << receiver.GetName();
    return {receiver.GetName(), T::kOperation, corvane::ClassOf<typename T::Record>().GetName()};
}

TEST_F(EventHandlerDispatchTest, TheSeventeenKindsNameTheirOperationAndRecordInTableOrder)
{
    // Compared with the expected rows index by index, so a new kind needs a row at the same place
    // in both tables.
    const KindRow kinds[] = {
        RowOf<IPointerEnterReceiver>(), RowOf<IPointerExitReceiver>(),  RowOf<IPointerDownReceiver>(),
        RowOf<IPointerUpReceiver>(),    RowOf<IPointerClickReceiver>(), RowOf<IPotentialDragReceiver>(),
        RowOf<IDragBeginReceiver>(),    RowOf<IDragReceiver>(),         RowOf<IDragEndReceiver>(),
        RowOf<IDropReceiver>(),         RowOf<IScrollReceiver>(),       RowOf<ISelectedUpdateReceiver>(),
        RowOf<ISelectReceiver>(),       RowOf<IDeselectReceiver>(),     RowOf<IMoveReceiver>(),
        RowOf<ISubmitReceiver>(),       RowOf<ICancelReceiver>(),
    };
    // The eleven pointer kinds take a PointerEventRecord, the move takes an AxisEventRecord, and
    // the other five get by with the BaseEventRecord.
    const KindRow expected[] = {
        {"IPointerEnterReceiver", "ReceivePointerEnter", "PointerEventRecord"},
        {"IPointerExitReceiver", "ReceivePointerExit", "PointerEventRecord"},
        {"IPointerDownReceiver", "ReceivePointerDown", "PointerEventRecord"},
        {"IPointerUpReceiver", "ReceivePointerUp", "PointerEventRecord"},
        {"IPointerClickReceiver", "ReceivePointerClick", "PointerEventRecord"},
        {"IPotentialDragReceiver", "ReceivePotentialDrag", "PointerEventRecord"},
        {"IDragBeginReceiver", "ReceiveDragBegin", "PointerEventRecord"},
        {"IDragReceiver", "ReceiveDrag", "PointerEventRecord"},
        {"IDragEndReceiver", "ReceiveDragEnd", "PointerEventRecord"},
        {"IDropReceiver", "ReceiveDrop", "PointerEventRecord"},
        {"IScrollReceiver", "ReceiveScroll", "PointerEventRecord"},
        {"ISelectedUpdateReceiver", "ReceiveSelectedUpdate", "BaseEventRecord"},
        {"ISelectReceiver", "ReceiveSelect", "BaseEventRecord"},
        {"IDeselectReceiver", "ReceiveDeselect", "BaseEventRecord"},
        {"IMoveReceiver", "ReceiveMove", "AxisEventRecord"},
        {"ISubmitReceiver", "ReceiveSubmit", "BaseEventRecord"},
        {"ICancelReceiver", "ReceiveCancel", "BaseEventRecord"},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        // Compares the characters; comparing the pointers would fail for equal names stored in
        // different places.
        EXPECT_STREQ(kinds[i].receiver, expected[i].receiver);
        EXPECT_STREQ(kinds[i].operation, expected[i].operation);
        EXPECT_STREQ(kinds[i].record, expected[i].record);
    }
}

TEST_F(EventHandlerDispatchTest, ARecordIsCheckedAgainstTheTypeItsKindNeeds)
{
    auto* pointer = PointerEventRecord::New(nullptr);
    // A derived record passes where the base type is asked for, and the same object comes back.
    EXPECT_EQ(EventHandlerDispatch::ValidateRecord(pointer, corvane::ClassOf<BaseEventRecord>()), pointer);
    // Axis and pointer records both fit a base record but not each other. The text names the type
    // passed first and the expected one second, each with its namespace.
    EXPECT_EQ(kestrum::test::RaisedExceptionText([] {
                  EventHandlerDispatch::ValidateRecord(AxisEventRecord::New(nullptr),
                                                       corvane::ClassOf<PointerEventRecord>());
              }),
              "ArgumentException: Invalid type: KestrumEngine.EventSystems.AxisEventRecord passed to event expecting "
              "KestrumEngine.EventSystems.PointerEventRecord");
    // Null has no type to match and is refused as well, with the plain ArgumentException and not
    // the ArgumentNullException that a missing list raises.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { EventHandlerDispatch::ValidateRecord(nullptr, corvane::ClassOf<AxisEventRecord>()); }),
              "ArgumentException");
}

TEST_F(EventHandlerDispatchTest, FreshRecordsStartUnusedAndStill)
{
    auto* pointer = PointerEventRecord::New(nullptr);
    EXPECT_FALSE(pointer->get_used());
    // Use marks the record and Reset takes the mark back, so one record can serve several events.
    pointer->Use();
    EXPECT_TRUE(pointer->get_used());
    pointer->Reset();
    EXPECT_FALSE(pointer->get_used());
    EXPECT_EQ(pointer->get_pointerId(), -1);
    EXPECT_TRUE(pointer->get_dragThresholdEnabled());
    EXPECT_EQ(pointer->get_button(), PointerButton::Left);
    EXPECT_EQ(pointer->hoveredObjects->get_Count(), 0);
    EXPECT_FALSE(pointer->get_pointerCurrentRaycast().get_isValid());
    EXPECT_EQ(pointer->get_enterCamera(), nullptr);
    EXPECT_EQ(pointer->get_pressCamera(), nullptr);
    // The second row moves along y alone and in the negative direction, so a check that looked at
    // x or at positive values would miss it.
    for (KestrumEngine::Vector2 delta : {KestrumEngine::Vector2(0, 0), KestrumEngine::Vector2(0, -0.5f)})
    {
        pointer->set_delta(delta);
        pointer->set_scrollDelta(delta);
        EXPECT_EQ(pointer->IsMoving(), delta.y != 0);
        EXPECT_EQ(pointer->HasScroll(), delta.y != 0);
    }
    // The delta printed is the one the loop's last row left behind, so changing those rows changes
    // this text. Just the beginning is compared.
    EXPECT_THAT(pointer->ToString()->ToUtf8(), ::testing::StartsWith("Position: (0.0, 0.0)\ndelta: (0.0, -0.5)"));

    // An axis record starts without a direction, so it asks for no move until one is set.
    auto* axis = AxisEventRecord::New(nullptr);
    EXPECT_EQ(axis->get_moveDirection(), NavigationDirection::None);
    EXPECT_EQ(axis->get_moveVector().x, 0.0f);
}
}
