/*
 * Covers three helpers: JsonArray's trip through JSON, Deferred's delivery of a result to its
 * continuations, and OnceCallback's rule that a held callback completes once. CallRecorder is the
 * target of real script delegates and notes each text it receives, while KeptCallbackSource stores
 * the callbacks subscribed to it, so that the test decides when a result arrives. The recorder's
 * state is static and shared by all recorders, so the fixture resets it before each test.
 */
#include "Game/Base/Generics/SmallGenerics.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SmallGenericsFixtures
{
using TextCallback = System::Action1<corvane::String*>;

// Notes every text it is called with; can call a once-callback again, or raise, from inside.
class CallRecorder : public corvane::Object
{
    CORVANE_CLASS(CallRecorder, corvane::Object)
    void Take(corvane::String* text)
    {
        // Noted before the possible raise, so a call that fails is still in the list.
        s_Calls.push_back(text != nullptr ? text->ToUtf8() : "<null>");
        if (s_RaiseCalls > 0)
        {
            // Lowered first, since nothing after the raise runs. With a count of 1 the first call
            // fails and the second goes through.
            --s_RaiseCalls;
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "callback failed");
        }
        // Runs while the outer Invoke has not yet returned. If the once-callback could still reach
        // this method, "nested" would be recorded too.
        if (s_Nested != nullptr)
            s_Nested->Invoke(corvane::String::New("nested"));
    }
    // Static because a test holds only the delegate from Recording and not the recorder behind it.
    // Calls made through several delegates land here in the order they happen.
    static inline std::vector<std::string> s_Calls;
    static inline int s_RaiseCalls = 0;
    static inline OnceCallback<corvane::String*>* s_Nested = nullptr;
};

// A source that keeps every callback handed to it, to be called later.
class KeptCallbackSource : public DeferredSource<corvane::String*>
{
    CORVANE_CLASS(KeptCallbackSource, DeferredSource<corvane::String*>)
    void Subscribe(TextCallback* callback) override { subscribers->Add(callback); }
    // NewSource creates the list; Subscribe adds to it without a check, so a source made in
    // another way needs one first.
    System::Collections::Generic::List<TextCallback*>* subscribers = nullptr;
};
}

CORVANE_DEFINE_CLASS(SmallGenericsFixtures::CallRecorder, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "CallRecorder", corvane::kClassPublic, CORVANE_METHOD(Take))
CORVANE_DEFINE_CLASS(SmallGenericsFixtures::KeptCallbackSource, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "KeptCallbackSource", corvane::kClassPublic, CORVANE_FIELD(subscribers, corvane::kFieldPublic),
                     CORVANE_METHOD(Subscribe, corvane::kMethodPublic | corvane::kMethodVirtual))

namespace
{
using kestrum::test::Text;
using kestrum::test::Utf8;
using SmallGenericsFixtures::CallRecorder;
using SmallGenericsFixtures::KeptCallbackSource;
using SmallGenericsFixtures::TextCallback;

class SmallGenericsTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        CallRecorder::s_Calls.clear();
        // A count left over from an earlier test would make the next test's first callback raise.
        CallRecorder::s_RaiseCalls = 0;
        CallRecorder::s_Nested = nullptr;
    }
    void TearDown() override
    {
        // Keeps the static from pointing at an object of the finished test while the base fixture
        // tears down.
        CallRecorder::s_Nested = nullptr;
        GenericsTest::TearDown();
    }
    static TextCallback* Recording()
    {
        // Each call makes a new recorder and a delegate bound to it. Take is looked up by name and
        // parameter count among the registered methods, so renaming it means changing this string
        // and keeping its CORVANE_METHOD entry.
        corvane::Object* recorder = corvane::NewObject(corvane::ClassOf<CallRecorder>());
        return static_cast<TextCallback*>(System::MulticastDelegate::New(corvane::ClassOf<TextCallback>(), recorder,
                                                                         *recorder->GetClass().FindMethod("Take", 1)));
    }
    static KeptCallbackSource* NewSource()
    {
        auto* source = static_cast<KeptCallbackSource*>(corvane::NewObject(corvane::ClassOf<KeptCallbackSource>()));
        source->subscribers = System::Collections::Generic::List<TextCallback*>::New();
        return source;
    }
};

using TextJsonArray = JsonArray<corvane::String*>;

TEST_F(SmallGenericsTest, JsonArrayRoundTripsItsItemsThroughOneMember)
{
    TextJsonArray* sent = TextJsonArray::New();
    sent->Items = corvane::Array<corvane::String*>::New(3);
    (*sent->Items)[0] = Text("one");
    (*sent->Items)[1] = Text("two");
    (*sent->Items)[2] = Text("three");
    const std::string json = Utf8(sent->ToJson());
    EXPECT_EQ(json, R"({"Items":["one","two","three"]})");

    // ToJson writes an object, but FromJson takes the bare array, so the array is cut out. The
    // brackets sit at 9 and 29, and the + 1 keeps the closing one: 21 characters. This works
    // because no item contains a bracket.
    const std::string arrayText = json.substr(json.find('['), json.rfind(']') - json.find('[') + 1);
    TextJsonArray* received = TextJsonArray::FromJson(Text(arrayText.c_str()));
    auto* list = received->ToList();
    ASSERT_EQ(list->get_Count(), 3);
    EXPECT_EQ(Utf8(list->get_Item(0)), "one");
    EXPECT_EQ(Utf8(list->get_Item(2)), "three");
}

TEST_F(SmallGenericsTest, JsonArrayOfNoItemsGivesAnEmptyList)
{
    // Three ways to have no items: an empty array, Items never assigned, and JSON without the
    // member. ToList has to give a list, not null, for each.
    EXPECT_EQ(TextJsonArray::FromJson(Text("[]"))->ToList()->get_Count(), 0);
    EXPECT_EQ(TextJsonArray::New()->ToList()->get_Count(), 0);
    EXPECT_EQ(KestrumEngine::JsonUtility::FromJson<TextJsonArray>(Text("{}"))->ToList()->get_Count(), 0);
}

TEST_F(SmallGenericsTest, JsonArrayPassesParseErrorsOn)
{
    // Neither the string nor the array is closed; the parser's exception has to reach the caller
    // instead of becoming an empty array.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { TextJsonArray::FromJson(Text("[\"open")); }),
              "ArgumentException");
}

TEST_F(SmallGenericsTest, ThenBeforeTheResultWaitsAndEachContinuationGetsIt)
{
    KeptCallbackSource* source = NewSource();
    auto* deferred = Deferred<corvane::String*>::New(source);
    EXPECT_FALSE(deferred->get_IsDone());
    deferred->Then(Recording());
    deferred->Then(Recording());
    EXPECT_TRUE(CallRecorder::s_Calls.empty());
    ASSERT_EQ(source->subscribers->get_Count(), 2);

    // One callback is enough to settle the Deferred: it is done, holds the result and drops its
    // source. The second callback is invoked after that and must still reach its continuation, so
    // it cannot depend on the source.
    source->subscribers->get_Item(0)->Invoke(Text("result"));
    EXPECT_TRUE(deferred->get_IsDone());
    EXPECT_EQ(Utf8(deferred->get_Result()), "result");
    EXPECT_EQ(deferred->source, nullptr);
    source->subscribers->get_Item(1)->Invoke(Text("result"));
    EXPECT_EQ(CallRecorder::s_Calls, (std::vector<std::string>{"result", "result"}));
}

TEST_F(SmallGenericsTest, ThenAfterTheResultOrWithoutASourceCallsBackAtOnce)
{
    KeptCallbackSource* source = NewSource();
    auto* deferred = Deferred<corvane::String*>::New(source);
    deferred->Then(Recording());
    source->subscribers->get_Item(0)->Invoke(Text("arrived"));
    // The result is already stored, so this continuation gets "arrived" at once and the source
    // keeps its single subscriber.
    deferred->Then(Recording());
    EXPECT_EQ(source->subscribers->get_Count(), 1) << "a Then after the result subscribed";
    EXPECT_EQ(CallRecorder::s_Calls, (std::vector<std::string>{"arrived", "arrived"}));

    CallRecorder::s_Calls.clear();
    // Without a source there is nothing to wait for: the continuation runs at once with a null
    // result, noted as "<null>". A null continuation raises on the same path.
    Deferred<corvane::String*>::New(nullptr)->Then(Recording());
    EXPECT_EQ(CallRecorder::s_Calls, (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Deferred<corvane::String*>::New(nullptr)->Then(nullptr); }),
              "NullReferenceException");
}

TEST_F(SmallGenericsTest, OnceCallbackCallsOnceEvenFromInsideItself)
{
    auto* once = OnceCallback<corvane::String*>::New();
    // With no callback held, Invoke does nothing, and its text is missing from the expected calls.
    once->Invoke(Text("nothing held"));
    once->set_Callback(Recording());
    CallRecorder::s_Nested = once;
    // Take answers "first" by invoking the same object with "nested". That text must not be
    // recorded, so the callback has to be out of reach while its own call is running, not just
    // afterwards.
    once->Invoke(Text("first"));
    once->Invoke(Text("second"));
    EXPECT_EQ(CallRecorder::s_Calls, (std::vector<std::string>{"first"}));
}

TEST_F(SmallGenericsTest, OnceCallbackThatRaisedStaysHeld)
{
    auto* once = OnceCallback<corvane::String*>::New();
    once->set_Callback(Recording());
    // Only the first call raises. The callback is still held after it, so "again" gets through and
    // completes, which releases it, and "no more" finds nothing to call.
    CallRecorder::s_RaiseCalls = 1;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { once->Invoke(Text("fails")); }), "InvalidOperationException");
    once->Invoke(Text("again"));
    once->Invoke(Text("no more"));
    EXPECT_EQ(CallRecorder::s_Calls, (std::vector<std::string>{"fails", "again"}));
}
}
