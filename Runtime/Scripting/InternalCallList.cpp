#include "Runtime/Scripting/InternalCallList.h"

#include <array>

namespace
{
// The natives of the script API are appended here as their subsystems land.
constexpr std::array<InternalCallEntry, 0> kInternalCalls{};
}

const InternalCallEntry* GetInternalCallList(size_t& count)
{
    count = kInternalCalls.size();
    return kInternalCalls.data();
}
