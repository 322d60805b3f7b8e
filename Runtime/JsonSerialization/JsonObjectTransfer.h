#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <string>

// JSON text of the serialized fields of a managed object, compact or indented; a null object leaves
// the output as it is. False when the text could not be made.
bool WriteObjectAsJson(ScriptingObjectPtr object, std::string& output, bool prettyPrint);

// A new object of the class (constructed, a constructor's exception logged) with its serialized
// fields read from the text; null with the error text set when the text does not parse or its root
// is not an object.
ScriptingObjectPtr JsonReadNewInstance(const char* text, size_t length, ScriptingClassPtr klass,
                                       std::string& errorText);
