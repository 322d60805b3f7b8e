#pragma once

#include <cstdint>

namespace corvane
{
class Object;
class String;
}

namespace KestrumEngine
{
class ObjectJsonStrategy;

// The script-side JSON text reader and writer. Reading gives plain script values: ScriptJsonMap
// for objects, ScriptJsonList for arrays, strings, boxed 64-bit integers or doubles, boxed
// booleans and null. The reader is lenient: commas are optional, text after the first complete
// value is ignored, and true, false and null need no delimiter after them. The writer gives
// compact text; values it has no form of go through a strategy.
//
// Nesting deeper than kMaxNestingDepth fails instead of exhausting the stack, so hostile text and
// values that contain themselves give a failure result.
class ScriptJson
{
public:
    static constexpr int32_t kMaxNestingDepth = 512;

    // A null text gives true and null. Malformed text gives false, with value as the failing step
    // left it (null, the empty string after a bad escape, a boxed zero after a bad number). Raises
    // ArgumentOutOfRangeException for a "\u" escape of a lone low surrogate: callers that read
    // untrusted text (store receipts, backend answers) must be ready for it.
    static bool TryParse(corvane::String* text, corvane::Object*& value);

    // The compact text of the value with the current strategy, or null when it cannot be written.
    static corvane::String* ToJsonText(corvane::Object* value);
    // The same with the given IScriptJsonStrategy; a null strategy declines every conversion.
    static corvane::String* ToJsonText(corvane::Object* value, corvane::Object* strategy);

    // The strategy ToJsonText(value) uses; the default object strategy while none is set.
    static corvane::Object* get_CurrentStrategy();
    static void set_CurrentStrategy(corvane::Object* strategy);
    // Made on first use and kept.
    static ObjectJsonStrategy* get_DefaultObjectStrategy();

    // The code point as UTF-16 text: one unit below 0x10000, else a surrogate pair. A code point
    // above 0x10FFFF or in the surrogate range raises ArgumentOutOfRangeException.
    static corvane::String* CodePointToText(int32_t codePoint);
};
}
