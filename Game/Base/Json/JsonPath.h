#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The rules of dotted member paths ("a.b.c"): the last segment names the member, the others the
// objects that lead to it. There is no escape for a dot inside a name.
class JsonPath : public corvane::Object
{
    CORVANE_CLASS(JsonPath, corvane::Object)

    static JsonPath* New(corvane::String* text);

    // The segments before the last dot (empty pieces kept); none when the path has no dot.
    static corvane::Array<corvane::String*>* ParentSegments(corvane::String* path);
    // The part after the last dot, or the whole path.
    static corvane::String* LastSegment(corvane::String* path);
    // The part before the last dot; a path without one raises ArgumentOutOfRangeException.
    static corvane::String* Parent(corvane::String* path);
    // Every dot-separated piece, empty ones kept.
    static corvane::Array<corvane::String*>* Split(corvane::String* text);

    corvane::Array<corvane::String*>* ParentSegments() { return ParentSegments(m_Text); }
    corvane::String* LastSegment() { return LastSegment(m_Text); }

    corvane::String* m_Text = nullptr;
};
