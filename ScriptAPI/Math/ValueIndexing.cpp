/*
 * Keeps the raising of the index exception in one function, so indexers need only a range test and
 * a call.
 */
#include "ScriptAPI/Math/ValueIndexing.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine
{
void RaiseInvalidIndex()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "IndexOutOfRangeException",
                            "Invalid index: it is outside the value's components.");
}
}
