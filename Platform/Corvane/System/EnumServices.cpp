/*
 * Parses, formats and lists enum values using the literal fields of the enum's class. Members
 * collects those fields afresh on each call as name and value pairs, sorted by unsigned value, and
 * the services search that list. Values travel as int64, and Widen brings them to one canonical
 * form so that plain equality works whatever the underlying type. Underlying is also the check
 * that a class is an enum, so some methods call it just for the exception.
 */
#include "Platform/Corvane/System/EnumServices.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace System
{
namespace
{
struct EnumMember
{
    // Points at the name held by the class's field and is not owned here.
    const char* name;
    int64_t value;
};

[[noreturn]] void RaiseArgument(const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

const corvane::Class& Underlying(const corvane::Class& enumClass)
{
    if (!enumClass.IsEnum())
        RaiseArgument("Type provided must be an Enum.\nParameter name: enumType");
    return *enumClass.GetElementClass();
}

int UnderlyingBytes(const corvane::Class& enumClass)
{
    switch (Underlying(enumClass).GetKind())
    {
    case corvane::TypeKind::kI1:
    case corvane::TypeKind::kU1: return 1;
    case corvane::TypeKind::kI2:
    case corvane::TypeKind::kU2: return 2;
    case corvane::TypeKind::kI4:
    case corvane::TypeKind::kU4: return 4;
    // The remaining kinds count as eight bytes wide.
    default: return 8;
    }
}

bool UnderlyingIsSigned(const corvane::Class& enumClass)
{
    const corvane::TypeKind kind = Underlying(enumClass).GetKind();
    return kind == corvane::TypeKind::kI1 || kind == corvane::TypeKind::kI2 || kind == corvane::TypeKind::kI4 ||
           kind == corvane::TypeKind::kI8;
}

// A value held in the underlying type's bytes, widened as that type widens.
int64_t Widen(const corvane::Class& enumClass, uint64_t bits)
{
    const int width = UnderlyingBytes(enumClass) * 8;
    // Leaves early because shifting a 64-bit value by 64 is undefined in C++.
    if (width == 64)
        return static_cast<int64_t>(bits);
    // Clears whatever lies above the type's width, then copies the sign bit upwards. For one byte,
    // FF becomes -1 when the type is signed and stays 255 when it is not.
    bits &= (uint64_t{1} << width) - 1;
    if (UnderlyingIsSigned(enumClass) && (bits >> (width - 1)) != 0)
        bits |= ~uint64_t{0} << width;
    return static_cast<int64_t>(bits);
}

// Undoes the sign extension of Widen: -1 in a signed one-byte enum reads as 255.
uint64_t AsUnsigned(const corvane::Class& enumClass, int64_t value)
{
    const int width = UnderlyingBytes(enumClass) * 8;
    const uint64_t bits = static_cast<uint64_t>(value);
    return width == 64 ? bits : bits & ((uint64_t{1} << width) - 1);
}

std::vector<EnumMember> Members(const corvane::Class& enumClass)
{
    std::vector<EnumMember> members;
    for (const corvane::Field& field : enumClass.GetFields())
        if (field.IsLiteral())
            members.push_back({field.name, Widen(enumClass, field.literalBits)});
    // Comparing as unsigned puts negative members after the positive ones. The stable sort keeps
    // members of equal value in field order, which settles which name Format picks for them.
    std::stable_sort(members.begin(), members.end(), [&](const EnumMember& first, const EnumMember& second) {
        return AsUnsigned(enumClass, first.value) < AsUnsigned(enumClass, second.value);
    });
    return members;
}

bool IsFlags(const corvane::Class& enumClass)
{
    return enumClass.HasAttribute(corvane::ClassOf<FlagsAttribute>());
}

bool SameName(std::u16string_view text, const char* name, bool ignoreCase)
{
    if (text.size() != std::strlen(name))
        return false;
    for (size_t index = 0; index < text.size(); ++index)
    {
        const char16_t unit = text[index];
        const char expected = name[index];
        if (unit == static_cast<unsigned char>(expected))
            continue;
        // Case is folded only below 128, because tolower accepts just unsigned char values and
        // EOF, while a unit can be as large as FFFF.
        if (!ignoreCase || unit >= 128 ||
            std::tolower(static_cast<int>(unit)) != std::tolower(static_cast<unsigned char>(expected)))
            return false;
    }
    return true;
}

// Strips spaces and tabs only; a line break stays and makes the name unknown.
std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

enum class ParseOutcome
{
    kParsed,
    kUnknownName,
    kOverflow,
    kEmpty,
};

// Sets value only when it returns kParsed and failed only with kUnknownName. The failed view
// points into the caller's text, so it must be used while that text is alive.
ParseOutcome ParseText(const corvane::Class& enumClass, std::u16string_view text, bool ignoreCase, int64_t& value,
                       std::u16string_view& failed)
{
    text = Trimmed(text);
    if (text.empty())
        return ParseOutcome::kEmpty;
    // Integer text: a digit or a sign first.
    if ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'-' || text[0] == u'+')
    {
        int64_t number = 0;
        switch (corvane::ParseIntegerText(text, Globalization::AllowLeadingSign, UnderlyingBytes(enumClass),
                                          UnderlyingIsSigned(enumClass), number))
        {
        // The number need not belong to a member: any integer that fits the underlying type is
        // accepted.
        case corvane::NumberParseResult::kParsed: value = number; return ParseOutcome::kParsed;
        case corvane::NumberParseResult::kOverflow: return ParseOutcome::kOverflow;
        // Text that merely starts like a number, such as "1x", goes on to the name search and ends
        // there as an unknown name.
        case corvane::NumberParseResult::kBadFormat: break;
        }
    }
    const std::vector<EnumMember> members = Members(enumClass);
    uint64_t combined = 0;
    size_t start = 0;
    // The condition allows start to equal the size, so a trailing comma yields one more, empty
    // item, which fails as an unknown name. In "A, B" the commas are found at 1 and then at the
    // end, 4, so start becomes 5 and the loop stops.
    while (start <= text.size())
    {
        const size_t comma = std::min(text.find(u',', start), text.size());
        const std::u16string_view item = Trimmed(text.substr(start, comma - start));
        const auto match = std::find_if(members.begin(), members.end(), [&](const EnumMember& member) {
            return SameName(item, member.name, ignoreCase);
        });
        if (match == members.end())
        {
            failed = item;
            return ParseOutcome::kUnknownName;
        }
        // Combines for every enum, whether or not it carries FlagsAttribute: names worth 1 and 2
        // give 3.
        combined |= static_cast<uint64_t>(match->value);
        start = comma + 1;
    }
    value = Widen(enumClass, combined);
    return ParseOutcome::kParsed;
}
}

int64_t EnumServices::Parse(const corvane::Class& enumClass, corvane::String* text, bool ignoreCase)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("value"));
    // Called for its check alone, so that a class that is not an enum raises before the text is
    // judged.
    Underlying(enumClass);
    int64_t value = 0;
    std::u16string_view failed;
    const std::u16string_view units(text->GetChars(), static_cast<size_t>(text->GetLength()));
    switch (ParseText(enumClass, units, ignoreCase, value, failed))
    {
    case ParseOutcome::kParsed: return value;
    case ParseOutcome::kOverflow:
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException",
                                "Value was either too large or too small for the enum's underlying type.");
    case ParseOutcome::kEmpty: RaiseArgument("Must specify valid information for parsing in the string.");
    case ParseOutcome::kUnknownName: break;
    }
    // The failed item goes through a managed string to be converted from UTF-16 to UTF-8 for the
    // message.
    const corvane::String* name = corvane::String::NewUtf16(failed.data(), failed.size());
    RaiseArgument("Requested value '" + name->ToUtf8() + "' was not found.");
}

bool EnumServices::TryParse(const corvane::Class& enumClass, corvane::String* text, bool ignoreCase, int64_t& value)
{
    value = 0;
    if (text == nullptr)
        return false;
    // Even here a class that is not an enum raises instead of returning false, though null text
    // has already returned by then.
    Underlying(enumClass);
    std::u16string_view failed;
    int64_t parsed = 0;
    if (ParseText(enumClass, std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength())), ignoreCase,
                  parsed, failed) != ParseOutcome::kParsed)
        return false;
    value = parsed;
    return true;
}

corvane::Array<corvane::String*>* EnumServices::GetNames(const corvane::Class& enumClass)
{
    // Needed because Members reaches the enum check only through a literal field; a class without
    // any would otherwise give an empty array.
    Underlying(enumClass);
    const std::vector<EnumMember> members = Members(enumClass);
    auto* names = corvane::Array<corvane::String*>::New(static_cast<int64_t>(members.size()));
    for (size_t index = 0; index < members.size(); ++index)
        (*names)[index] = corvane::String::New(members[index].name);
    return names;
}

corvane::ArrayBase* EnumServices::GetValues(const corvane::Class& enumClass)
{
    const size_t width = static_cast<size_t>(UnderlyingBytes(enumClass));
    const std::vector<EnumMember> members = Members(enumClass);
    corvane::ArrayBase* values = corvane::NewArray(enumClass, static_cast<int64_t>(members.size()));
    // Copies only as many bytes as the underlying type has. Members sharing a value each get an
    // element, so the array lines up with GetNames.
    for (size_t index = 0; index < members.size(); ++index)
        std::memcpy(values->GetElementAddress(index), &members[index].value, width); // little endian
    return values;
}

bool EnumServices::IsDefined(const corvane::Class& enumClass, corvane::Object* value)
{
    if (value == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("value"));
    const corvane::Class& underlying = Underlying(enumClass);
    const std::vector<EnumMember> members = Members(enumClass);
    if (&value->GetClass() == &corvane::ClassOf<corvane::String>())
    {
        auto* text = static_cast<corvane::String*>(value);
        const std::u16string_view units(text->GetChars(), static_cast<size_t>(text->GetLength()));
        // The text is compared whole, without trimming or splitting, so "A, B" is not defined even
        // where Parse would accept it.
        return std::any_of(members.begin(), members.end(),
                           [&](const EnumMember& member) { return SameName(units, member.name, false); });
    }
    if (&value->GetClass() != &enumClass && &value->GetClass() != &underlying)
        RaiseArgument(std::string("Enum underlying type and the object must be same type or object must be a "
                                  "String. Type passed in was '") +
                      value->GetClass().GetName() + "'.");
    // Starts at zero because a narrow type fills only the low bytes. Widening then matches the
    // form used in Members; without it a boxed -1 of four bytes would not equal the member's -1.
    uint64_t bits = 0;
    std::memcpy(&bits, corvane::Unbox(value), static_cast<size_t>(UnderlyingBytes(enumClass)));
    const int64_t wanted = Widen(enumClass, bits);
    // Looks for one member with exactly this value, so a combination of flags counts only if a
    // member stands for it.
    return std::any_of(members.begin(), members.end(),
                       [&](const EnumMember& member) { return member.value == wanted; });
}

std::string EnumServices::Format(const corvane::Class& enumClass, int64_t value)
{
    const std::vector<EnumMember> members = Members(enumClass);
    // Lets callers pass the value either sign-extended or not: 255 for a signed one-byte enum is
    // found as -1.
    value = Widen(enumClass, static_cast<uint64_t>(value));
    const auto exact =
        std::find_if(members.begin(), members.end(), [&](const EnumMember& member) { return member.value == value; });
    if (exact != members.end())
        return exact->name;
    const std::string number =
        UnderlyingIsSigned(enumClass) ? std::to_string(value) : std::to_string(AsUnsigned(enumClass, value));
    // Zero has no bits to name, so without a member of its own it prints as "0" for flags too.
    if (!IsFlags(enumClass) || value == 0)
        return number;
    // Largest values first take their bits; the names read in ascending order.
    uint64_t left = AsUnsigned(enumClass, value);
    std::vector<const char*> names;
    for (auto member = members.rbegin(); member != members.rend() && left != 0; ++member)
    {
        const uint64_t bits = AsUnsigned(enumClass, member->value);
        // A member is used only if all its bits are still left. With A=1, B=2 and C=4, the value 5
        // takes C, then A, and prints "A, C". Members worth zero are excluded because they would
        // match every value.
        if (bits != 0 && (left & bits) == bits)
        {
            names.push_back(member->name);
            left &= ~bits;
        }
    }
    // Some bits belong to no member, so the names found are dropped: with the same members, 9
    // leaves 8 over and prints "9".
    if (left != 0)
        return number;
    std::string text;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        text += (text.empty() ? "" : ", ") + std::string(*name);
    return text;
}

corvane::String* EnumServices::ToString(const corvane::Class& enumClass, int64_t value)
{
    const std::string text = Format(enumClass, value);
    return corvane::String::New(text.data(), text.size());
}
}

CORVANE_DEFINE_CLASS(System::FlagsAttribute, corvane::CoreLibrary, "System", "FlagsAttribute",
                     corvane::kClassPublic | corvane::kClassSerializable)
