#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <cstdint>

namespace corvane
{
class String;
}

// The tokens the reader tells apart by the next unit of the text.
enum class JsonToken : int32_t
{
    End = 0,
    ObjectOpen = 1,
    ObjectClose = 2,
    ArrayOpen = 3,
    ArrayClose = 4,
    Colon = 5,
    Comma = 6,
    Text = 7,
    Number = 8,
    True = 9,
    False = 10,
    Null = 11,
};
CORVANE_DECLARE_ENUM(JsonToken)

// JSON text to and from a tree of plain values: objects become Dictionary<String, Object> (keys
// ordinal, in first-insertion order), arrays List<Object>, strings String, numbers without a '.'
// boxed Int64 and numbers with one boxed Double, true and false boxed Boolean, null null.
//
// The reader is lenient: it reports no syntax error. Input that ends where more is expected gives
// null; damage elsewhere stays local (the enclosing container holds null for it). Only a broken
// \u escape raises (FormatException, or OverflowException when the text ends inside it). Input
// nested deeper than kMaxDepth containers gives null, so that outside text cannot exhaust the
// stack.
class DictListJson : public corvane::Object
{
    CORVANE_CLASS(DictListJson, corvane::Object)

    class Parser;
    class Serializer;

    // Containers either side may nest; the writer raises ArgumentException beyond it (a value
    // that contains itself meets it too).
    static constexpr int32_t kMaxDepth = 256;

    // Null for a null text, otherwise Parse.
    static corvane::Object* Deserialize(corvane::String* json);
    // The first value of the text; what follows it is ignored. A null text raises
    // ArgumentNullException.
    static corvane::Object* Parse(corvane::String* json);
    // The text of a value tree, without white space. Lists and arrays of any element type and
    // dictionaries of any key and value types are written; numbers use the invariant culture with
    // round-trip texts (a non-finite real, which JSON cannot hold, is written as null).
    static corvane::String* Serialize(corvane::Object* value);

    // The literal words false, true and null, numbered 0, 1 and 2; made on first use.
    static constexpr int32_t kLiteralFalse = 0;
    static constexpr int32_t kLiteralTrue = 1;
    static constexpr int32_t kLiteralNull = 2;
    static System::Collections::Generic::Dictionary<corvane::String*, int32_t>* LiteralWords();
    static const char* const kLiteralWordTexts[3];

    static inline System::Collections::Generic::Dictionary<corvane::String*, int32_t>* s_LiteralWords = nullptr;
};
