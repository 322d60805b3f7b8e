/*
 * Exercises callback entries that name a method on a receiver, or wrap a ready callback, and run
 * it through the class tables. The receivers write each call to a shared log, so a test builds a
 * list of entries, runs it with CallAll or calls a single entry, and compares the log and the
 * logged errors with what it expects. Some receiver methods change the running list, which they
 * reach through a static that the fixture sets before each test and clears after it.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/EventDelegate.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// Callback entries over a receiver class chain: a private base method, overloads, a
// value-returning and a two-parameter method, and methods that change the list they run from.
namespace event_delegate_tests
{
// One list for the whole process; the fixture's setup clears it so a test does not see the calls
// of an earlier one.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class ReceiverBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ReceiverBase, KestrumEngine::CorvaneBehaviour)
    void Hidden() { Calls().push_back("base.Hidden"); }
    // The derived class has a method of the same name. An entry on a Receiver must log "Clicked";
    // "base.Clicked" would mean that the search began at the base.
    void Clicked() { Calls().push_back("base.Clicked"); }
};

class Receiver : public ReceiverBase
{
    CORVANE_CLASS(Receiver, ReceiverBase)
    void Clicked() { Calls().push_back("Clicked"); }
    void Twice(int32_t) { Calls().push_back("Twice(int)"); }
    void Twice(float) { Calls().push_back("Twice(float)"); }
    // Writes no log entry. An entry naming it must be refused because it returns a value.
    int32_t Counted() { return 1; }
    // Logs a null text as "null", so a call whose slots were left unfilled shows up as
    // "Pair(0,null)".
    void Pair(int32_t number, corvane::String* text)
    {
        Calls().push_back("Pair(" + std::to_string(number) + "," + (text ? text->ToUtf8() : "null") + ")");
    }
    void Take(KestrumEngine::GameObject* host)
    {
        Calls().push_back(host ? "Take(" + host->get_name()->ToUtf8() + ")" : "Take(null)");
    }
    // Raises an exception that wraps another. The two messages differ, so a test can tell from the
    // log which one was reported.
    void Fail()
    {
        Calls().push_back("Fail");
        auto* inner = static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::Exception>()));
        inner->SetMessage(corvane::String::New("the inner cause"));
        auto* outer =
            static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::InvalidOperationException>()));
        outer->SetMessage(corvane::String::New("the wrapper"));
        outer->SetInnerException(inner);
        corvane::Raise(outer);
    }
    // Removes the first entry of the running list that calls this method.
    void RemoveSelf()
    {
        Calls().push_back("RemoveSelf");
        // Returns right after the removal, since the later entries have then moved down by one. An
        // entry's name is read without a null check, so no empty slot may stand before the entry
        // it looks for.
        for (int32_t i = 0; i < s_List->get_Count(); ++i)
        {
            if (s_List->get_Item(i)->callName->ToUtf8() == "RemoveSelf")
            {
                s_List->RemoveAt(i);
                return;
            }
        }
    }
    void AddAnother()
    {
        Calls().push_back("AddAnother");
        // Goes to the end of the list, behind the entry that is running, so a pass that reads the
        // count anew will still reach it.
        s_List->Add(EventDelegate::New(this, corvane::String::New("Clicked")));
    }
    // Read by its name through an argument slot, which is why it is also entered as a field in the
    // class table.
    int32_t number = 7;
    // A callback method gets no list passed to it, so the ones that change the list find it here.
    static inline EventDelegate::List* s_List = nullptr;
};

// A behaviour of a class without a namespace.
class PlainBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PlainBehaviour, KestrumEngine::CorvaneBehaviour)
};

// A callback target that is no behaviour.
class PlainTarget : public corvane::Object
{
    CORVANE_CLASS(PlainTarget, corvane::Object)
    void Ping() { Calls().push_back("Ping"); }
};
}

using namespace event_delegate_tests;

// Hidden is public in C++ so that its address can be taken here, and private only in the class
// table, which is what the lookup sees. The two Twice methods need a cast each to pick the
// overload, and the form that takes the name separately.
CORVANE_DEFINE_CLASS(event_delegate_tests::ReceiverBase, GameAssembly, "Tests.Kit", "ReceiverBase",
                     corvane::kClassPublic, CORVANE_METHOD(Hidden, corvane::kMethodPrivate), CORVANE_METHOD(Clicked))
CORVANE_DEFINE_CLASS(event_delegate_tests::Receiver, GameAssembly, "Tests.Kit", "Receiver", corvane::kClassPublic,
                     CORVANE_FIELD(number, corvane::kFieldPublic), CORVANE_METHOD(Clicked),
                     CORVANE_METHOD_NAMED("Twice", static_cast<void (Receiver::*)(int32_t)>(&Receiver::Twice)),
                     CORVANE_METHOD_NAMED("Twice", static_cast<void (Receiver::*)(float)>(&Receiver::Twice)),
                     CORVANE_METHOD(Counted), CORVANE_METHOD(Pair), CORVANE_METHOD(Take), CORVANE_METHOD(Fail),
                     CORVANE_METHOD(RemoveSelf), CORVANE_METHOD(AddAnother))
CORVANE_DEFINE_CLASS(event_delegate_tests::PlainBehaviour, GameAssembly, "", "PlainBehaviour", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(event_delegate_tests::PlainTarget, GameAssembly, "", "PlainTarget", corvane::kClassPublic,
                     CORVANE_METHOD(Ping))

namespace
{
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives each test a host object with a Receiver on it and an empty list.
class EventDelegateTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        Calls().clear();
        m_Host = NewHost("Host");
        m_Receiver = m_Host->AddComponent<Receiver>();
        m_List = EventDelegate::List::New();
        Receiver::s_List = m_List;
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so the static does not point at this test's list
        // afterwards.
        Receiver::s_List = nullptr;
        KitSceneTest::TearDown();
    }

    // Makes a new entry on each call, so two entries for "Clicked" are separate objects that can
    // be equal only by content.
    EventDelegate* Entry(const char* method) { return EventDelegate::New(m_Receiver, corvane::String::New(method)); }
    EventDelegate* Append(const char* method)
    {
        EventDelegate* entry = Entry(method);
        m_List->Add(entry);
        return entry;
    }
    // Each call makes a new target as well, so a test that needs the same callback twice has to
    // keep the result.
    static EventDelegate::Callback* PlainCallback()
    {
        auto* target = static_cast<PlainTarget*>(corvane::NewObject(corvane::ClassOf<PlainTarget>()));
        return static_cast<EventDelegate::Callback*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), target, *corvane::ClassOf<PlainTarget>().FindMethod("Ping", 0)));
    }
    // Reads the names in list order, to show what a pass left behind. The list must hold no empty
    // slot.
    std::vector<std::string> Methods() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_List->get_Count(); ++i)
            names.push_back(m_List->get_Item(i)->callName->ToUtf8());
        return names;
    }

    KestrumEngine::GameObject* m_Host = nullptr;
    Receiver* m_Receiver = nullptr;
    EventDelegate::List* m_List = nullptr;
};

TEST_F(EventDelegateTest, AnEntryRemovingItselfDoesNotMakeTheNextOneBeSkipped)
{
    Append("RemoveSelf");
    Append("Clicked");
    Append("AddAnother");
    // The first call takes out index 0, which moves Clicked from 1 to 0. A loop that simply went
    // on to index 1 would run AddAnother next and miss Clicked.
    EventDelegate::CallAll(m_List);
    // The entry added during the pass is called in the same pass.
    EXPECT_THAT(Calls(), ElementsAre("RemoveSelf", "Clicked", "AddAnother", "Clicked"));
    EXPECT_THAT(Methods(), ElementsAre("Clicked", "AddAnother", "Clicked"));
}

TEST_F(EventDelegateTest, OneShotEntriesAreRemovedOnceAfterTheirCall)
{
    Append("Clicked")->removeAfterCall = true;
    // Its two slots are never filled, so the call gets the default values 0 and null.
    Append("Pair");
    // An empty slot must be passed over, not called and not removed.
    m_List->Add(nullptr);
    EventDelegate::CallAll(m_List);
    // By the second pass the one-shot entry is gone, so only Pair is logged again.
    EventDelegate::CallAll(m_List);
    EXPECT_THAT(Calls(), ElementsAre("Clicked", "Pair(0,null)", "Pair(0,null)"));
    EXPECT_THAT(m_List->get_Count(), 2) << "the pair entry and the empty slot stay";
}

TEST_F(EventDelegateTest, AddingOneCallbackTwiceKeepsOneEntry)
{
    EventDelegate::Callback* callback = PlainCallback();
    EventDelegate* first = EventDelegate::Add(m_List, callback);
    // The request for a single call is dropped when the callback is already in the list: the entry
    // found is returned as it was.
    EXPECT_EQ(EventDelegate::Add(m_List, callback, true), first);
    EXPECT_EQ(m_List->get_Count(), 1);
    EXPECT_FALSE(first->removeAfterCall);

    EventDelegate::Add(m_List, Entry("Clicked"));
    // A different object with the same receiver and method, so it counts as a duplicate. The list
    // holds the callback and one Clicked, which makes 2.
    EventDelegate::Add(m_List, Entry("Clicked"));
    EXPECT_EQ(m_List->get_Count(), 2);

    EventDelegate::CallAll(m_List);
    EXPECT_THAT(Calls(), ElementsAre("Ping", "Clicked"));
    EXPECT_TRUE(EventDelegate::Erase(m_List, callback));
    // The first removal took the only entry, so there is nothing left to find.
    EXPECT_FALSE(EventDelegate::Erase(m_List, callback));
    EXPECT_EQ(m_List->get_Count(), 1);
}

TEST_F(EventDelegateTest, MissingListsWarnOnAddAndAreSilentOtherwise)
{
    EXPECT_EQ(EventDelegate::Add(nullptr, PlainCallback()), nullptr);
    EXPECT_EQ(EntriesContaining("does not exist"), 1);
    EXPECT_FALSE(EventDelegate::Erase(nullptr, PlainCallback()));
    EXPECT_EQ(EventDelegate::Set(nullptr, PlainCallback()), nullptr);
    EventDelegate::CallAll(nullptr);
    EXPECT_FALSE(EventDelegate::AnyCallable(nullptr));
    // The total is still the one warning from Add, so the four other calls logged nothing.
    EXPECT_EQ(LogCount(), 1);
}

TEST_F(EventDelegateTest, MethodNamesResolveInTheReceiverClassChainOnly)
{
    struct Row
    {
        const char* method;
        bool called;
        const char* call;
        int errors;
    };
    // Overloads in one class and none on a base: not found. A private base method is found by
    // looking at the base itself. A runtime method of the behaviour base is never reached.
    const Row rows[] = {{"Clicked", true, "Clicked", 0},
                        {"Hidden", true, "base.Hidden", 0},
                        {"Twice", false, nullptr, 1},
                        {"Counted", false, nullptr, 1},
                        {"StopAllCoroutines", false, nullptr, 1},
                        {"GetHashCode", false, nullptr, 1},
                        {"NoSuchMethod", false, nullptr, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.method);
        Calls().clear();
        // Taken before the row's calls, so the difference below counts this row's errors alone.
        const int errorsBefore = ErrorsContaining("");
        // A fresh entry for each row, so the name is looked up anew.
        EventDelegate* entry = Entry(row.method);
        EXPECT_EQ(entry->Call(), row.called);
        // The second call must not search again: a name that failed still gives one error for both
        // calls.
        EXPECT_EQ(entry->Call(), row.called) << "later calls answer the same";
        if (row.call != nullptr)
        {
            // One log entry for each of the two calls.
            EXPECT_THAT(Calls(), ElementsAre(row.call, row.call));
        }
        else
            EXPECT_THAT(Calls(), IsEmpty());
        EXPECT_EQ(ErrorsContaining("") - errorsBefore, row.errors) << "logged once per resolution";
    }
    // Over all rows, only Counted gives this message, though other rows fail too.
    EXPECT_EQ(ErrorsContaining("returns a value"), 1);
    EXPECT_EQ(ErrorsContaining("'Twice'"), 1);
}

TEST_F(EventDelegateTest, SlotsFollowTheParametersAndSuppliesTheirValues)
{
    EventDelegate* pair = Entry("Pair");
    // Three empty slots for a method with two parameters: the getter has to replace an array that
    // does not fit.
    pair->argumentSlots = corvane::Array<EventDelegate::Argument*>::New(3);
    corvane::Array<EventDelegate::Argument*>* slots = pair->get_argumentSlots();
    // The lines below index both slots, so a wrong length must end the test here.
    ASSERT_EQ(slots->get_Length(), 2) << "two fresh slots for two parameters";
    EXPECT_EQ(&(*slots)[0]->declaredType->GetClass(), &corvane::ClassOf<int32_t>());

    // A member of the source object, and an explicit value.
    (*slots)[0]->sourceObject = m_Receiver;
    (*slots)[0]->memberName = corvane::String::New("number");
    (*slots)[1]->set_currentValue(corvane::String::New("seven"));
    // The first slot reads the receiver's field, which is 7, and the second passes its own string,
    // which gives "Pair(7,seven)".
    EXPECT_TRUE(pair->Call());

    // A slot naming no member passes the source object itself.
    EventDelegate* take = Entry("Take");
    (*take->get_argumentSlots())[0]->sourceObject = m_Host;
    EXPECT_TRUE(take->Call());
    EXPECT_THAT(Calls(), ElementsAre("Pair(7,seven)", "Take(Host)"));
}

TEST_F(EventDelegateTest, AValueThatDoesNotFitItsParameterIsLoggedNotCalled)
{
    EventDelegate* take = Entry("Take");
    (*take->get_argumentSlots())[0]->set_currentValue(corvane::String::New("not an object"));
    // True here does not mean that the method ran: the name was resolved, but a string cannot be
    // passed as a GameObject, so the call is given up with an error.
    EXPECT_TRUE(take->Call());
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(ErrorsContaining("do not fit"), 1);
    EXPECT_EQ(ErrorsContaining("Received: System.String"), 1);
}

TEST_F(EventDelegateTest, AFailingCalleeIsLoggedWithItsInnerCauseAndTheNextEntryRuns)
{
    Append("Fail");
    Append("Clicked");
    EventDelegate::CallAll(m_List);
    // Fail writes its log entry before it raises, so it stands in the list although it did not
    // finish.
    EXPECT_THAT(Calls(), ElementsAre("Fail", "Clicked"));
    EXPECT_EQ(ErrorsContaining("the inner cause"), 1);
    // Only the inner message may appear; the outer one would hide the real cause.
    EXPECT_EQ(ErrorsContaining("the wrapper"), 0);
}

TEST_F(EventDelegateTest, DescriptionsEqualityAndHashes)
{
    EXPECT_EQ(Entry("Clicked")->Describe()->ToUtf8(), "Receiver/Clicked");
    EXPECT_EQ(EventDelegate::New(PlainCallback())->Describe()->ToUtf8(), "[callback]");
    EXPECT_EQ(EventDelegate::New()->Describe(), nullptr);

    auto* plainHost = NewHost("PlainHost");
    // Held as the base type, yet the description must give the object's actual class.
    auto* bare = static_cast<KestrumEngine::CorvaneBehaviour*>(plainHost->AddComponent<PlainBehaviour>());
    EXPECT_EQ(EventDelegate::New(bare, nullptr)->Describe()->ToUtf8(), "PlainBehaviour/[none]");

    EXPECT_TRUE(Entry("Clicked")->Matches(Entry("Clicked")));
    EXPECT_FALSE(Entry("Clicked")->Matches(Entry("Pair")));
    // The cast picks the overload that takes an object. An entry with nothing set counts as equal
    // to null.
    EXPECT_TRUE(EventDelegate::New()->Matches(static_cast<corvane::Object*>(nullptr)));
    // Filled and empty entries share one hash, so equal entries have equal hashes, but the hash
    // cannot tell entries apart.
    EXPECT_EQ(Entry("Clicked")->GetHashCode(), EventDelegate::New()->GetHashCode());
}

TEST_F(EventDelegateTest, ADestroyedReceiverMakesTheEntryUncallable)
{
    EventDelegate* entry = Append("Clicked");
    EXPECT_TRUE(EventDelegate::AnyCallable(m_List));
    // Destroyed at once, so the checks below see the loss without waiting for a frame. The entry
    // stays in the list but counts as empty: it has no description, just like one that was never
    // set.
    KestrumEngine::Object::DestroyImmediate(m_Receiver);
    EXPECT_FALSE(entry->get_isCallable());
    EXPECT_FALSE(EventDelegate::AnyCallable(m_List));
    EXPECT_EQ(entry->Describe(), nullptr);
}
}
