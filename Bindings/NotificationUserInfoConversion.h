#pragma once

#include "Platform/Services/PlatformValue.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// Notification user-info dictionaries between the platform's values and script collections.
// Dictionaries become Hashtables, arrays and byte data ArrayLists, dates DateTimes; back again any
// IDictionary or IList serves, a list of bytes becoming data. A key or value of another kind, or
// nesting deeper than kMaxUserInfoNesting (payloads come from outside), raises the script's
// KestrumException "Invalid key/value type.".

constexpr int kMaxUserInfoNesting = 32;
// Ticks of 2001-01-01 00:00:00, where platform dates count their seconds from.
constexpr int64_t kReferenceDateTicks = 631139040000000000;

// Null for a number whose kind scripts have no form for (the entry is then left out).
ScriptingObjectPtr ConvertFoundationToScript(const services::PlatformValue& value, int depth = 0);
// A new Hashtable; empty for a null or empty dictionary.
ScriptingObjectPtr ConvertFoundationDictionaryToScript(const services::PlatformValue* dictionary, int depth = 0);
// Null values convert to the null value, which collections leave out.
services::PlatformValue ConvertScriptToFoundation(ScriptingObjectPtr value, int depth = 0);
services::PlatformValue ConvertScriptDictionaryToFoundation(ScriptingObjectPtr dictionary, int depth = 0);
services::PlatformValue ConvertScriptStringToFoundation(ScriptingStringPtr text);
