/*
 * Ties the game view's size and orientation to the engine's screen and to the main display's
 * surface. Layout records the new size and only marks the surface as outdated; the rebuild follows
 * in DidRotate or RecreateGLESSurfaceIfNeeded, and both go through RecreateGLESSurface, which
 * clears the mark. The content orientation is tracked separately, turned with each rotation and
 * passed through the screen manager whenever the size is updated.
 */
#include "Classes/UI/KestrumView.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/MainSurfaceRequest.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/OrientationSupport.h"

namespace
{
ScreenManagerIPhone* PhoneScreen()
{
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManager());
}

bool PlayerPaused()
{
    KestrumAppController* controller = GetKestrumAppController();
    // No application controller counts as paused, so nothing is drawn before there is one.
    return controller == nullptr || controller->GetPlayer().PlayerIsPaused();
}

// The size the engine renders at: the requested resolution, else the screen's.
void RenderingResolution(int32_t& width, int32_t& height)
{
    // Both stay at -1 when there is no phone screen manager to ask.
    width = height = -1;
    if (const ScreenManagerIPhone* screen = PhoneScreen())
        screen->GetRenderingResolution(width, height);
}

// One frame drawn at once, not presented: the rebuilt buffers get a picture before the next show.
void RepaintWithoutPresenting()
{
    // The flag covers just this one repaint and is reset even when the paused player skips it.
    suppressPresent = true;
    if (!PlayerPaused())
        KestrumRepaint();
    suppressPresent = false;
}
}

KestrumView::KestrumView(const shell::Rect& frame, double scale) : shell::View(frame)
{
    // The scale comes first because OnUpdateSurfaceSize reads it to work out pixels.
    SetContentScaleFactor(scale);
    OnUpdateSurfaceSize(frame.width, frame.height);
}

void KestrumView::LayoutSubviews()
{
    const shell::Rect& bounds = GetBounds();
    // Compared before OnUpdateSurfaceSize overwrites the stored size; afterwards the two would
    // always match.
    if (m_SurfaceWidth != bounds.width || m_SurfaceHeight != bounds.height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(bounds.width, bounds.height);
    shell::View::LayoutSubviews();
}

void KestrumView::OnUpdateSurfaceSize(double width, double height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    const double scale = GetContentScaleFactor();
    // Fractions of a pixel are cut off, not rounded: 100.4 points at scale 2 give 200.8 and so 200
    // pixels.
    const auto pixelWidth = static_cast<int32_t>(static_cast<uint32_t>(width * scale));
    const auto pixelHeight = static_cast<int32_t>(static_cast<uint32_t>(height * scale));
    if (ScreenManagerIPhone* screen = PhoneScreen())
        m_ContentOrientation = screen->UpdateScreenFromSurface(pixelWidth, pixelHeight, m_ContentOrientation);
}

void KestrumView::WillRotateToOrientation(int32_t to, int32_t from)
{
    const int32_t newOrientation = ClampOrientation(to);
    // With no earlier orientation there is no turn to apply, so the content starts out in the new
    // one.
    if (from == 0)
    {
        m_ContentOrientation = newOrientation;
        return;
    }
    const int32_t oldOrientation = ClampOrientation(from);
    // The content turns by the same rotation as the interface, from wherever it stood, so it need
    // not equal the interface orientation.
    m_ContentOrientation =
        OrientationAfterTransform(m_ContentOrientation, RelativeOrientationTransform(oldOrientation, newOrientation));
}

void KestrumView::DidRotate()
{
    // A half turn, such as 1 to 2, leaves the size as it was, so layout sets no mark and the
    // surface is kept.
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    if (engineReady && !PlayerPaused())
        KestrumRepaint();
}

void KestrumView::RecreateGLESSurfaceIfNeeded()
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const KestrumDisplaySurfaceGLES* surface = main != nullptr ? main->Surface() : nullptr;
    if (surface == nullptr)
    {
        // Without a surface there is nothing to compare the wish with, so only the size mark
        // decides.
        if (m_RecreateView)
            RecreateGLESSurface();
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    RenderingResolution(width, height);
    MainSurfaceWish wish;
    // A size of -1 becomes the largest unsigned value here, 4294967295.
    wish.width = static_cast<uint32_t>(width);
    wish.height = static_cast<uint32_t>(height);
    wish.samples = GetDesiredSampleCount(0);
    wish.srgb = GetDesiredSRGB();
    wish.noDepthStencil = GetDisableDepthAndStencil();
    if (MainSurfaceNeedsRecreate(*surface, m_RecreateView, wish))
        RecreateGLESSurface();
}

void KestrumView::RecreateGLESSurface()
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // A console player's main display has no layer to draw on, so it has no surface to rebuild.
    SystemLayerGLES* layer = main != nullptr ? main->Layer() : nullptr;
    if (renderingReady && layer != nullptr)
    {
        RenderingSurfaceParams params;
        params.requestedSamples = GetDesiredSampleCount(0);
        RenderingResolution(params.requestedWidth, params.requestedHeight);
        params.wantSRGB = GetDesiredSRGB();
        params.wantNoDepthStencil = GetDisableDepthAndStencil();
        params.wantCVCache = 0;
        RenderPluginDelegate* delegate = GetRenderPluginDelegate();
        // Called before the parameters are used, while the old surface is still in place.
        if (delegate != nullptr)
            delegate->onBeforeMainDisplaySurfaceRecreate(&params);

        // The main display's layer is this view's drawable: it takes the view's pixel size.
        const double scale = GetContentScaleFactor();
        // Set before the surface is recreated. This is the view's size in pixels, separate from
        // the requested rendering size in the parameters, and it is cut off the same way as in
        // OnUpdateSurfaceSize.
        layer->width = static_cast<int32_t>(static_cast<uint32_t>(m_SurfaceWidth * scale));
        layer->height = static_cast<int32_t>(static_cast<uint32_t>(m_SurfaceHeight * scale));
        main->RecreateSurface(params);
        // The rebuild may have replaced the buffers, so the engine is given the current ones
        // before anything is drawn.
        if (const KestrumDisplaySurfaceGLES* surface = main->Surface())
            ApplyMainSurfaceToEngine(surface->renderColorBuffer, surface->renderDepthBuffer);
        if (delegate != nullptr)
            delegate->onAfterMainDisplaySurfaceRecreate();
        // Skipped until the engine is ready, so a rebuild during start-up draws no frame.
        if (engineReady)
            RepaintWithoutPresenting();
    }
    m_RecreateView = false;
}
