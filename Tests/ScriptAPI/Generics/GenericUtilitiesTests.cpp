/*
 * Tests the generic helpers that cast boxed values, read members by name, walk nested
 * dictionaries, copy collections, check event data and turn numbers into enumeration arguments. A
 * small set of script classes is declared and registered first, because the helpers work on their
 * class data, and the tests then pass instances and boxed values through each helper. Failures are
 * checked by the name of the script exception raised. The helpers differ in strictness: a cast
 * refuses a value of another type, while a path lookup converts it or returns the caller's
 * fallback.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Generics/DictionaryPaths.h"
#include "ScriptAPI/Generics/IntToEnumCallback.h"
#include "ScriptAPI/Generics/MemberValues.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace GenericUtilityFixtures
{
// Gives the fixture types an assembly of their own, which every definition below names.
CORVANE_ASSEMBLY(GenericUtilityTestsAssembly, "ScriptAPIGenericUtilityTests.dll")

enum class Tier : int32_t
{
    // The values are explicit because the tests compare them as numbers: a boxed 2 has to read as
    // High, and Low as 1.
    Low = 1,
    High = 2,
};
CORVANE_DECLARE_ENUM(Tier)

// A field, a property and a parameterless method of every value kind the readers take.
class Gauge : public corvane::Object
{
    CORVANE_CLASS(Gauge, corvane::Object)
    float get_Level() { return 0.75f; }
    corvane::String* Describe() { return corvane::String::New("gauge"); }
    float Scale(float factor) { return factor; } // not parameterless
    float reading = 1.5f;
    corvane::String* label = nullptr;
};

// Shares nothing with Gauge but the base class, which makes it the wrong event data for a helper
// that requires a Gauge.
class OtherData : public corvane::Object
{
    CORVANE_CLASS(OtherData, corvane::Object)
};

// Callback targets that record what they were handed.
class NumberObserver : public corvane::Object
{
    CORVANE_CLASS(NumberObserver, corvane::Object)
    static void OnTier(corvane::Object* value, Tier tier)
    {
        s_Value = value;
        s_Tier = tier;
    }
    static void OnGauge(corvane::Object* value, Gauge* gauge)
    {
        s_Value = value;
        s_Gauge = gauge;
    }
    // Static because the observing methods are static and are bound without a target. Nothing
    // resets these fields, so each check has to follow its own call directly.
    static inline corvane::Object* s_Value = nullptr;
    static inline Tier s_Tier = Tier::Low;
    static inline Gauge* s_Gauge = nullptr;
};

// Made and run by CreateAndRun.
class Countdown : public corvane::Object
{
    CORVANE_CLASS(Countdown, corvane::Object)
    int32_t Run() { return --m_Remaining; }
    // Starts at 3 so that the first Run on a new instance returns 2; a reused instance would
    // return 1.
    int32_t m_Remaining = 3;
};
}

namespace GenericUtilityFixtures
{
CORVANE_DEFINE_ENUM(Tier, GenericUtilityTestsAssembly, "Tests", "Tier", corvane::kClassPublic, CORVANE_ENUM_VALUE(Low),
                    CORVANE_ENUM_VALUE(High))
}

// Scale is registered like the other methods, so the test that asks for it fails because of its
// parameter and not because the name is unknown.
CORVANE_DEFINE_CLASS(GenericUtilityFixtures::Gauge, GenericUtilityFixtures::GenericUtilityTestsAssembly, "Tests",
                     "Gauge", corvane::kClassPublic, CORVANE_METHOD(get_Level), CORVANE_METHOD(Describe),
                     CORVANE_METHOD(Scale), CORVANE_FIELD(reading, corvane::kFieldPublic),
                     CORVANE_FIELD(label, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GenericUtilityFixtures::NumberObserver, GenericUtilityFixtures::GenericUtilityTestsAssembly,
                     "Tests", "NumberObserver", corvane::kClassPublic, CORVANE_METHOD(OnTier), CORVANE_METHOD(OnGauge))
CORVANE_DEFINE_CLASS(GenericUtilityFixtures::Countdown, GenericUtilityFixtures::GenericUtilityTestsAssembly, "Tests",
                     "Countdown", corvane::kClassPublic, CORVANE_METHOD(Run))
CORVANE_DEFINE_CLASS(GenericUtilityFixtures::OtherData, GenericUtilityFixtures::GenericUtilityTestsAssembly, "Tests",
                     "OtherData", corvane::kClassPublic)

namespace
{
using namespace GenericUtilityFixtures;
using kestrum::test::RaisedExceptionName;
using KestrumEngine::CastValue;
using KestrumEngine::GetMemberValue;
using KestrumEngine::GetValueByPath;
using KestrumEngine::ObjectDictionary;

class GenericUtilitiesTest : public kestrum::test::ScriptMathTest
{
protected:
    // The class comes from T and not from the number: Boxed<int32_t>(1) and Boxed<int64_t>(1) hold
    // the same value in different types, and the cast tests depend on that difference.
    template<class T>
    static corvane::Object* Boxed(T value)
    {
        return corvane::Box(corvane::ClassOf<T>(), &value);
    }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
    // The field initialisers take effect on an object made this way: a test reads 1.5 from a gauge
    // whose reading nobody has set.
    static Gauge* NewGauge() { return static_cast<Gauge*>(corvane::NewObject(corvane::ClassOf<Gauge>())); }
};

TEST_F(GenericUtilitiesTest, CastValueUnboxesItsOwnTypeAndEnumerationsOfTheSameWidthOnly)
{
    EXPECT_EQ(CastValue<int32_t>(Boxed<int32_t>(42)), 42);
    // An enumeration and an integer of the same width pass for each other in both directions,
    // without any check of the type name.
    EXPECT_EQ(CastValue<Tier>(Boxed<int32_t>(2)), Tier::High);
    EXPECT_EQ(CastValue<int32_t>(Boxed(Tier::Low)), 1);
    EXPECT_DOUBLE_EQ(CastValue<double>(Boxed(2.5)), 2.5);
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* raised;
    };
    // Null raises a null reference for a value type, and a wrong type raises an invalid cast. The
    // int64 rows hold 1, which would fit an int, yet it is not narrowed. The last row carries its
    // own check, because null cast to a class comes back as null.
    const Case cases[] = {
        {"null as a value type", [] { CastValue<int32_t>(nullptr); }, "NullReferenceException"},
        {"a float as int", [] { CastValue<int32_t>(Boxed(1.0f)); }, "InvalidCastException"},
        {"an int64 as int", [] { CastValue<int32_t>(Boxed<int64_t>(1)); }, "InvalidCastException"},
        {"an int64 as an int enumeration", [] { CastValue<Tier>(Boxed<int64_t>(1)); }, "InvalidCastException"},
        {"a string as a gauge", [] { CastValue<Gauge*>(Text("x")); }, "InvalidCastException"},
        {"null as a class", [] { EXPECT_EQ(CastValue<Gauge*>(nullptr), nullptr); }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RaisedExceptionName(c.call), c.raised);
    }
}

TEST_F(GenericUtilitiesTest, GetMemberValueReadsAFieldAPropertyOrAMethodResultByKind)
{
    Gauge* gauge = NewGauge();
    gauge->label = Text("dial");
    // The last argument is the kind of member: 0 reads a field, 1 a property and 2 the result of a
    // method.
    EXPECT_FLOAT_EQ(GetMemberValue<float>(gauge, Text("reading"), 0), 1.5f);
    // No field is called Level. The property is found through its getter, get_Level.
    EXPECT_FLOAT_EQ(GetMemberValue<float>(gauge, Text("Level"), 1), 0.75f);
    EXPECT_EQ(GetMemberValue<corvane::String*>(gauge, Text("Describe"), 2)->ToUtf8(), "gauge");
    EXPECT_EQ(GetMemberValue<corvane::String*>(gauge, Text("label"), 0)->ToUtf8(), "dial");
    // Any other kind reads nothing, not even a member that does not exist.
    EXPECT_FLOAT_EQ(GetMemberValue<float>(gauge, Text("absent"), 3), 0.0f);
    EXPECT_EQ(GetMemberValue<corvane::String*>(gauge, Text("label"), -1), nullptr);
}

TEST_F(GenericUtilitiesTest, GetMemberValueRaisesForANullTargetAMissingMemberOrAValueOfAnotherType)
{
    Gauge* gauge = NewGauge();
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* raised;
    };
    // Three of these names do exist on Gauge, but not in the form asked for: Level is a property
    // read as a field, reading is a field read as a property, and Scale needs an argument. The
    // last row finds its member and fails on the type of the value.
    const Case cases[] = {
        {"null target", [] { GetMemberValue<float>(nullptr, Text("reading"), 0); }, "NullReferenceException"},
        {"missing field", [&] { GetMemberValue<float>(gauge, Text("Level"), 0); }, "NullReferenceException"},
        {"missing property", [&] { GetMemberValue<float>(gauge, Text("reading"), 1); }, "NullReferenceException"},
        {"method with parameters", [&] { GetMemberValue<float>(gauge, Text("Scale"), 2); }, "NullReferenceException"},
        {"float read as string", [&] { GetMemberValue<corvane::String*>(gauge, Text("reading"), 0); },
         "InvalidCastException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RaisedExceptionName(c.call), c.raised);
    }
}

TEST_F(GenericUtilitiesTest, GetValueByPathFollowsNestedDictionariesAndFallsBackOnAnyFailure)
{
    ObjectDictionary* inner = ObjectDictionary::New();
    // Stored as an int64 and read below as an int. A path lookup converts between number types,
    // where CastValue would raise.
    inner->set_Item(Text("count"), Boxed<int64_t>(7));
    inner->set_Item(Text("name"), Text("seven"));
    inner->set_Item(Text("nothing"), nullptr);
    ObjectDictionary* root = ObjectDictionary::New();
    root->set_Item(Text("inner"), inner);
    root->set_Item(Text("flat"), Text("not a dictionary"));
    root->set_Item(Text("top"), Boxed<double>(3.0));
    struct Case
    {
        const char* path;
        int32_t expected;
    };
    // The fallback is -1, a value that no dictionary here holds, so getting it back means that the
    // lookup failed. For "inner.count" the first key gives the inner dictionary and the second its
    // 7; "inner.count.more" fails because that 7 has no keys of its own.
    const Case cases[] = {
        {"inner.count", 7},       // an int64 converted to int
        {"top", 3},               // a double converted to int
        {"inner.missing", -1},    // missing last key
        {"absent.count", -1},     // missing first key
        {"flat.count", -1},       // the first key holds a value that is not a dictionary
        {"inner.name", -1},       // text that is no number
        {"inner.nothing", -1},    // null converted to a value type
        {"inner.count.more", -1}, // a value where a dictionary is needed
        {"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetValueByPath<int32_t>(root, Text(c.path), -1), c.expected);
    }
    // The same path gave the fallback when read as an int; read as a string, it returns the text.
    EXPECT_EQ(GetValueByPath<corvane::String*>(root, Text("inner.name"), nullptr)->ToUtf8(), "seven");
    // A null dictionary or a null path also gives the fallback and raises nothing.
    EXPECT_EQ(GetValueByPath<int32_t>(nullptr, Text("top"), -1), -1);
    EXPECT_EQ(GetValueByPath<int32_t>(root, static_cast<corvane::String*>(nullptr), -1), -1);
}

TEST_F(GenericUtilitiesTest, CollectionToArrayCopiesTheElementsInOrder)
{
    auto* list = System::Collections::Generic::List<corvane::String*>::New();
    list->Add(Text("a"));
    // A null element has to keep its place, so the copy has length 3 and "c" stays at index 2.
    list->Add(nullptr);
    list->Add(Text("c"));
    // The template argument names the element class without a pointer, while the array holds
    // pointers to it.
    corvane::Array<corvane::String*>* copy = KestrumEngine::CollectionToArray<corvane::String>(list);
    ASSERT_EQ(copy->GetLength(), 3u);
    EXPECT_EQ((*copy)[0]->ToUtf8(), "a");
    EXPECT_EQ((*copy)[1], nullptr);
    EXPECT_EQ((*copy)[2]->ToUtf8(), "c");
    // A null collection raises instead of giving an empty array. The cast gives the null a list
    // type from which the template can work out its collection.
    EXPECT_EQ(RaisedExceptionName([] {
                  KestrumEngine::CollectionToArray<corvane::String>(
                      static_cast<System::Collections::Generic::List<corvane::String*>*>(nullptr));
              }),
              "NullReferenceException");
}

TEST_F(GenericUtilitiesTest, CreateAndRunRunsANewInstance)
{
    EXPECT_EQ(KestrumEngine::CreateAndRun<Countdown>(), 2);
    EXPECT_EQ(KestrumEngine::CreateAndRun<Countdown>(), 2) << "each call makes its own";
}

TEST_F(GenericUtilitiesTest, RequireEventDataTypePassesItsTypeAndRefusesOthers)
{
    Gauge* gauge = NewGauge();
    // The data comes back as the same object, now typed as a Gauge.
    EXPECT_EQ(KestrumEngine::RequireEventDataType<Gauge>(gauge), gauge);
    EXPECT_EQ(RaisedExceptionName([] { KestrumEngine::RequireEventDataType<Gauge>(nullptr); }),
              "NullReferenceException");
    // Caught by hand because the message is checked as well, and RaisedExceptionName returns the
    // name alone.
    try
    {
        KestrumEngine::RequireEventDataType<Gauge>(corvane::NewObject(corvane::ClassOf<OtherData>()));
        // Reached only if the call above raised nothing.
        FAIL() << "event data of another type raises";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "ArgumentException");
        const std::string message = thrown.GetException()->get_Message()->ToUtf8();
        // The message has to name both types, the one received and the one required, with their
        // namespaces.
        EXPECT_NE(message.find("Tests.OtherData"), std::string::npos) << message;
        EXPECT_NE(message.find("Tests.Gauge"), std::string::npos) << message;
    }
}

TEST_F(GenericUtilitiesTest, IntToEnumCallbackHandsTheNumberOnAsTheCallbacksType)
{
    using TierCallback = KestrumEngine::IntToEnumCallback<Tier>;
    using GaugeCallback = KestrumEngine::IntToEnumCallback<Gauge*>;
    // The target is null because OnTier is static. The 2 is its parameter count, and a failed
    // lookup would be dereferenced as null here.
    auto* onTier = static_cast<TierCallback::Callback*>(
        System::MulticastDelegate::New(corvane::ClassOf<TierCallback::Callback>(), nullptr,
                                       *corvane::ClassOf<NumberObserver>().FindMethod("OnTier", 2)));
    corvane::Object* value = Text("passed through");
    TierCallback::New(onTier)->Invoke(value, 2);
    // Compares pointers: the first argument has to arrive as the same object and not as a copy.
    EXPECT_EQ(NumberObserver::s_Value, value);
    EXPECT_EQ(NumberObserver::s_Tier, Tier::High);
    // 77 is neither Low nor High. It arrives unchanged, since the number is not checked against
    // the named values.
    TierCallback::New(onTier)->Invoke(nullptr, 77);
    EXPECT_EQ(static_cast<int32_t>(NumberObserver::s_Tier), 77) << "any number of the width passes";

    auto* onGauge = static_cast<GaugeCallback::Callback*>(
        System::MulticastDelegate::New(corvane::ClassOf<GaugeCallback::Callback>(), nullptr,
                                       *corvane::ClassOf<NumberObserver>().FindMethod("OnGauge", 2)));
    // The callback type decides whether a number can be handed on: the int becomes a Tier, but it
    // can never be a Gauge.
    EXPECT_EQ(RaisedExceptionName([&] { GaugeCallback::New(onGauge)->Invoke(value, 1); }), "InvalidCastException");
    EXPECT_EQ(RaisedExceptionName([] { TierCallback::New(nullptr)->Invoke(nullptr, 1); }), "NullReferenceException");
    // The class name carries the number of type parameters after the backquote, and not the type
    // Tier itself.
    EXPECT_STREQ(corvane::ClassOf<TierCallback>().GetName(), "IntToEnumCallback`1");
}
}
