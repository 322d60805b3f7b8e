#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The tag number of a tag name that script code passes (a tag search, a tag comparison). A null
// name raises System.NullReferenceException "Tag: tag name is null."; a name the tag manager does
// not know raises KestrumEngine.KestrumException "Tag: <name> is not defined.".
uint32_t TagNameToNumber(ScriptingStringPtr name);
