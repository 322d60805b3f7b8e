#pragma once

// The by-reference forms that wrappers share.

namespace KestrumEngine
{
// Get by reference, and a record result through a reference passed last: the engine fills a
// zero-filled local, whose copy the wrapper returns.
template<class Value, class Native, class... Arguments>
Value FilledByEngine(Native native, Arguments... arguments)
{
    Value value{};
    native(arguments..., &value);
    return value;
}
}
