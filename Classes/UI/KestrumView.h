#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>

// The main view the engine draws into: it keeps the drawable's size in points, tracks the content
// orientation, tells the phone screen manager about size and orientation changes, and rebuilds the
// main display's surface when the size, the sample count, the colour space or the depth choice
// changes. Main thread only.
class KestrumView : public shell::View
{
public:
    KestrumView(const shell::Rect& frame, double scale);

    // A change of the bounds' size marks the surface for rebuilding and reports the new size.
    void LayoutSubviews() override;
    // Reports the pixel size (points times scale, truncated) to the screen manager, which answers
    // the orientation that fits it.
    void OnUpdateSurfaceSize(double width, double height);
    // Interface orientations as engine codes (above 4: portrait). From 0 the content takes the new
    // orientation; otherwise it turns with the interface.
    void WillRotateToOrientation(int32_t to, int32_t from);
    // After a rotation that changed the bounds: the surface is rebuilt and a frame drawn at once.
    void DidRotate();
    // Before every frame: rebuilds when the bounds changed or the surface differs from what the
    // engine wants.
    void RecreateGLESSurfaceIfNeeded();
    // Rebuilds the main surface once graphics run and hands it to the engine; a running engine
    // draws one frame with presenting suppressed. Before graphics only the mark is cleared.
    void RecreateGLESSurface();

    int32_t contentOrientation() const { return m_ContentOrientation; }
    bool NeedsRecreate() const { return m_RecreateView; }
    double SurfaceWidth() const { return m_SurfaceWidth; }
    double SurfaceHeight() const { return m_SurfaceHeight; }

private:
    double m_SurfaceWidth = 0.0;
    double m_SurfaceHeight = 0.0;
    int32_t m_ContentOrientation = 0;
    bool m_RecreateView = false;
};
