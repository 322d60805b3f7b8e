#pragma once

namespace corvane
{
class Class;
class Object;
}

// The value when it is an instance of the class. For an enumeration class, an int32 value is
// returned as it is and a string naming one of its values gives that value; anything else, and
// any value for other classes, gives null. A null value raises the null-reference exception.
corvane::Object* ConvertGameValue(corvane::Object* value, const corvane::Class& type);
