/*
 * Checks script-facing Application and SceneManager calls by what they leave behind: a returned
 * string, a log entry, a callback record or the arguments of a replaced internal call. Script
 * values are built with Text, Boxed and Arguments, passed to the call under test, and the result
 * is turned back into UTF-8 for comparison. Two static lists, one of callback records and one of
 * load requests, outlive a test, so the tests that read them clear them first. The stored
 * advertising callback is static as well and is set back to null after use.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::Application;
using KestrumEngine::SceneManagement::LoadSceneMode;
using ScriptScene = KestrumEngine::SceneManagement::Scene;
using KestrumEngine::SceneManagement::SceneManager;

namespace ApplicationTestScripts
{
// Collects what the advertising-identifier callbacks receive.
class AdvertisingListener : public corvane::Object
{
    CORVANE_CLASS(AdvertisingListener, corvane::Object)
    void First(corvane::String* id, bool tracking, corvane::String* error) { Record("first", id, tracking, error); }
    void Second(corvane::String* id, bool tracking, corvane::String* error) { Record("second", id, tracking, error); }
    // Writes one call as text, for example "first ABCD off []" for id "ABCD", tracking false and
    // an empty error. Both strings are dereferenced, so neither may be null.
    static void Record(const char* who, corvane::String* id, bool tracking, corvane::String* error)
    {
        s_Calls.push_back(std::string(who) + " " + id->ToUtf8() + " " + (tracking ? "on" : "off") + " [" +
                          error->ToUtf8() + "]");
    }
    // Shared by all listeners and kept between tests; clear it before delivering anything whose
    // records are compared.
    static inline std::vector<std::string> s_Calls;
};
}

// The test looks both methods up by these registered names and their three parameters, so a method
// left out here could not be bound to a delegate.
CORVANE_DEFINE_CLASS(ApplicationTestScripts::AdvertisingListener, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.Tests", "AdvertisingListener", corvane::kClassPublic, CORVANE_METHOD(First),
                     CORVANE_METHOD(Second))

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// T chooses the class of the box. Boxed<int32_t>(12) and Boxed(ScriptScene{12}) hold the same
// number but are objects of different classes, which the scene equality test relies on.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// Arguments({}) is an array of length zero and Arguments({nullptr}) an array holding one null.
// Neither is the same as a null array, which the call expression test passes separately.
corvane::Array<corvane::Object*>* Arguments(std::initializer_list<corvane::Object*> values)
{
    auto* array = corvane::Array<corvane::Object*>::New(static_cast<int64_t>(values.size()));
    size_t i = 0;
    for (corvane::Object* value : values)
        (*array)[i++] = value;
    return array;
}

class ScriptApplicationTest : public ScriptMathTest
{
};

// Compares the whole expression text, so separators, quotes and the closing semicolon are checked
// along with the values.
TEST_F(ScriptApplicationTest, CallExpressionsWriteEachArgumentAsALiteral)
{
    // Passed below as a single argument, so it has to come out nested as "new Array(1, -2)" and
    // not be spread into f(1, -2).
    auto* numbers = corvane::Array<int32_t>::New(2);
    (*numbers)[0] = 1;
    (*numbers)[1] = -2;
    // Quotes and backslashes gain a backslash, and a line feed or carriage return becomes the two
    // characters \n or \r, so the literal stays on one line. The bytes E2 80 A8 and E2 80 A9 are
    // U+2028 and U+2029, the Unicode line and paragraph separators; they are dropped, leaving
    // "xyz". A boxed char16_t is written as a quoted string, with the same escape for a quote.
    const struct
    {
        const char* what;
        corvane::Array<corvane::Object*>* args;
        const char* expression;
    } cases[] = {
        {"no arguments", Arguments({}), "f();"},
        {"null", Arguments({nullptr}), "f(null);"},
        {"a string to escape", Arguments({Text("a\"b\\c\nd\re")}), "f(\"a\\\"b\\\\c\\nd\\re\");"},
        {"removed characters", Arguments({Text("x\xE2\x80\xA8y\xE2\x80\xA9z")}), "f(\"xyz\");"},
        {"the quote character", Arguments({Boxed<char16_t>(u'"')}), "f(\"\\\"\");"},
        {"another character", Arguments({Boxed<char16_t>(u'q')}), "f(\"q\");"},
        {"numbers", Arguments({Boxed<int32_t>(7), Boxed<float>(1.5f), Boxed<double>(-0.25)}), "f(7, 1.5, -0.25);"},
        {"an array", Arguments({numbers}), "f(new Array(1, -2));"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Application::BuildCallExpression(Text("f"), c.args)->ToUtf8(), c.expression);
    }
    // A null array raises, while the empty array in the first row gives "f();".
    EXPECT_EQ(RaisedExceptionName([] { Application::BuildCallExpression(Text("f"), nullptr); }),
              "NullReferenceException");
}

TEST_F(ScriptApplicationTest, ExternalScriptsEndWithOneSemicolon)
{
    // A semicolon is added only where the script lacks one, and an empty script stays empty
    // instead of becoming ";". The row with percent signs must come back unchanged, which shows
    // that the script is not read as a format string.
    const struct
    {
        const char* script;
        const char* logged;
    } cases[] = {
        {"go()", "External Call: go();"},
        {"go();", "External Call: go();"},
        {"", "External Call: "},
        {"100% %s %n", "External Call: 100% %s %n;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        // Made anew for every row, so that the count of one entry covers this script alone.
        LogRecorder log;
        Application::EvaluateExternalScript(Text(c.script));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.logged);
    }
    EXPECT_EQ(RaisedExceptionName([] { Application::EvaluateExternalScript(nullptr); }), "NullReferenceException");

    LogRecorder log;
    // The built expression already ends in a semicolon, as "f();" does above, so the log must not
    // show a second one. The "%s" argument again has to survive logging as plain text.
    Application::ExternalCall(Text("hello"), Arguments({Text("%s")}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "External Call: hello(\"%s\");");
}

// Delivers once with no callback stored and once with two combined, and compares the records in
// call order.
TEST_F(ScriptApplicationTest, TheAdvertisingIdentifierReachesEveryStoredCallbackWithAnEmptyError)
{
    using ApplicationTestScripts::AdvertisingListener;
    AdvertisingListener::s_Calls.clear();
    // Relies on the stored callback being null at this point; delivery must then do nothing and
    // not raise.
    Application::DeliverAdvertisingId(Text("id"), true);
    EXPECT_TRUE(AdvertisingListener::s_Calls.empty()) << "no callback stored";

    auto* listener = static_cast<AdvertisingListener*>(corvane::NewObject(AdvertisingListener::CorvaneStaticClass()));
    const corvane::Class& callbackClass = KestrumEngine::AdvertisingIdCallback::CorvaneStaticClass();
    // First is an instance method, so the delegate carries the listener as its target. The 3 is
    // the parameter count used in the lookup.
    auto* first = System::MulticastDelegate::New(callbackClass, listener,
                                                 *AdvertisingListener::CorvaneStaticClass().FindMethod("First", 3));
    auto* second = System::MulticastDelegate::New(callbackClass, listener,
                                                  *AdvertisingListener::CorvaneStaticClass().FindMethod("Second", 3));
    // Combining gives one delegate that calls First and then Second, the order expected below.
    // Combine returns a base delegate type, hence the cast to the type of the field.
    Application::s_AdvertisingIdCallback =
        static_cast<KestrumEngine::AdvertisingIdCallback*>(System::MulticastDelegate::Combine(first, second));
    Application::DeliverAdvertisingId(Text("ABCD"), false);
    // The field is static and would otherwise carry these two handlers into later tests.
    Application::s_AdvertisingIdCallback = nullptr;
    EXPECT_EQ(AdvertisingListener::s_Calls, (std::vector<std::string>{"first ABCD off []", "second ABCD off []"}));
}

// A scene's hash code is its handle. The last check boxes the integer 12, the same number as the
// handle, and must still fail because the box is of another class.
TEST_F(ScriptApplicationTest, ScenesAreEqualOnlyAsBoxedScenesOfTheSameHandle)
{
    const ScriptScene scene{12};
    EXPECT_EQ(scene.GetHashCode(), 12);
    EXPECT_TRUE(scene.Equals(Boxed(ScriptScene{12})));
    EXPECT_FALSE(scene.Equals(Boxed(ScriptScene{13})));
    EXPECT_FALSE(scene.Equals(nullptr));
    EXPECT_FALSE(scene.Equals(Boxed<int32_t>(12)));
}

// What the scene loads asked the engine for.
struct LoadRequest
{
    std::string name;
    int32_t buildIndex;
    bool additive;
    bool mustCompleteNextFrame;
};
// Filled by RecordLoad in call order; static because a plain function without a context pointer
// has to reach it.
std::vector<LoadRequest> s_LoadRequests;

// Takes the place of the engine's load function. Its parameters must match the signature it is
// registered under, since the cast to const void* leaves the compiler nothing to check. It returns
// null, which LoadSceneAsync is then expected to hand back.
KestrumEngine::AsyncOperation* RecordLoad(corvane::String* name, int32_t buildIndex, bool additive, bool mustComplete)
{
    s_LoadRequests.push_back({name->ToUtf8(), buildIndex, additive, mustComplete});
    return nullptr;
}

TEST_F(ScriptApplicationTest, SceneLoadsPassTheNameModeAndCompletion)
{
    // Must come before the first load below, so that the requests reach RecordLoad. The name
    // includes the full parameter list.
    corvane::ScriptRuntimeAddInternalCall("KestrumEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal("
                                          "System.String,System.Int32,System.Boolean,System.Boolean)",
                                          reinterpret_cast<const void*>(&RecordLoad));
    s_LoadRequests.clear();
    SceneManager::LoadScene(Text("a"));
    SceneManager::LoadScene(Text("b"), LoadSceneMode::Single);
    SceneManager::LoadScene(Text("c"), LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::LoadSceneAsync(Text("d"), LoadSceneMode::Single), nullptr);
    // Stops the test on a wrong count, as the loop below indexes four entries.
    ASSERT_EQ(s_LoadRequests.size(), 4u);
    // Loads by name carry build index -1. Only "c" asks for the additive mode, and "a", given no
    // mode, matches the explicit Single of "b". LoadScene demands completion by the next frame;
    // LoadSceneAsync, in "d", does not.
    const LoadRequest expected[] = {
        {"a", -1, false, true}, {"b", -1, false, true}, {"c", -1, true, true}, {"d", -1, false, false}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(s_LoadRequests[i].name, expected[i].name);
        EXPECT_EQ(s_LoadRequests[i].buildIndex, expected[i].buildIndex);
        EXPECT_EQ(s_LoadRequests[i].additive, expected[i].additive);
        EXPECT_EQ(s_LoadRequests[i].mustCompleteNextFrame, expected[i].mustCompleteNextFrame);
    }
}

TEST_F(ScriptApplicationTest, StreamProgressIsAlwaysComplete)
{
    EXPECT_EQ(Application::GetStreamProgressForLevel(Text("anything")), 1.0f);
    EXPECT_EQ(Application::GetStreamProgressForLevelByName(Text("")), 1.0f);
}
}
