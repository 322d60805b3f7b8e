#pragma once

namespace KestrumEngine
{
// Raises System.IndexOutOfRangeException for an indexer of a vector or matrix value.
[[noreturn]] void RaiseInvalidIndex();
}
