#pragma once

#include "Runtime/Networking/NetworkViewID.h"

#include <cstdint>
#include <type_traits>

// What a script learns of an arriving message: the sender's time stamp in seconds (-1 when the
// message carried none), the sending player (-1 for none) and the view it is for. Script code
// receives it by value with the same layout.
struct NetworkMessageInfo
{
    double timestamp;
    int32_t sender;
    NetworkViewID viewID;
};
static_assert(sizeof(NetworkMessageInfo) == 24 && std::is_trivially_copyable_v<NetworkMessageInfo>);
