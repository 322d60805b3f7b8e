#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

#include <string_view>
#include <type_traits>

namespace System::Text
{
// System.Text.StringBuilder: mutable UTF-16 text in a collector-visible buffer that doubles as
// it fills. Lengths no string could hold raise OutOfMemoryException before anything is allocated.
class StringBuilder final : public corvane::Object
{
    CORVANE_CLASS(StringBuilder, corvane::Object)

    static StringBuilder* New() { return New(16); }
    // A negative capacity raises ArgumentOutOfRangeException.
    static StringBuilder* New(int32_t capacity);
    static StringBuilder* New(corvane::String* value);

    int32_t get_Length() { return _length; }
    // Shortening cuts the text; lengthening pads it with U+0000. Negative raises
    // ArgumentOutOfRangeException.
    void set_Length(int32_t value);
    int32_t get_Capacity() { return _chars != nullptr ? _chars->get_Length() : 0; }
    // An index outside the text raises IndexOutOfRangeException.
    char16_t get_Chars(int32_t index);

    StringBuilder* Append(corvane::String* value);
    StringBuilder* Append(char16_t value);
    StringBuilder* Append(char16_t value, int32_t repeatCount);
    // Any object as composite formatting shows it (its ToString; nothing for null).
    StringBuilder* Append(corvane::Object* value);
    // Booleans, numbers and enums as their invariant text.
    template<class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) &&
        (!std::is_same_v<T, char16_t>)StringBuilder* Append(T value)
    {
        return AppendValue(corvane::ClassOf<T>(), &value);
    }
    StringBuilder* AppendLine();
    StringBuilder* AppendLine(corvane::String* value);
    // Composite formatting as String.Format does it.
    template<class... Arguments>
    StringBuilder* AppendFormat(corvane::String* format, Arguments*... arguments)
    {
        return Append(corvane::String::Format(format, arguments...));
    }

    // An index outside 0..Length raises ArgumentOutOfRangeException.
    StringBuilder* Insert(int32_t index, corvane::String* value);
    // A range outside the text raises ArgumentOutOfRangeException.
    StringBuilder* Remove(int32_t startIndex, int32_t length);
    // An empty or null oldValue raises ArgumentException / ArgumentNullException.
    StringBuilder* Replace(corvane::String* oldValue, corvane::String* newValue);
    StringBuilder* Replace(char16_t oldChar, char16_t newChar);
    StringBuilder* Clear();

    corvane::String* ToString();

private:
    StringBuilder* AppendUnits(std::u16string_view units);
    StringBuilder* AppendValue(const corvane::Class& klass, const void* data);
    std::u16string_view View() const;
    // Room for that many units in all.
    void Reserve(int64_t length);

    corvane::Array<char16_t>* _chars = nullptr;
    int32_t _length = 0;
};
}
