/*
 * Keeps one connection per screen and follows screens as they come and go. Connect and disconnect
 * notifications change the map, and each change sends the current list of screen handles to the
 * scripting side. The free functions below answer queries through the single manager instance.
 * Secondary displays are prepared on demand with the main display's API and context, so the main
 * display must be rendering first.
 */
#include "Classes/Kestrum/DisplayManager.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/MainSurfaceRequest.h"
#include "Classes/PlatformEventFlags.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// Sets the length of the size table and the index limit in GetDisplayRenderingSize, which must
// agree.
constexpr int32_t kMaxDisplays = 8;

DisplayManager* s_Instance = nullptr;
DisplayRenderingSize s_DisplaySizes[kMaxDisplays];

// Display.RecreateDisplayList(IntPtr[]) through the core class table; an exception is logged by
// the invocation.
void InvokeRecreateDisplayList(const std::vector<void*>& handles)
{
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    ScriptingManager* manager = ScriptingManagerExists();
    // Screens can change before scripting is up or after it is gone; the list is then dropped
    // without an error.
    if (classes == nullptr || manager == nullptr || classes->recreateDisplayList.IsNull())
        return;
    ScriptingArrayPtr array =
        ScriptingArrayNew(manager->GetCommonClasses().intPtr, static_cast<int64_t>(handles.size()));
    // Each element receives the screen's address itself as a pointer-sized integer, not a copy of
    // the screen.
    for (size_t i = 0; i < handles.size(); ++i)
        *static_cast<void**>(ScriptingArrayElementAddress(array, i, sizeof(void*))) = handles[i];
    ScriptingInvocation invocation(classes->recreateDisplayList);
    invocation.arguments.AddArray(array);
    invocation.InvokeChecked();
}

DisplayManager::DisplayListDelivery& Delivery()
{
    // A local static is ready on first use, whatever the order in which other static objects are
    // initialised. The reference it returns lets SetDisplayListDelivery replace the function.
    static DisplayManager::DisplayListDelivery delivery = &InvokeRecreateDisplayList;
    return delivery;
}
}

void DisplayManager::Initialize()
{
    // Meant to run before anything calls Instance, which creates the manager by itself and would
    // make this report an error.
    if (s_Instance != nullptr)
    {
        ShellAssertionFailure("[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_Instance = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    // Also creates a fresh manager if one is asked for after Destroy.
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
    return *s_Instance;
}

void DisplayManager::Destroy()
{
    delete s_Instance;
    s_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    // The observers capture this, so the destructor has to remove them; both are registered under
    // the same key and go with one call.
    shell::NotificationCenter& center = shell::DefaultNotificationCenter();
    center.AddObserver(this, shell::kScreenDidConnectNotification, [this](const shell::Notification& notification) {
        ScreenDidConnect(*static_cast<shell::Screen*>(const_cast<void*>(notification.object)));
    });
    center.AddObserver(this, shell::kScreenDidDisconnectNotification, [this](const shell::Notification& notification) {
        ScreenDidDisconnect(*static_cast<shell::Screen*>(const_cast<void*>(notification.object)));
    });
    // Screens already attached are registered directly. Unlike a later connect, this does not send
    // a display list.
    for (shell::Screen* screen : shell::Screens())
        RegisterScreen(*screen);
}

DisplayManager::~DisplayManager()
{
    shell::DefaultNotificationCenter().RemoveObserver(this);
}

void DisplayManager::RegisterScreen(shell::Screen& screen)
{
    std::unique_ptr<DisplayConnection>& slot = m_Connections[&screen];
    // Registering a screen a second time destroys its earlier connection, together with its
    // surface and any layer it owned.
    slot = std::make_unique<DisplayConnection>(screen);
    // Set again on each registration, so the shortcut does not keep pointing at a connection that
    // was just replaced.
    if (&screen == &shell::MainScreen())
        m_MainDisplay = slot.get();
}

DisplayConnection* DisplayManager::Display(const shell::Screen& screen) const
{
    const auto found = m_Connections.find(&screen);
    return found != m_Connections.end() ? found->second.get() : nullptr;
}

void DisplayManager::EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit) const
{
    // Connections that have not started rendering are skipped. The visitor must not remove
    // connections, because the map is being walked.
    for (const auto& entry : m_Connections)
    {
        if (entry.second->Surface() != nullptr)
            visit(*entry.second);
    }
}

void DisplayManager::Present() const
{
    EnumerateDisplays([](DisplayConnection& connection) { connection.Present(); });
}

void DisplayManager::UpdateDisplayListInKestrum() const
{
    MarkDisplaysChanged();
    std::vector<void*> handles;
    // Handles follow the order of shell::Screens, not that of the map, and screens that are not
    // available are left out.
    for (shell::Screen* screen : shell::Screens())
    {
        if (DisplayAvailable(*screen))
            handles.push_back(screen);
    }
    Delivery()(handles);
}

void DisplayManager::SetDisplayListDelivery(DisplayListDelivery delivery)
{
    // An empty function brings the default script call back.
    Delivery() = delivery != nullptr ? std::move(delivery) : DisplayListDelivery(&InvokeRecreateDisplayList);
}

void DisplayManager::ScreenDidConnect(shell::Screen& screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInKestrum();
}

void DisplayManager::ScreenDidDisconnect(shell::Screen& screen)
{
    const auto found = m_Connections.find(&screen);
    if (found != m_Connections.end())
    {
        // Cameras are taken off the surfaces first, because erasing the connection runs its
        // destructor, which frees them.
        if (const KestrumDisplaySurfaceGLES* surface = found->second->Surface())
            DetachSurfacesFromCameras(surface->renderColorBuffer, surface->renderDepthBuffer);
        // Cleared before the erase so that no pointer to the destroyed connection remains.
        if (m_MainDisplay == found->second.get())
            m_MainDisplay = nullptr;
        m_Connections.erase(found);
    }
    // Sent after the erase, and also when the screen had no connection.
    UpdateDisplayListInKestrum();
}

int32_t GetDisplayCount()
{
    return DisplayManager::Instance().DisplayCount();
}

bool IsDisplayAvailable(const shell::Screen& screen)
{
    return DisplayManager::Instance().DisplayAvailable(screen);
}

void* GetMainDisplayContext()
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // Null both without a main display and before its rendering has been initialised.
    return main != nullptr && main->Surface() != nullptr ? main->Surface()->context : nullptr;
}

void PrepareDisplayForRendering(DisplayConnection& connection)
{
    if (connection.Layer() == nullptr)
        connection.CreateView();
    // A system framebuffer means the buffers are already built, which makes repeated calls cheap.
    // A surface record alone is not enough, since InitRendering creates it without buffers.
    const KestrumDisplaySurfaceGLES* surface = connection.Surface();
    if (surface != nullptr && surface->systemFramebuffer != 0)
        return;
    // Every display renders on the main display's context: the engine's framebuffers belong to it.
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const KestrumDisplaySurfaceGLES* mainSurface = main != nullptr ? main->Surface() : nullptr;
    KS_ERROR_RETURN_IF(mainSurface == nullptr, , "A display cannot be prepared before the main display renders");
    connection.InitRendering(mainSurface->api, mainSurface->context);
    RenderingSurfaceParams params;
    params.requestedSamples = 0;
    // -1 is also what a connection holds before any resolution has been requested.
    params.requestedWidth = params.requestedHeight = -1;
    params.wantSRGB = GetDesiredSRGB();
    params.wantNoDepthStencil = GetDisableDepthAndStencil();
    params.wantCVCache = 0;
    connection.RecreateSurface(params);
    // Leaves the main display's context current for the code that follows.
    SetCurrentGLContext(mainSurface->context);
}

// Asking for a size has a side effect: a display that is not yet rendering gets its layer and
// buffers here. With two screens, indices 0 and 1 can succeed and 2 returns null.
const DisplayRenderingSize* GetDisplayRenderingSize(int32_t index)
{
    const std::vector<shell::Screen*> screens = shell::Screens();
    // The unsigned test turns negative indices away too.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kMaxDisplays) ||
        static_cast<size_t>(index) >= screens.size())
        return nullptr;
    DisplayConnection* connection = DisplayManager::Instance().Display(*screens[static_cast<size_t>(index)]);
    if (connection == nullptr)
        return nullptr;
    PrepareDisplayForRendering(*connection);
    const KestrumDisplaySurfaceGLES* surface = connection->Surface();
    if (surface == nullptr)
        return nullptr;
    // The result points into a static table, so the caller does not free it, and a later query for
    // the same index overwrites it.
    DisplayRenderingSize& size = s_DisplaySizes[index];
    size.width = static_cast<int32_t>(surface->targetWidth);
    size.height = static_cast<int32_t>(surface->targetHeight);
    return &size;
}

void DetachSurfacesFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Rendering is finished first, so that no work still in progress uses the surfaces when the
    // cameras let go of them.
    if (GfxDevice* device = GetGfxDevice())
        device->FinishRendering();
    dynamic_array<Object*> cameras(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Camera::kClassID, cameras, FoundObjectOrder::kUnsorted);
    for (Object* object : cameras)
    {
        auto* camera = static_cast<Camera*>(object);
        // The null tests keep a missing surface from matching a camera whose own buffer is null.
        // The count is checked before buffer 0 is read, and further colour buffers are not
        // compared.
        const bool rendersIntoColor =
            color != nullptr && camera->GetTargetColorBufferCount() > 0 && camera->GetTargetColorBuffer(0) == color;
        const bool rendersIntoDepth = depth != nullptr && camera->GetTargetDepthBuffer() == depth;
        // One matching buffer is enough. Clearing the target texture removes the camera's link to
        // both surfaces before they are freed.
        if (rendersIntoColor || rendersIntoDepth)
            camera->SetTargetTexture(nullptr);
    }
}
