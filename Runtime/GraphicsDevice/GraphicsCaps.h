#pragma once

// What the graphics device can do, filled by the back end when it creates its context and read
// instead of asking the driver. What is built so far is the colour-space capability.
struct GraphicsCapabilities
{
    // Everything off until a back end says otherwise.
    GraphicsCapabilities();

    // The device renders in linear space with sRGB conversions; the project's linear colour space
    // takes effect only when set.
    bool supportsLinearRendering;
};

// The process-wide record.
GraphicsCapabilities& GetGraphicsCaps();
