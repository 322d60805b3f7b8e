#include "Runtime/GraphicsDevice/DynamicVBO.h"

namespace
{
// Written by the main thread only, at the end of its frame.
uint32_t s_FrameNumber = 0;
}

uint32_t AdvanceDynamicVBOFrame()
{
    return s_FrameNumber++;
}

uint32_t GetDynamicVBOFrame()
{
    return s_FrameNumber;
}
