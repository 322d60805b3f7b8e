#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// The main thread's stand-in for a device buffer of the real device, which the thread executing
// the create command stores into it. The open mapped write keeps its staging block here until the
// write ends.
class ThreadedBuffer : public GfxBuffer
{
public:
    explicit ThreadedBuffer(Kind kind) : GfxBuffer(kind) {}

    uint8_t* m_WriteData = nullptr;
    uint64_t m_WriteOffset = 0;
    uint64_t m_WriteLength = 0;
    GfxBuffer* m_RealBuffer = nullptr;
};

// The real buffer behind a buffer the client handed out; null stays null.
inline GfxBuffer* GetRealBuffer(GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedBuffer*>(buffer)->m_RealBuffer : nullptr;
}
