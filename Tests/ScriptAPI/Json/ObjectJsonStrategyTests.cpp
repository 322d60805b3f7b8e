#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeOffset.h"
#include "Platform/Corvane/System/Guid.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/Json/ObjectJsonStrategy.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ObjectJsonStrategyFixtures
{
CORVANE_ASSEMBLY(ObjectJsonStrategyTestsAssembly, "ScriptAPIObjectJsonStrategyTests.dll")

enum class Weather : int32_t
{
    Sunny = 0,
    Rainy = 3,
};
CORVANE_DECLARE_ENUM(Weather)

// One member of every visibility: only the public instance ones are written.
class Forecast : public corvane::Object
{
    CORVANE_CLASS(Forecast, corvane::Object)
    int32_t get_Days() { return 3; }
    int32_t get_Secret() { return 7; } // its getter is registered as private
    static int32_t get_Shared() { return 9; }
    corvane::String* city = nullptr;   // public
    int32_t version = 2;               // public, read-only
    int32_t hidden = 5;                // private
    static inline int32_t s_Count = 4; // public static
    Weather weather = Weather::Rainy;  // public enum
};

class FailingForecast : public corvane::Object
{
    CORVANE_CLASS(FailingForecast, corvane::Object)
    corvane::String* get_Broken();
};

corvane::String* FailingForecast::get_Broken()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "broken getter");
}

// Counts the getter collections the cache asks for.
class CountingStrategy : public KestrumEngine::ObjectJsonStrategy
{
    CORVANE_CLASS(CountingStrategy, KestrumEngine::ObjectJsonStrategy)
    Getters* CollectGetters(System::Type* type) override
    {
        ++s_Collections;
        return ObjectJsonStrategy::CollectGetters(type);
    }
    static inline int s_Collections = 0;
};
}

namespace ObjectJsonStrategyFixtures
{
CORVANE_DEFINE_ENUM(Weather, ObjectJsonStrategyTestsAssembly, "Tests", "Weather", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Sunny), CORVANE_ENUM_VALUE(Rainy))
}

CORVANE_DEFINE_CLASS(ObjectJsonStrategyFixtures::Forecast, ObjectJsonStrategyFixtures::ObjectJsonStrategyTestsAssembly,
                     "Tests", "Forecast", corvane::kClassPublic, CORVANE_METHOD(get_Days),
                     CORVANE_METHOD(get_Secret, corvane::kMethodPrivate), CORVANE_METHOD(get_Shared),
                     CORVANE_FIELD(city, corvane::kFieldPublic),
                     CORVANE_FIELD(version, corvane::kFieldPublic | corvane::kFieldInitOnly),
                     CORVANE_FIELD(hidden, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Count, corvane::kFieldPublic),
                     CORVANE_FIELD(weather, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ObjectJsonStrategyFixtures::FailingForecast,
                     ObjectJsonStrategyFixtures::ObjectJsonStrategyTestsAssembly, "Tests", "FailingForecast",
                     corvane::kClassPublic, CORVANE_METHOD(get_Broken))
CORVANE_DEFINE_CLASS(ObjectJsonStrategyFixtures::CountingStrategy,
                     ObjectJsonStrategyFixtures::ObjectJsonStrategyTestsAssembly, "Tests", "CountingStrategy",
                     corvane::kClassPublic)

namespace
{
using namespace ObjectJsonStrategyFixtures;
using KestrumEngine::MemberAccess;
using KestrumEngine::ObjectJsonStrategy;
using KestrumEngine::ScriptJson;

class ObjectJsonStrategyTest : public kestrum::test::ScriptMathTest
{
protected:
    static std::string Write(corvane::Object* value, corvane::Object* strategy = ObjectJsonStrategy::New())
    {
        corvane::String* text = ScriptJson::ToJsonText(value, strategy);
        return text != nullptr ? text->ToUtf8() : "<null>";
    }
    template<class T>
    static corvane::Object* Boxed(T value)
    {
        return corvane::Box(corvane::ClassOf<T>(), &value);
    }
};

TEST_F(ObjectJsonStrategyTest, WritesPublicInstancePropertiesAndFieldsOnly)
{
    auto* forecast = static_cast<Forecast*>(corvane::NewObject(corvane::ClassOf<Forecast>()));
    forecast->city = corvane::String::New("Oslo");
    EXPECT_EQ(Write(forecast), "{\"Days\":3,\"city\":\"Oslo\",\"version\":2,\"weather\":3}");
}

TEST_F(ObjectJsonStrategyTest, KnownTypesHaveFixedForms)
{
    const System::DateTime date = System::DateTime::Create(2024, 2, 29, 13, 45, 30, 250, System::DateTime::kUtc);
    const System::DateTimeOffset offset =
        System::DateTimeOffset::Create(System::DateTime::Create(2024, 2, 29, 15, 45, 30, 250),
                                       System::TimeSpan::FromTicks(2 * System::TimeSpan::kTicksPerHour));
    const System::Guid guid = System::Guid::Parse(corvane::String::New("0f8fad5b-d9cb-469f-a165-70867728950e"));
    struct Case
    {
        const char* what;
        corvane::Object* value;
        const char* text;
    };
    const Case cases[] = {
        {"date in universal time", Boxed(date), "\"2024-02-29T13:45:30.250Z\""},
        {"date-time offset in universal time", Boxed(offset), "\"2024-02-29T13:45:30.250Z\""},
        {"guid", Boxed(guid), "\"0f8fad5b-d9cb-469f-a165-70867728950e\""},
        {"uri", System::Uri::New(corvane::String::New("https://example.org/a?b=1")), "\"https://example.org/a?b=1\""},
        {"enum as a number", Boxed(Weather::Rainy), "3"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Write(test.value), test.text);
    }
}

TEST_F(ObjectJsonStrategyTest, GettersAreCollectedOncePerType)
{
    CountingStrategy::s_Collections = 0;
    auto* strategy = static_cast<CountingStrategy*>(corvane::NewObject(corvane::ClassOf<CountingStrategy>()));
    strategy->Construct();
    Write(corvane::NewObject(corvane::ClassOf<Forecast>()), strategy);
    Write(corvane::NewObject(corvane::ClassOf<Forecast>()), strategy);
    EXPECT_EQ(CountingStrategy::s_Collections, 1);
}

TEST_F(ObjectJsonStrategyTest, AGetterErrorComesOutOfTheWrite)
{
    EXPECT_EQ(
        kestrum::test::RaisedExceptionName([] { Write(corvane::NewObject(corvane::ClassOf<FailingForecast>())); }),
        "InvalidOperationException");
}

TEST_F(ObjectJsonStrategyTest, FindsTheLengthConstructorOfArraysAndTheDefaultOneOfClasses)
{
    System::Type* arrayType = System::Type::From(corvane::Array<int32_t>::New(0)->GetClass());
    System::Reflection::ConstructorInfo* length =
        MemberAccess::FindConstructor(arrayType, ObjectJsonStrategy::LengthArgumentTypes());
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->GetParameters()->get_Length(), 1);
    EXPECT_EQ(MemberAccess::FindConstructor(arrayType, ObjectJsonStrategy::NoTypes()), nullptr);

    auto* strategy = ObjectJsonStrategy::New();
    KestrumEngine::InstanceFactory* factory = strategy->constructorCache->get_Item(arrayType);
    ASSERT_NE(factory, nullptr);
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = Boxed(int32_t{4});
    auto* made = static_cast<corvane::ArrayBase*>(factory->Invoke(arguments));
    EXPECT_EQ(made->get_Length(), 4);
}

TEST_F(ObjectJsonStrategyTest, SettersLeaveOutReadOnlyFields)
{
    auto* strategy = ObjectJsonStrategy::New();
    ObjectJsonStrategy::Setters* setters =
        strategy->setterCache->get_Item(System::Type::From(corvane::ClassOf<Forecast>()));
    EXPECT_TRUE(setters->ContainsKey(corvane::String::New("city")));
    EXPECT_FALSE(setters->ContainsKey(corvane::String::New("version")));
    EXPECT_FALSE(setters->ContainsKey(corvane::String::New("hidden")));
    auto* forecast = static_cast<Forecast*>(corvane::NewObject(corvane::ClassOf<Forecast>()));
    setters->get_Item(corvane::String::New("city")).value->Invoke(forecast, corvane::String::New("Bergen"));
    EXPECT_EQ(forecast->city->ToUtf8(), "Bergen");
}
}
