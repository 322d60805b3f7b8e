#pragma once

// The 2D physics module as the rest of the engine reaches it, through the process-wide slot of
// ModuleInterfaces.h (null while the module is not started). The player loop reaches the two
// steps through its 2D hooks.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    // One fixed step of the 2D world.
    virtual void FixedUpdate() = 0;
    // Interpolation and extrapolation of the bodies, once per frame after the fixed-step loop.
    virtual void Update() = 0;
};
