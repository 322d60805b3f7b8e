#pragma once

#include "Classes/Kestrum/LifeCycleListeners.h"

#include <memory>
#include <vector>

struct KestrumDisplaySurfaceGLES;
struct RenderingSurfaceParams;

// What a rendering plug-in hears of the main display's surface and, once that surface exists, of
// the application's life cycle. Every operation but the first is optional: the base does nothing.
class RenderPluginDelegate
{
public:
    RenderPluginDelegate();
    virtual ~RenderPluginDelegate();
    RenderPluginDelegate(const RenderPluginDelegate&) = delete;
    RenderPluginDelegate& operator=(const RenderPluginDelegate&) = delete;

    // The main display's rendering was set up: the surface is kept (not owned) and the delegate
    // starts hearing the life-cycle notifications, so it never hears the launch. A delegate in an
    // array delegate's array hears them through the array instead, so once each.
    virtual void mainDisplayInited(KestrumDisplaySurfaceGLES* surface);
    // Before the main surface is rebuilt; the delegate may change the request.
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    // The frame's multisampled buffer was resolved (every present).
    virtual void onFrameResolved() {}

    virtual void didBecomeActive(const shell::Notification&) {}
    virtual void willResignActive(const shell::Notification&) {}
    virtual void didEnterBackground(const shell::Notification&) {}
    virtual void willEnterForeground(const shell::Notification&) {}
    virtual void willTerminate(const shell::Notification&) {}

    KestrumDisplaySurfaceGLES* mainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    friend class RenderPluginArrayDelegate;

    KestrumDisplaySurfaceGLES* m_MainDisplaySurface = nullptr;
    bool m_HearsThroughArray = false;
    // The life-cycle handlers, each calling the operation above; registered by mainDisplayInited.
    LifeCycleListener m_LifeCycle;
};

// A delegate that hands every operation on to the delegates of its array, in array order, after
// becoming a life-cycle listener itself when the main display is set up.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    const std::vector<std::shared_ptr<RenderPluginDelegate>>& delegateArray() const { return m_DelegateArray; }
    void setDelegateArray(std::vector<std::shared_ptr<RenderPluginDelegate>> delegates)
    {
        m_DelegateArray = std::move(delegates);
    }

    void mainDisplayInited(KestrumDisplaySurfaceGLES* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onFrameResolved() override;
    void didBecomeActive(const shell::Notification& notification) override;
    void willResignActive(const shell::Notification& notification) override;
    void didEnterBackground(const shell::Notification& notification) override;
    void willEnterForeground(const shell::Notification& notification) override;
    void willTerminate(const shell::Notification& notification) override;

private:
    std::vector<std::shared_ptr<RenderPluginDelegate>> m_DelegateArray;
};
