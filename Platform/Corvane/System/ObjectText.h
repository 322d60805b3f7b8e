#pragma once

#include <string>
#include <string_view>

// The text of a value as composite formatting and string building show it.
namespace corvane
{
class Class;
class Object;

// Appends the text of an unboxed value of the value-type class (Boolean, Char, a number, an enum);
// false for other classes.
bool AppendValueText(std::u16string& out, const Class& klass, const void* data, std::u16string_view format);

// Appends the value's text: nothing for null, strings as they are, "True"/"False", a character
// as itself, numbers under the invariant culture with the format (empty: the default), an enum
// value by its name, and any other object through its ToString (its class's full name when it
// has none).
void AppendObjectText(std::u16string& out, Object* value, std::u16string_view format);
}
