#pragma once

#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace kestrum::test
{
// A threaded client without worker: what it writes stays in its ring, where a test reads it.
inline std::unique_ptr<GfxDeviceClient> MakeClientWithoutWorker(bool threaded)
{
    return std::make_unique<GfxDeviceClient>(threaded, threaded ? uint32_t(kGfxCreateThreaded | kGfxCreateNoWorker)
                                                                : uint32_t(kGfxCreateNoWorker));
}

// How many 32-bit words of the stream's written bytes hold the command id. A test keeps its own
// values away from the id range, so a word with an id's value is that command.
inline int CountCommandWords(const CommandStreamBuffer& stream, uint32_t id)
{
    int count = 0;
    for (uint32_t offset = 0; offset + 4 <= stream.GetWritePosition(); offset += 4)
    {
        uint32_t word;
        memcpy(&word, stream.GetBuffer() + offset, sizeof(word));
        count += word == id ? 1 : 0;
    }
    return count;
}
}
