#include "Platform/Corvane/System/StringComparer.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/UnicodeCase.h"

#include <string>

namespace System
{
namespace
{
// Surrogates stay as they are: the simple mapping of the units outside the basic plane is left
// out, as the class library's ordinal comparison does.
char16_t UpperUnit(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const char32_t upper = corvane::text::SimpleUpperCase(unit);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}
}

StringComparer* StringComparer::get_OrdinalIgnoreCase()
{
    // Held through a handle that is never released: native statics are not scanned.
    static const corvane::Handle<StringComparer>& comparer = *new corvane::Handle<StringComparer>(
        static_cast<StringComparer*>(corvane::NewObject(corvane::ClassOf<StringComparer>())));
    return comparer.Get();
}

bool StringComparer::Equals(corvane::String* first, corvane::String* second)
{
    if (first == second)
        return true;
    if (first == nullptr || second == nullptr || first->GetLength() != second->GetLength())
        return false;
    for (int32_t index = 0; index < first->GetLength(); ++index)
    {
        if (UpperUnit(first->GetChars()[index]) != UpperUnit(second->GetChars()[index]))
            return false;
    }
    return true;
}

int32_t StringComparer::GetHashCode(corvane::String* value)
{
    if (value == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("obj"));
    std::u16string upper(value->GetChars(), static_cast<size_t>(value->GetLength()));
    for (char16_t& unit : upper)
        unit = UpperUnit(unit);
    return Collections::Generic::SeededStringHash(upper.data(), upper.size());
}
}

CORVANE_DEFINE_CLASS(System::StringComparer, corvane::CoreLibrary, "System", "StringComparer",
                     corvane::kClassPublic | corvane::kClassSerializable)
