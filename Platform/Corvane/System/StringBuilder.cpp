/*
 * Keeps editable UTF-16 text in a managed array, with a separate count of the units in use.
 * Operations that lengthen the text first pass through Reserve, which may swap the array for a
 * larger one, so raw pointers into it are taken afterwards. Most appends turn their argument into
 * a run of units and end in AppendUnits. Units past the count are leftovers that are not part of
 * the text, which is why reads and edits are bounded by the count and not by the capacity.
 */
#include "Platform/Corvane/System/StringBuilder.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "Platform/Corvane/System/TextLimits.h"

#include <cstring>
#include <string>

namespace System::Text
{
using corvane::String;

StringBuilder* StringBuilder::New(int32_t capacity)
{
    if (capacity < 0)
        corvane::text::RaiseOutOfRange("capacity", "Capacity must be positive.");
    corvane::text::CheckTextLength(capacity);
    auto* builder = static_cast<StringBuilder*>(corvane::NewObject(corvane::ClassOf<StringBuilder>()));
    builder->_chars = corvane::Array<char16_t>::New(capacity);
    return builder;
}

StringBuilder* StringBuilder::New(String* value)
{
    // The capacity is the string's length but at least 16: a 5-unit string gets 16, a 20-unit one
    // gets 20. A null string gives an empty builder, as Append passes over null.
    StringBuilder* builder = New(value != nullptr && value->GetLength() > 16 ? value->GetLength() : 16);
    return builder->Append(value);
}

std::u16string_view StringBuilder::View() const
{
    // An empty text gives an empty view without touching the array. The view points into the
    // current array, so it must not be used after a call that may replace it.
    return _length > 0 ? std::u16string_view(_chars->Data(), static_cast<size_t>(_length)) : std::u16string_view();
}

// Takes the total length wanted, not the extra units. It is 64-bit so that callers can add two
// 32-bit lengths without overflow and have the sum checked here.
void StringBuilder::Reserve(int64_t length)
{
    corvane::text::CheckTextLength(length);
    const int64_t capacity = get_Capacity();
    if (length <= capacity)
        return;
    // Doubling keeps repeated small appends from copying the text each time. From capacity 16, a
    // need of 17 gives 32, while a need of 100 gives exactly 100 because doubling falls short.
    int64_t grown = capacity < 16 ? 16 : capacity * 2;
    if (grown > corvane::text::kMaxStringLength)
        grown = corvane::text::kMaxStringLength;
    if (grown < length)
        grown = length;
    auto* chars = corvane::Array<char16_t>::New(grown);
    // Copies just the units in use; what lies beyond them in the new array is for the caller to
    // fill.
    if (_length > 0)
        memcpy(chars->Data(), _chars->Data(), static_cast<size_t>(_length) * sizeof(char16_t));
    _chars = chars;
}

void StringBuilder::set_Length(int32_t value)
{
    if (value < 0)
        corvane::text::RaiseOutOfRange("value", "Length cannot be less than zero.");
    Reserve(value);
    // The gap must be cleared because an earlier shortening or Clear leaves old units in the
    // array. Cutting "abc" to 1 and lengthening it to 3 gives "a" and two U+0000, not "abc" again.
    if (value > _length)
        memset(_chars->Data() + _length, 0, static_cast<size_t>(value - _length) * sizeof(char16_t));
    _length = value;
}

char16_t StringBuilder::get_Chars(int32_t index)
{
    // Checked against the text's length, since the array may hold stale units after it. This check
    // is also what permits the unchecked access below.
    if (index < 0 || index >= _length)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "IndexOutOfRangeException",
                                "Index was outside the bounds of the array.");
    return _chars->UncheckedAt(static_cast<size_t>(index));
}

StringBuilder* StringBuilder::AppendUnits(std::u16string_view units)
{
    if (units.empty())
        return this;
    // Must come before the copy, as it may replace the array. The count is raised last, once the
    // units are in place.
    Reserve(static_cast<int64_t>(_length) + static_cast<int64_t>(units.size()));
    memcpy(_chars->Data() + _length, units.data(), units.size() * sizeof(char16_t));
    _length += static_cast<int32_t>(units.size());
    return this;
}

StringBuilder* StringBuilder::Append(String* value)
{
    if (value == nullptr)
        return this;
    return AppendUnits(std::u16string_view(value->GetChars(), static_cast<size_t>(value->GetLength())));
}

StringBuilder* StringBuilder::Append(char16_t value)
{
    return AppendUnits(std::u16string_view(&value, 1));
}

StringBuilder* StringBuilder::Append(char16_t value, int32_t repeatCount)
{
    if (repeatCount < 0)
        corvane::text::RaiseOutOfRange("repeatCount", "Count cannot be less than zero.");
    // Reserving the whole run at once means the loop writes without further growth or bounds
    // checks.
    Reserve(static_cast<int64_t>(_length) + repeatCount);
    for (int32_t i = 0; i < repeatCount; ++i)
        _chars->UncheckedAt(static_cast<size_t>(_length++)) = value;
    return this;
}

StringBuilder* StringBuilder::Append(corvane::Object* value)
{
    // The object's text is completed in a local string first, so the builder's array is not
    // touched while that text is being made.
    std::u16string text;
    corvane::AppendObjectText(text, value, {});
    return AppendUnits(text);
}

StringBuilder* StringBuilder::AppendValue(const corvane::Class& klass, const void* data)
{
    std::u16string text;
    corvane::AppendValueText(text, klass, data, {});
    return AppendUnits(text);
}

StringBuilder* StringBuilder::AppendLine()
{
    // The line end is a single line feed on every platform.
    return Append(u'\n');
}

StringBuilder* StringBuilder::AppendLine(String* value)
{
    return Append(value)->AppendLine();
}

StringBuilder* StringBuilder::Insert(int32_t index, String* value)
{
    // An index equal to the length is allowed and inserts at the end.
    if (index < 0 || index > _length)
        corvane::text::RaiseOutOfRange("index", "Index must be within the bounds of the string.");
    const int32_t count = value != nullptr ? value->GetLength() : 0;
    if (count == 0)
        return this;
    Reserve(static_cast<int64_t>(_length) + count);
    char16_t* chars = _chars->Data();
    // The tail moves up before the new units are written, or they would overwrite it. The ranges
    // can overlap, hence memmove. Inserting "XY" at 1 in "abcd" moves "bcd" from 1 to 3, then
    // fills 1 and 2, giving "aXYbcd".
    memmove(chars + index + count, chars + index, static_cast<size_t>(_length - index) * sizeof(char16_t));
    memcpy(chars + index, value->GetChars(), static_cast<size_t>(count) * sizeof(char16_t));
    _length += count;
    return this;
}

StringBuilder* StringBuilder::Remove(int32_t startIndex, int32_t length)
{
    corvane::text::CheckRange(startIndex, length, _length, "startIndex", "length");
    char16_t* chars = _chars->Data();
    // Closes the gap by moving the tail down. Removing 2 units at 1 from "abcdef" moves the 6 - 1
    // - 2 = 3 units "def" to position 1 and leaves "adef".
    memmove(chars + startIndex, chars + startIndex + length,
            static_cast<size_t>(_length - startIndex - length) * sizeof(char16_t));
    _length -= length;
    return this;
}

StringBuilder* StringBuilder::Replace(String* oldValue, String* newValue)
{
    if (oldValue == nullptr)
        corvane::text::RaiseNull("oldValue");
    if (oldValue->GetLength() == 0)
        corvane::text::RaiseArgument("String cannot be of zero length.\nParameter name: oldValue");
    // The replacing is done by String on a string made from the text. The result is complete
    // before the count is reset, and then overwrites the old text from the start of the array.
    String* replaced = String::NewUtf16(View().data(), View().size())->Replace(oldValue, newValue);
    _length = 0;
    return Append(replaced);
}

StringBuilder* StringBuilder::Replace(char16_t oldChar, char16_t newChar)
{
    for (int32_t i = 0; i < _length; ++i)
    {
        char16_t& c = _chars->UncheckedAt(static_cast<size_t>(i));
        if (c == oldChar)
            c = newChar;
    }
    return this;
}

StringBuilder* StringBuilder::Clear()
{
    // The array is kept, so the capacity stays as it was and refilling needs no new allocation up
    // to that size.
    _length = 0;
    return this;
}

String* StringBuilder::ToString()
{
    return String::NewUtf16(View().data(), View().size());
}
}

using namespace corvane;
using System::Text::StringBuilder;

CORVANE_DEFINE_CLASS(StringBuilder, CoreLibrary, "System.Text", "StringBuilder",
                     kClassPublic | kClassSealed | kClassSerializable, CORVANE_FIELD(_chars, kFieldPrivate),
                     CORVANE_FIELD(_length, kFieldPrivate), CORVANE_METHOD(get_Length), CORVANE_METHOD(set_Length),
                     CORVANE_METHOD(get_Capacity), CORVANE_METHOD(get_Chars), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(ToString))
