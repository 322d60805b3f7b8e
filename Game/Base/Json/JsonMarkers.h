#pragma once

#include "Platform/Corvane/System/BaseTypes.h"

// The member name a field has in JSON; a dotted name is written into nested objects (and read as
// the dotted key itself).
class JsonNameAttribute : public System::Attribute
{
    CORVANE_CLASS(JsonNameAttribute, System::Attribute)

    void Construct(corvane::String* name) { m_Name = name; }
    corvane::String* get_Name() { return m_Name; }
    void set_Name(corvane::String* name) { m_Name = name; }

    corvane::String* m_Name = nullptr;
};

// Leaves the field out when reading, and when writing with the mapper's default markers.
class JsonSkipAttribute : public System::Attribute
{
    CORVANE_CLASS(JsonSkipAttribute, System::Attribute)

    void Construct() {}
};
