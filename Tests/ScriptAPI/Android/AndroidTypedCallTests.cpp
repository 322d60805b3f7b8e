/*
 * Checks the typed calls, where the template's result type decides the end of the signature and
 * how the Java result becomes a script value. The table test sends one text argument through a
 * live wrapper for each result kind and then looks in the fake's shared state for the deletion of
 * the Java string made for it. Object and array results come from natives the fake does not
 * replace, so they end as null, as an empty array or as an exception.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Android/AndroidJavaTypedCalls.h"
#include "Tests/ScriptAPI/Android/FakeJavaBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using FakeJavaBridge::Current;
using kestrum::test::RaisedExceptionName;

class AndroidTypedCallTest : public FakeJavaBridge::BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // Static, so a value left by an earlier test would otherwise still be there.
        KestrumEngine::AndroidJavaHandle::classOfClasses = nullptr;
    }
    // A wrapper of a Java object the live fake side knows.
    static KestrumEngine::AndroidJavaHandle* TypedCallTarget()
    {
        // Must be on before New and during the call: with live off the fake makes zero handles for
        // strings, and there would be no reference to release.
        Current().live = true;
        auto* handle = KestrumEngine::AndroidJavaHandle::New(reinterpret_cast<void*>(uintptr_t{0x300}));
        // Both lists are emptied together. String handles are numbered by the length of newStrings
        // and start again at 0x9001, so an old deletion of 0x9001 would pass for one of the new
        // call.
        Current().deletedLocals.clear();
        Current().newStrings.clear();
        return handle;
    }
    // One text argument, whose local reference the call makes and must release.
    static KestrumEngine::ObjectArguments* OneTextArgument()
    {
        auto* args = KestrumEngine::ObjectArguments::New(1);
        (*args)[0] = corvane::String::New("argument");
        return args;
    }
    // Whether the local reference made for the text argument was deleted.
    static bool TextArgumentReleased()
    {
        const auto& made = Current().newStrings;
        const auto found = std::find(made.begin(), made.end(), "argument");
        if (found == made.end())
            return false;
        // Repeats the numbering of the fake's NewStringUTF, which adds the text before it takes
        // the length: index 0 is 0x9001, index 2 is 0x9003. The two must change together.
        const uintptr_t handle = 0x9000 + static_cast<uintptr_t>(found - made.begin()) + 1;
        const auto& deleted = Current().deletedLocals;
        // Exactly one deletion counts as released; a reference deleted twice fails just like one
        // that was kept.
        return std::count(deleted.begin(), deleted.end(), handle) == 1;
    }
};

TEST_F(AndroidTypedCallTest, EachResultKindOnThisPlatformGivesItsOutcomeAndReleasesTheArguments)
{
    struct KindCase
    {
        const char* kind;
        std::function<void(KestrumEngine::AndroidJavaHandle*)> call;
        // Name of the exception the call must raise; an empty text means none.
        const char* raised;
    };
    const KindCase cases[] = {
        {"text",
         [](KestrumEngine::AndroidJavaHandle* target) {
             // Null because stringResult is left empty, which the fake answers with a null string.
             EXPECT_EQ(target->Call<corvane::String*>(corvane::String::New("name"), OneTextArgument()), nullptr);
         },
         ""},
        {"static text",
         [](KestrumEngine::AndroidJavaHandle* target) {
             // The fake's static string call reads the first argument slot, so this call needs at
             // least one argument.
             EXPECT_EQ(target->CallStatic<corvane::String*>(corvane::String::New("name"), OneTextArgument()), nullptr);
         },
         ""},
        {"object wrapper",
         [](KestrumEngine::AndroidJavaHandle* target) {
             // The Java result is zero here, and a wrapper cannot be made from a zero handle, so
             // the raise comes after the Java call was made.
             target->Call<KestrumEngine::AndroidJavaHandle*>(corvane::String::New("get"), OneTextArgument());
         },
         "Exception"},
        {"static class wrapper",
         [](KestrumEngine::AndroidJavaHandle* target) {
             target->CallStatic<KestrumEngine::AndroidJavaClassHandle*>(corvane::String::New("get"), OneTextArgument());
         },
         "Exception"},
        {"int (the fake's live answer)",
         [](KestrumEngine::AndroidJavaHandle* target) {
             // The one kind in the table with a nonzero answer, which shows that the result is
             // passed on and not replaced by a default.
             EXPECT_EQ(target->Call<int32_t>(corvane::String::New("count"), OneTextArgument()), 42);
         },
         ""},
        {"double",
         [](KestrumEngine::AndroidJavaHandle* target) {
             EXPECT_EQ(target->CallStatic<double>(corvane::String::New("ratio"), OneTextArgument()), 0.0);
         },
         ""},
        {"a primitive outside the eight kinds",
         [](KestrumEngine::AndroidJavaHandle* target) {
             EXPECT_EQ(target->Call<uint32_t>(corvane::String::New("flags"), OneTextArgument()), 0u);
         },
         ""},
        {"text array",
         [](KestrumEngine::AndroidJavaHandle* target) {
             auto* texts =
                 target->Call<corvane::Array<corvane::String*>*>(corvane::String::New("names"), OneTextArgument());
             // A null Java array becomes an empty script array for texts but stays null for ints.
             // The assertion only leaves this lambda, so the release check still runs.
             ASSERT_NE(texts, nullptr);
             EXPECT_EQ(texts->get_Length(), 0);
         },
         ""},
        {"int array",
         [](KestrumEngine::AndroidJavaHandle* target) {
             EXPECT_EQ(target->Call<corvane::Array<int32_t>*>(corvane::String::New("ids"), OneTextArgument()), nullptr);
         },
         ""},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // A new target for each case, because making it also clears the lists that the release
        // check reads.
        KestrumEngine::AndroidJavaHandle* target = TypedCallTarget();
        EXPECT_EQ(RaisedExceptionName([&] { c.call(target); }), c.raised);
        // Checked after raising cases too: the arguments must be released on both ways out of the
        // call.
        EXPECT_TRUE(TextArgumentReleased());
    }
}

TEST_F(AndroidTypedCallTest, ARaisingCallStillReleasesTheArguments)
{
    KestrumEngine::AndroidJavaHandle* target = TypedCallTarget();
    // Here the native itself raises, in the middle of the call, unlike the wrapper cases above,
    // where the result is what fails.
    Current().intCallRaises = true;
    EXPECT_EQ(RaisedExceptionName([&] { target->Call<int32_t>(corvane::String::New("count"), OneTextArgument()); }),
              "ArgumentException");
    EXPECT_TRUE(TextArgumentReleased());
}

TEST_F(AndroidTypedCallTest, SignaturesEndWithTheResultTypeAndNoArgumentsMeansOneNull)
{
    auto* none = KestrumEngine::ObjectArguments::New(0);
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::MethodSignature<corvane::String*>(none)->ToUtf8(),
              "()Ljava/lang/String;");
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::MethodSignature<int32_t>(OneTextArgument())->ToUtf8(),
              "(Ljava/lang/String;)I");
    // The signature builder refuses a null array. Call accepts one, as the end of this test shows,
    // so the null is replaced by a single null argument before the signature is built.
    EXPECT_EQ(RaisedExceptionName([] { KestrumEngine::AndroidJNIHelper::MethodSignature<bool>(nullptr); }),
              "NullReferenceException");
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::FindMethodID<corvane::String*>(nullptr, corvane::String::New("name"),
                                                                              none, false),
              nullptr);

    // Made only now because it clears newStrings; the signature searched for below can then come
    // only from this call.
    KestrumEngine::AndroidJavaHandle* target = TypedCallTarget();
    target->Call<corvane::String*>(corvane::String::New("name"), nullptr);
    const auto& made = Current().newStrings;
    EXPECT_NE(std::find(made.begin(), made.end(), "(Ljava/lang/Object;)Ljava/lang/String;"), made.end());
}

// A zero Java array has three outcomes, chosen by the element type: texts and wrappers give an
// empty array, primitives give null, and plain objects raise even though there is nothing to
// convert.
TEST_F(AndroidTypedCallTest, ArraysFromJavaOnThisPlatform)
{
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::ArrayFromJava<corvane::Array<corvane::String*>*>(nullptr)->get_Length(),
              0);
    EXPECT_EQ(
        KestrumEngine::AndroidJNIHelper::ArrayFromJava<corvane::Array<KestrumEngine::AndroidJavaHandle*>*>(nullptr)
            ->get_Length(),
        0);
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::ArrayFromJava<corvane::Array<float>*>(nullptr), nullptr);
    EXPECT_EQ(KestrumEngine::AndroidJNIHelper::ArrayFromJava<corvane::Array<int8_t>*>(nullptr), nullptr);
    EXPECT_EQ(RaisedExceptionName(
                  [] { KestrumEngine::AndroidJNIHelper::ArrayFromJava<corvane::Array<corvane::Object*>*>(nullptr); }),
              "Exception");
}
}
