#pragma once

#include <cstdint>

// Shared, short-lived chunks of device buffers for geometry built every frame. A device makes its
// one buffer through CreateDynamicVBO (allocated with the graphics-device label) and ends its
// frames through EndDynamicVBOFrame.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // The frame with this number (its low 16 bits) is over: its chunks may be reused.
    virtual void EndFrame(uint16_t frameNumber) = 0;
};

// Steps the process-wide frame number of the dynamic buffers once per frame; returns the number
// before the step, which the player loop hands to EndDynamicVBOFrame.
uint32_t AdvanceDynamicVBOFrame();
uint32_t GetDynamicVBOFrame();
