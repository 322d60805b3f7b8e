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
// under Bindings/.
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

// Lists every family of natives, in registration order, and sets count to their number.
using InternalCallFamilyList = const InternalCallFamily* (*)(size_t& count);

// Installs the list of the script API's natives and returns the one installed before (null at
// first). The table of natives lies above the script runtime's bridge and installs itself before
// main, so the bridge finds every native without including it.
InternalCallFamilyList RegisterInternalCallFamilies(InternalCallFamilyList list);

// Every family of natives of the installed list, in registration order; none while no list is
// installed.
const InternalCallFamily* GetInternalCallFamilies(size_t& count);
