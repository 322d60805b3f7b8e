#pragma once

namespace KestrumEngine
{
class RectTransform;
struct Rect;
}

// Roles of the graphics that take part in masking. Implemented by script classes next to their
// script base.

// Clipped and culled by the nearest rectangular clip mask above it.
class IClipClient
{
public:
    // Turns the renderer's rectangle clipping on with the rectangle, or off when it is not valid.
    virtual void ApplyClipRect(KestrumEngine::Rect rect, bool valid) = 0;
    // Culls the graphic when it moved and lies outside the rectangle (or the rectangle is not valid).
    virtual void CullAgainst(KestrumEngine::Rect clipRect, bool valid) = 0;
    virtual KestrumEngine::RectTransform* get_clipTransform() = 0;
    // Looks for its clip mask again.
    virtual void RefreshClipping() = 0;

protected:
    ~IClipClient() = default;
};

// Draws through a stencil-testing material under the stencil masks above it.
class IStencilClient
{
public:
    // Counts the masks above it again at its next material build.
    virtual void RefreshStencil() = 0;

protected:
    ~IStencilClient() = default;
};
