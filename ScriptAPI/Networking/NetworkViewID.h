#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace KestrumEngine
{
// A player of the legacy multiplayer layer, known by its index.
struct NetworkPlayer
{
    CORVANE_VALUE_TYPE(NetworkPlayer)
    int32_t index;
};

// The network-wide identifier of a network view: three words the engine reads by address.
struct NetworkViewID
{
    CORVANE_VALUE_TYPE(NetworkViewID)
    int32_t a;
    int32_t b;
    int32_t c;

    // The engine's value for a view that has no ID yet.
    static NetworkViewID get_unassigned();
    // The engine's comparison.
    static bool op_Equality(NetworkViewID lhs, NetworkViewID rhs);
    static bool op_Inequality(NetworkViewID lhs, NetworkViewID rhs) { return !op_Equality(lhs, rhs); }
};
}
