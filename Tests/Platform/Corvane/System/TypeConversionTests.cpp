/*
 * Drives the runtime's value conversions with boxed numbers, strings and null, and compares
 * results as text. Converted turns a conversion into one string, whether it ends in a value, a
 * null, a result of the wrong class or a script exception, so a single table can list successes
 * and failures side by side. A second test calls the typed shortcuts directly and pins down where
 * their handling of null differs from the general route.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <limits>

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using System::Convert;

class TypeConversion : public CorvaneTest
{
};

template<class T>
Object* Boxed(T value)
{
    return Box(ClassOf<T>(), &value);
}

// The converted value as text ("True", "12", "1.5", "x"), or the exception's class.
std::string Converted(Object* value, const Class& target)
{
    try
    {
        Object* result = Convert::ChangeType(value, target);
        if (result == nullptr)
            return "null";
        // Compared before the text, because a long 255 and a byte 255 both print as "255" and a
        // missed conversion would otherwise pass.
        if (&result->GetClass() != &target)
            return std::string("wrong class ") + result->GetClass().GetName();
        return Convert::ToString(result)->ToUtf8();
    }
    catch (const ScriptThrow& thrown)
    {
        // Script exceptions alone become text; a C++ exception of another type leaves this
        // function and fails the test.
        return thrown.GetException()->GetClass().GetName();
    }
}

TEST_F(TypeConversion, ChangeTypeTable)
{
    struct Case
    {
        const char* name;
        Object* value;
        // A reference, since Converted compares classes by address and a copied Class would never
        // match.
        const Class& target;
        const char* expected;
    };
    // Rows come in pairs around a limit or a rule: 2.5 gives 2 and 3.5 gives 4, which neither
    // truncation nor rounding halves up would produce together, and 255 fits a byte where 256
    // overflows. The sum 0.1 + 0.2 is slightly above 0.3 as a double, so its row also fixes how
    // many digits the text keeps.
    const Case cases[] = {
        {"double to int rounds half to even", Boxed(2.5), ClassOf<int32_t>(), "2"},
        {"double to int rounds 3.5 up", Boxed(3.5), ClassOf<int32_t>(), "4"},
        {"negative double to int", Boxed(-1.5), ClassOf<int32_t>(), "-2"},
        {"double beyond int", Boxed(3e9), ClassOf<int32_t>(), "OverflowException"},
        {"NaN to long", Boxed(std::numeric_limits<double>::quiet_NaN()), ClassOf<int64_t>(), "OverflowException"},
        {"long to byte", Boxed(int64_t{255}), ClassOf<uint8_t>(), "255"},
        {"long beyond byte", Boxed(int64_t{256}), ClassOf<uint8_t>(), "OverflowException"},
        {"negative to unsigned", Boxed(-1), ClassOf<uint32_t>(), "OverflowException"},
        {"huge unsigned to long", Boxed(std::numeric_limits<uint64_t>::max()), ClassOf<int64_t>(), "OverflowException"},
        {"text to int", String::New(" 42 "), ClassOf<int32_t>(), "42"},
        {"bad text to int", String::New("4x"), ClassOf<int32_t>(), "FormatException"},
        {"text to double", String::New("1.5"), ClassOf<double>(), "1.5"},
        {"int to double", Boxed(7), ClassOf<double>(), "7"},
        {"bool to int", Boxed(true), ClassOf<int32_t>(), "1"},
        {"int to bool", Boxed(-3), ClassOf<bool>(), "True"},
        {"text to bool", String::New(" false "), ClassOf<bool>(), "False"},
        {"bad text to bool", String::New("yes"), ClassOf<bool>(), "FormatException"},
        {"char to int", Boxed(u'A'), ClassOf<int32_t>(), "65"},
        {"int to char", Boxed(66), ClassOf<char16_t>(), "B"},
        {"char to double", Boxed(u'A'), ClassOf<double>(), "InvalidCastException"},
        {"text to char", String::New("xy"), ClassOf<char16_t>(), "FormatException"},
        {"double to text", Boxed(0.1 + 0.2), ClassOf<String>(), "0.3"},
        {"null to int", nullptr, ClassOf<int32_t>(), "InvalidCastException"},
        {"null to text", nullptr, ClassOf<String>(), "null"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Converted(item.value, item.target), item.expected);
    }
}

TEST_F(TypeConversion, ShortcutsFollowTheSameRules)
{
    String* text = String::New("same");
    // Compares pointers: a string already is an Object, so the same instance must come back.
    EXPECT_EQ(Convert::ChangeType(text, ClassOf<Object>()), text);
    EXPECT_EQ(Convert::ToInt32(2.5), 2);
    // The cast picks the string overload. Null text gives 0 here, whereas ChangeType raises
    // InvalidCastException for null to int.
    EXPECT_EQ(Convert::ToInt32(static_cast<String*>(nullptr)), 0);
    // Below the 32-bit minimum, so parsing through an int would fail.
    EXPECT_EQ(Convert::ToInt64(String::New("-9000000000")), -9000000000);
    EXPECT_EQ(Convert::ToDouble(String::New("1e300")), 1e300);
    EXPECT_TRUE(Convert::ToBoolean(String::New("TRUE")));
    // The low 32 bits of this value are all zero, so plain truncation would quietly return 0.
    EXPECT_THROW(Convert::ToInt32(int64_t{1} << 40), ScriptThrow);
    // Null becomes an empty string here, while ChangeType to String keeps it null.
    EXPECT_EQ(Convert::ToString(static_cast<Object*>(nullptr))->GetLength(), 0);
}
}
