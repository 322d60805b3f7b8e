#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

// The purchasing layer's own JSON, for every message that crosses the store bridge. Values are plain trees: Dictionary<String, Object> (document order, a repeated
// key keeps the later value), List<Object>, String, boxed Double (every number), boxed Boolean
// and null.
//
// The reader is lenient about commas (optional, repeated, leading or trailing) and ignores what
// follows the value; anything else malformed gives null, as does nesting deeper than kMaxDepth
// (so outside text cannot exhaust the stack). A malformed number or \u escape raises
// System.FormatException instead.
//
// The writer writes Int32 and Decimal as quoted text and Double bare, and escapes every unit
// outside 32-126 as \uXXXX. A value of any other type (Int64, Single, an enumeration...) makes the
// whole result null, as does nesting deeper than kMaxDepth (a list that holds itself too); an
// array of value-typed elements raises System.InvalidCastException.
class StoreJson : public corvane::Object
{
    CORVANE_CLASS(StoreJson, corvane::Object)

    static constexpr int32_t kMaxDepth = 512;

    static corvane::Object* Deserialize(corvane::String* json);
    static corvane::String* Serialize(corvane::Object* value);
};
