#pragma once

#include <cstddef>

// One native of the script API: its full script name ("KestrumEngine.Transform::INTERNAL_get_position")
// and its function.
struct InternalCallEntry
{
    const char* name;
    const void* function;
};

// The generated list of every native, in registration order.
const InternalCallEntry* GetInternalCallList(size_t& count);
