#pragma once

struct CullingOutput;
class ShaderPropertySheet;

// An object the render loops draw by callback at a render-queue position, for the camera being
// rendered (the camera manager's current camera).
class Renderable
{
public:
    Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;
    virtual ~Renderable() = default;

    // Draws for the camera being rendered; the sheet (may be null) is applied with the pass.
    virtual void Render(const CullingOutput& culling, const ShaderPropertySheet* properties) = 0;
};
