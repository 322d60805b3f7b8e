/*
 * Checks how enum values turn into text, numbers and boxed objects and back, using two small enums
 * registered through the platform's macros. One is a flags enum over a signed 32-bit type, the
 * other a plain enum over an unsigned byte, so the tests see both ways of formatting and two
 * number ranges. Most calls name the enum by its class object and carry the value as a 64-bit
 * integer; the template forms work on the enum type itself.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace EnumFixtures
{
corvane::Assembly& EnumAssembly();

// Coins, Gems and Chest are single bits, and Everything is all three together, so the value 7 has
// a name of its own as well as a possible list.
enum class Reward : int32_t
{
    None = 0,
    Coins = 1,
    Gems = 2,
    Chest = 4,
    Everything = 7,
};
CORVANE_DECLARE_ENUM(Reward)

enum class Tier : uint8_t
{
    // The values are declared out of order, which lets the tests see that names and values come
    // back sorted. 200 would be negative as a signed byte, so Low, Middle, High also shows that
    // the order is unsigned.
    High = 200,
    Low = 1,
    Middle = 50,
};
CORVANE_DECLARE_ENUM(Tier)

CORVANE_ASSEMBLY(EnumAssembly, "EnumTests.dll")
CORVANE_DEFINE_ENUM(Reward, EnumAssembly, "Tests", "Reward", corvane::kClassPublic,
                    corvane::ClassAttributes<System::FlagsAttribute>(), CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(Coins), CORVANE_ENUM_VALUE(Gems), CORVANE_ENUM_VALUE(Chest),
                    CORVANE_ENUM_VALUE(Everything))
CORVANE_DEFINE_ENUM(Tier, EnumAssembly, "Tests", "Tier", corvane::kClassPublic, CORVANE_ENUM_VALUE(High),
                    CORVANE_ENUM_VALUE(Low), CORVANE_ENUM_VALUE(Middle))
}

namespace
{
using namespace corvane;
using namespace EnumFixtures;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::EnumServices;

class Enums : public CorvaneTest
{
};

TEST_F(Enums, TextOfValuesAndFlagCombinations)
{
    struct Case
    {
        int64_t value;
        const char* expected;
    };
    // An exact name wins over a list, so 7 is Everything. 3 is split into 1 and 2. In 9, the bit 8
    // has no name, so the whole value is written as a number and Coins is not mentioned.
    const Case rewards[] = {
        {0, "None"}, {2, "Gems"}, {3, "Coins, Gems"}, {7, "Everything"}, {5, "Coins, Chest"}, {8, "8"}, {9, "9"},
    };
    for (const Case& item : rewards)
    {
        SCOPED_TRACE(item.value);
        EXPECT_EQ(EnumServices::Format(ClassOf<Reward>(), item.value), item.expected);
    }
    // Not a flags enum: combinations are numbers.
    EXPECT_EQ(EnumServices::Format(ClassOf<Tier>(), 51), "51");
    EXPECT_EQ(EnumServices::ToString(Tier::High)->ToUtf8(), "High");
}

TEST_F(Enums, ParseNamesListsAndNumbers)
{
    struct Case
    {
        const char* text;
        bool ignoreCase;
        const char* expected; // the value's text, or the exception's class
    };
    // Spaces around names are ignored, but an empty name after a comma is not. Numbers need not
    // match a defined value, only fit the underlying type: -1 passes, while 99999999999 is too
    // large for 32 bits.
    const Case cases[] = {
        {"Gems", false, "Gems"},
        {" Coins , Chest ", false, "Coins, Chest"},
        {"gems", true, "Gems"},
        {"gems", false, "ArgumentException"},
        {"3", false, "Coins, Gems"},
        {"-1", false, "-1"},
        {"99999999999", false, "OverflowException"},
        {"", false, "ArgumentException"},
        {"Coins,", false, "ArgumentException"},
        {"Diamonds", false, "ArgumentException"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        std::string text;
        // Parse gives a number, which is formatted again for the comparison. If either call
        // raises, the exception's class name is compared instead, so one column can hold both
        // kinds of result.
        const std::string raised = RaisedClass([&] {
            text = EnumServices::Format(
                ClassOf<Reward>(), EnumServices::Parse(ClassOf<Reward>(), String::New(item.text), item.ignoreCase));
        });
        EXPECT_EQ(raised.empty() ? text : raised, item.expected);
    }
    EXPECT_EQ(EnumServices::Parse<Tier>(String::New("Middle")), Tier::Middle);
    // The limit follows the underlying type: 255 is the largest value of an unsigned byte.
    EXPECT_EQ(RaisedClass([] { EnumServices::Parse<Tier>(String::New("256")); }), "OverflowException");
    // Starts at a value other than 0, so the check below shows that a failed TryParse writes 0 and
    // does not leave the variable alone.
    int64_t value = 5;
    EXPECT_FALSE(EnumServices::TryParse(ClassOf<Reward>(), String::New("Nope"), false, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(EnumServices::TryParse(ClassOf<Reward>(), String::New("Chest"), false, value));
    EXPECT_EQ(value, 4);
    // int32_t is a number type and not an enum, so it is refused although the text is a valid
    // number.
    EXPECT_EQ(RaisedClass([] { EnumServices::Parse(ClassOf<int32_t>(), String::New("1")); }), "ArgumentException");
}

TEST_F(Enums, NamesValuesAndDefinitions)
{
    Array<String*>* names = EnumServices::GetNames(ClassOf<Tier>());
    ASSERT_EQ(names->GetLength(), 3u);
    EXPECT_EQ((*names)[0]->ToUtf8(), "Low");
    EXPECT_EQ((*names)[2]->ToUtf8(), "High");
    ArrayBase* values = EnumServices::GetValues(ClassOf<Tier>());
    // The array's elements have the enum's own class and not that of the byte beneath it.
    EXPECT_EQ(&values->GetElementClass(), &ClassOf<Tier>());
    // Index 1 is Middle because 50 lies between 1 and 200; in the order of declaration it would be
    // Low.
    EXPECT_EQ(*static_cast<Tier*>(values->GetElementAddress(1)), Tier::Middle);

    Tier middle = Tier::Middle;
    uint8_t fifty = 50;
    uint8_t fiftyOne = 51;
    int32_t wrongType = 50;
    // A value may come boxed as the enum or as its exact underlying type. A boxed int32_t raises
    // an exception even though its number, 50, is defined.
    EXPECT_TRUE(EnumServices::IsDefined(ClassOf<Tier>(), Box(ClassOf<Tier>(), &middle)));
    EXPECT_TRUE(EnumServices::IsDefined(ClassOf<Tier>(), Box(ClassOf<uint8_t>(), &fifty)));
    EXPECT_FALSE(EnumServices::IsDefined(ClassOf<Tier>(), Box(ClassOf<uint8_t>(), &fiftyOne)));
    EXPECT_TRUE(EnumServices::IsDefined(ClassOf<Tier>(), String::New("Low")));
    // Names are compared with regard to case.
    EXPECT_FALSE(EnumServices::IsDefined(ClassOf<Tier>(), String::New("low")));
    EXPECT_EQ(RaisedClass([&] { EnumServices::IsDefined(ClassOf<Tier>(), Box(ClassOf<int32_t>(), &wrongType)); }),
              "ArgumentException");
}

TEST_F(Enums, ConvertChangesTypeToAndFromEnums)
{
    int32_t two = 2;
    Object* fromNumber = System::Convert::ChangeType(Box(ClassOf<int32_t>(), &two), ClassOf<Reward>());
    // Stops the test if the class is wrong, as the cast on the next line relies on it.
    ASSERT_EQ(&fromNumber->GetClass(), &ClassOf<Reward>());
    EXPECT_EQ(*static_cast<Reward*>(Unbox(fromNumber)), Reward::Gems);
    Object* fromText = System::Convert::ChangeType(String::New("Coins, Chest"), ClassOf<Reward>());
    // 5 is Coins and Chest together and has no enumerator of its own, hence the cast.
    EXPECT_EQ(*static_cast<Reward*>(Unbox(fromText)), static_cast<Reward>(5));
    EXPECT_EQ(System::Convert::ToString(fromText)->ToUtf8(), "Coins, Chest");
    EXPECT_EQ(System::Convert::ToInt32(fromText), 5);
    // 300 does not fit in a byte. The conversion has to raise and not cut the number down to 44.
    int32_t big = 300;
    EXPECT_EQ(RaisedClass([&] { System::Convert::ChangeType(Box(ClassOf<int32_t>(), &big), ClassOf<Tier>()); }),
              "OverflowException");
}
}
