#pragma once

struct RenderingSurfaceParams;

// What a rendering plug-in hears of the main display's surface. Every operation is optional: the
// base does nothing.
class RenderPluginDelegate
{
public:
    virtual ~RenderPluginDelegate() = default;
    // Before the main surface is rebuilt; the delegate may change the request.
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    // The frame's multisampled buffer was resolved (every present).
    virtual void onFrameResolved() {}
};
