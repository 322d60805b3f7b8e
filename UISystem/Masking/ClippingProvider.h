#pragma once

// A component that clips the graphics under it, once per rebuild pass, between the layout and the
// render stages. Implemented by script classes next to their script base.
class IClippingProvider
{
public:
    virtual void ApplyClipping() = 0;

protected:
    ~IClippingProvider() = default;
};

// The name the masking code's callers use.
using ClipProvider = IClippingProvider;
