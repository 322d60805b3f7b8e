#pragma once

#include "Game/Json/JsonTreeNode.h"
#include "Platform/Corvane/Array.h"

// The rules of dotted member paths ("a.b.c"): the last segment names the member, the others the
// objects that lead to it. There is no escape for a dot inside a name.
struct JsonPath
{
    // The segments before the last dot (empty pieces kept); none when the path has no dot.
    static corvane::Array<corvane::String*>* ParentSegments(corvane::String* path);
    // The part after the last dot, or the whole path.
    static corvane::String* LastSegment(corvane::String* path);
};

// One object node, read by dotted paths.
class JsonDocument : public corvane::Object
{
    CORVANE_CLASS(JsonDocument, corvane::Object)

    static JsonDocument* New(JsonTreeObject* node);

    // The node at the path, or null when a step is missing or is not an object; a document over
    // no node raises the null-reference exception.
    JsonTreeNode* Get(corvane::String* path);

    JsonTreeObject* m_Node = nullptr;
};
