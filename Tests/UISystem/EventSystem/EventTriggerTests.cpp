/*
 * Checks which entries of an EventTrigger fire for which receiver, in what order, and what happens
 * when the list is missing or changes during a fire. Listeners are bound by name through
 * RecorderDelegate and note their calls in the static Recorders logs, where "FirstListener"
 * appears as "first", "SecondListener" as "second" and "Pruning" as "pruning". The pruning
 * listener also takes its trigger and the positions to remove from Recorders, so both must be set
 * before the fire.
 */
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "UISystem/EventSystem/EventTrigger.h"

#include <gmock/gmock.h>

namespace
{
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ui_test::RecorderDelegate;
using ui_test::Recorders;

class EventTriggerTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        Recorders::Calls().clear();
        Recorders::PrunedPositions().clear();
        // The trigger is made on its own, with no game object to carry it; the tests need nothing
        // but its entry list and receivers.
        m_Trigger = static_cast<EventTrigger*>(corvane::NewObject(corvane::ClassOf<EventTrigger>()));
        m_Record = BaseEventRecord::New(nullptr);
    }
    // The pointer is static and would otherwise go on naming this test's trigger after the test
    // has ended.
    void TearDown() override { Recorders::s_PrunedTrigger = nullptr; }

    // Goes through get_triggers, which creates the list on first use, so no setup is needed before
    // the first entry. A null listener name leaves the entry's callback without a listener.
    TriggerEntry* AddEntry(TriggerKind kind, const char* listener)
    {
        TriggerEntry* entry = TriggerEntry::New();
        entry->kind = kind;
        if (listener != nullptr)
            entry->callback->AddListener(RecorderDelegate<TriggerCallback::Callback>(listener, 1));
        m_Trigger->get_triggers()->Add(entry);
        return entry;
    }

    EventTrigger* m_Trigger = nullptr;
    BaseEventRecord* m_Record = nullptr;
};

TEST_F(EventTriggerTest, EveryEntryOfTheKindFiresInListOrderAndOthersDoNot)
{
    // Stands first in the list with a listener that notes "second", so firing it by mistake would
    // put a "second" ahead of "first".
    AddEntry(TriggerKind::PointerDown, "SecondListener");
    AddEntry(TriggerKind::PointerClick, "FirstListener");
    AddEntry(TriggerKind::PointerClick, "SecondListener");
    EXPECT_EQ(TriggerEntry::New()->kind, TriggerKind::PointerClick);

    m_Trigger->ReceivePointerClick(PointerEventRecord::New(nullptr));
    EXPECT_THAT(Recorders::Calls(), ElementsAre("first", "second"));
    Recorders::Calls().clear();
    m_Trigger->ReceiveSubmit(m_Record);
    m_Trigger->Fire(TriggerKind::Cancel, m_Record);
    EXPECT_THAT(Recorders::Calls(), IsEmpty());
}

TEST_F(EventTriggerTest, EachReceiverFiresTheEntriesOfItsOwnKindOnly)
{
    auto* pointer = PointerEventRecord::New(nullptr);
    auto* axis = AxisEventRecord::New(nullptr);
    // The order matters: the position of each receiver is the numeric value of the TriggerKind it
    // must fire, 0 for pointer enter up to 16 for cancel. The loops below compare the two numbers
    // directly.
    const std::function<void()> receivers[] = {
        [&] { m_Trigger->ReceivePointerEnter(pointer); },
        [&] { m_Trigger->ReceivePointerExit(pointer); },
        [&] { m_Trigger->ReceivePointerDown(pointer); },
        [&] { m_Trigger->ReceivePointerUp(pointer); },
        [&] { m_Trigger->ReceivePointerClick(pointer); },
        [&] { m_Trigger->ReceivePotentialDrag(pointer); },
        [&] { m_Trigger->ReceiveDragBegin(pointer); },
        [&] { m_Trigger->ReceiveDrag(pointer); },
        [&] { m_Trigger->ReceiveDragEnd(pointer); },
        [&] { m_Trigger->ReceiveDrop(pointer); },
        [&] { m_Trigger->ReceiveScroll(pointer); },
        [&] { m_Trigger->ReceiveSelectedUpdate(m_Record); },
        [&] { m_Trigger->ReceiveSelect(m_Record); },
        [&] { m_Trigger->ReceiveDeselect(m_Record); },
        [&] { m_Trigger->ReceiveMove(axis); },
        [&] { m_Trigger->ReceiveSubmit(m_Record); },
        [&] { m_Trigger->ReceiveCancel(m_Record); },
    };
    for (int32_t kind = 0; kind <= 16; ++kind)
    {
        // A fresh list leaves exactly one entry, of the kind under test, so each of the 17
        // receivers must note one call or none.
        m_Trigger->set_triggers(EventTrigger::Entries::New());
        AddEntry(static_cast<TriggerKind>(kind), "FirstListener");
        for (int32_t receiver = 0; receiver <= 16; ++receiver)
        {
            SCOPED_TRACE(testing::Message() << "entry kind " << kind << ", receiver " << receiver);
            Recorders::Calls().clear();
            receivers[receiver]();
            EXPECT_EQ(Recorders::Calls().size(), receiver == kind ? 1u : 0u);
        }
    }
}

TEST_F(EventTriggerTest, AMissingListBecomesAKeptEmptyListAndNullCallbacksAreSkipped)
{
    // Read from the field, because the getter would create the list and hide that it was missing.
    EXPECT_EQ(m_Trigger->m_TriggerEntries, nullptr);
    EventTrigger::Entries* entries = m_Trigger->get_triggers();
    EXPECT_EQ(entries->get_Count(), 0);
    EXPECT_EQ(m_Trigger->get_triggers(), entries);
    // Two obstacles precede the working entry: one entry with a null callback and one null entry.
    // That "first" is still noted shows the walk passes both.
    AddEntry(TriggerKind::PointerClick, nullptr)->callback = nullptr;
    entries->Add(nullptr);
    AddEntry(TriggerKind::PointerClick, "FirstListener");
    m_Trigger->Fire(TriggerKind::PointerClick, m_Record);
    EXPECT_THAT(Recorders::Calls(), ElementsAre("first"));
}

TEST_F(EventTriggerTest, AListenerThatRemovesEntriesLeavesTheRestFiringAndAddedEntriesWait)
{
    // The list is the pruning entry at 0 and "second" entries at 1, 2 and 3. Removing position 2
    // during the fire leaves two of them to run. The row that removes all four lists positions
    // from the back, so that one removal does not shift those still to come.
    const struct
    {
        const char* name;
        std::vector<int32_t> removedPositions;
        std::vector<std::string> fired;
    } rows[] = {
        {"removes a later entry", {2}, {"pruning", "second", "second"}},
        {"removes itself", {0}, {"pruning", "second", "second", "second"}},
        {"removes every entry", {3, 2, 1, 0}, {"pruning"}},
        {"removes nothing", {}, {"pruning", "second", "second", "second"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Trigger->set_triggers(EventTrigger::Entries::New());
        Recorders::s_PrunedTrigger = m_Trigger;
        Recorders::PrunedPositions() = row.removedPositions;
        AddEntry(TriggerKind::PointerClick, "Pruning");
        for (int i = 0; i < 3; ++i)
            AddEntry(TriggerKind::PointerClick, "SecondListener");
        Recorders::Calls().clear();
        m_Trigger->Fire(TriggerKind::PointerClick, m_Record);
        EXPECT_THAT(Recorders::Calls(), ElementsAreArray(row.fired));
        // The + 1 is an entry the pruning listener adds during the fire; it is in the list
        // afterwards but noted no call. Removing one of four gives 4 - 1 + 1 = 4, removing all
        // gives 1.
        EXPECT_EQ(m_Trigger->get_triggers()->get_Count(), 4 - static_cast<int32_t>(row.removedPositions.size()) + 1);
    }
}

TEST_F(EventTriggerTest, TheOlderNameOfTheEntriesIsAnObsoleteError)
{
    const corvane::Class& klass = corvane::ClassOf<EventTrigger>();
    for (const char* accessor : {"get_delegates", "set_delegates"})
    {
        SCOPED_TRACE(accessor);
        // The getter is looked up with no parameters and the setter with one, told apart by the
        // first letter of the name.
        const corvane::Method* method = klass.FindMethod(accessor, accessor[0] == 'g' ? 0 : 1);
        ASSERT_NE(method, nullptr);
        auto* obsolete = static_cast<System::ObsoleteAttribute*>(
            corvane::GetCustomAttribute(method->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
        ASSERT_NE(obsolete, nullptr);
        EXPECT_EQ(obsolete->get_Message()->ToUtf8(), "Please use triggers instead (KestrumUpgradable) -> triggers");
        EXPECT_TRUE(obsolete->get_IsError());
    }
    // The older getter still works when called from C++ and returns the same list object.
    EXPECT_EQ(m_Trigger->get_delegates(), m_Trigger->get_triggers());
}
}
