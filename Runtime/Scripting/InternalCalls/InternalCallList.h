#pragma once

#include <cstddef>

// One native of the script API: its full script name ("KestrumEngine.Transform::INTERNAL_get_position")
// and its function.
struct InternalCallEntry
{
    const char* name;
    const void* function;
};

// The natives of one script API class or a small group of them, kept in the family's own file
// under Runtime/Scripting/Natives/.
struct InternalCallFamily
{
    const InternalCallEntry* entries;
    size_t count;
};

template<size_t N>
constexpr InternalCallFamily MakeInternalCallFamily(const InternalCallEntry (&entries)[N])
{
    return {entries, N};
}

// Every family of natives, in registration order.
const InternalCallFamily* GetInternalCallFamilies(size_t& count);
