#pragma once

#include "Game/Base/Json/JsonTreeNode.h"

class JsonDocument;

// What one patch step does to the number at its path.
enum class JsonPatchOperation : int32_t
{
    Set = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
};
CORVANE_DECLARE_ENUM(JsonPatchOperation)

// Steps applied to a document in order. Each step is an object with the members "op" (the
// operation's name, letter case included), "path" (dotted) and "value": Set stores the value
// node at the path; the arithmetic steps store the double the current number and the value give
// (a missing number counts as 0), and need both to hold numeric text, else NodeMapError. Steps
// already applied stay applied when a later one fails.
class JsonPatch : public corvane::Object
{
    CORVANE_CLASS(JsonPatch, corvane::Object)

    static constexpr const char* kOperationKey = "op";
    static constexpr const char* kPathKey = "path";
    static constexpr const char* kValueKey = "value";

    // The text's root must be an array, else NodeMapError.
    static JsonPatch* New(corvane::String* text);
    static JsonPatch* New(JsonTreeArray* operations);

    void Apply(JsonDocument* document);

    JsonTreeArray* m_Operations = nullptr;
};
