/*
 * Ties rendering plug-ins to the main display and to the application's life cycle. The base
 * constructor fills a listener with lambdas, mainDisplayInited registers it, and the destructor
 * removes it again. The array variant registers only itself and passes calls down to its members,
 * which are flagged so that they don't register too.
 */
#include "Classes/Kestrum/RenderPluginDelegate.h"

RenderPluginDelegate::RenderPluginDelegate()
{
    // The lambdas capture this and make a virtual call, so a notification reaches the derived
    // override even though the base constructor created the handler. The captured pointer also
    // ties the listener to this one object.
    m_LifeCycle.didBecomeActive = [this](const shell::Notification& n) { didBecomeActive(n); };
    m_LifeCycle.willResignActive = [this](const shell::Notification& n) { willResignActive(n); };
    m_LifeCycle.didEnterBackground = [this](const shell::Notification& n) { didEnterBackground(n); };
    m_LifeCycle.willEnterForeground = [this](const shell::Notification& n) { willEnterForeground(n); };
    m_LifeCycle.willTerminate = [this](const shell::Notification& n) { willTerminate(n); };
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    // The handlers call this object: they go with it.
    shell::DefaultNotificationCenter().RemoveObserver(&m_LifeCycle);
}

void RenderPluginDelegate::mainDisplayInited(KestrumDisplaySurfaceGLES* surface)
{
    m_MainDisplaySurface = surface;
    if (!m_HearsThroughArray)
        AddLifeCycleListener(m_LifeCycle);
}

void RenderPluginArrayDelegate::mainDisplayInited(KestrumDisplaySurfaceGLES* surface)
{
    // The base call stores the surface for the array delegate itself and registers it, unless it
    // is a member of another array and hears through that one.
    RenderPluginDelegate::mainDisplayInited(surface);
    for (const auto& delegate : m_DelegateArray)
    {
        // The flag must be set before the call below, which reads it. Otherwise the member would
        // register itself and hear a notification twice, once directly and once through the array.
        delegate->m_HearsThroughArray = true;
        delegate->mainDisplayInited(surface);
    }
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // The members share one params object, so a later delegate sees the changes an earlier one
    // made.
    for (const auto& delegate : m_DelegateArray)
        delegate->onBeforeMainDisplaySurfaceRecreate(params);
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    for (const auto& delegate : m_DelegateArray)
        delegate->onAfterMainDisplaySurfaceRecreate();
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    for (const auto& delegate : m_DelegateArray)
        delegate->onFrameResolved();
}

void RenderPluginArrayDelegate::didBecomeActive(const shell::Notification& notification)
{
    // The loop walks the member vector itself, so a delegate must not replace the array from
    // inside its handler.
    for (const auto& delegate : m_DelegateArray)
        delegate->didBecomeActive(notification);
}

void RenderPluginArrayDelegate::willResignActive(const shell::Notification& notification)
{
    for (const auto& delegate : m_DelegateArray)
        delegate->willResignActive(notification);
}

void RenderPluginArrayDelegate::didEnterBackground(const shell::Notification& notification)
{
    for (const auto& delegate : m_DelegateArray)
        delegate->didEnterBackground(notification);
}

void RenderPluginArrayDelegate::willEnterForeground(const shell::Notification& notification)
{
    for (const auto& delegate : m_DelegateArray)
        delegate->willEnterForeground(notification);
}

void RenderPluginArrayDelegate::willTerminate(const shell::Notification& notification)
{
    for (const auto& delegate : m_DelegateArray)
        delegate->willTerminate(notification);
}
