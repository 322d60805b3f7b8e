// A lost OpenGL ES context: told by the context's reset status, replaced through the platform,
// and what it held made again on the new one.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"

namespace
{
// The renderbuffers of a surface belong to the lost context: forgotten without a GL call, so that
// releasing the surface later deletes nothing of the new context.
void ForgetRenderbuffers(RenderSurfaceBase& surface)
{
    auto& gles = static_cast<RenderSurfaceGLES&>(surface);
    gles.renderbuffer = 0;
    gles.stencilRenderbuffer = 0;
}
}

bool GfxDeviceGLES::IsValidState() const
{
    if (m_ContextLost || !m_ResetNotification)
        return !m_ContextLost;
    const GLenum status = m_Layer.gl.glGetGraphicsResetStatus();
    if (status == GL_NO_ERROR)
        return true;
    // The status may read "no error" again once the reset is over: the context stays lost all the same.
    ErrorStringF("The OpenGL ES context was lost (reset status 0x%04X); it is replaced before the next frame",
                 static_cast<unsigned>(status));
    m_ContextLost = true;
    return false;
}

bool GfxDeviceGLES::HandleInvalidState()
{
    if (m_ContextLost)
    {
        ReleaseLostContextObjects();
        if (!m_Platform.RecreateMainContext())
        {
            ErrorStringF("The lost OpenGL ES context cannot be replaced yet");
            // The device keeps records to work on until the next try.
            SetActiveContext(reinterpret_cast<void*>(GLESContextMap::kMainContextHandle));
            return false;
        }
        m_ContextLost = false;
        m_ResetNotification = m_Layer.ContextReportsResets();
        RestoreAfterDeviceLoss();
    }
    InvalidateState();
    return true;
}

void GfxDeviceGLES::ReleaseLostContextObjects()
{
    GetDeviceEventCallbacks().deviceResourcesReleased.Invoke();
    // The pooled buffers, programs, framebuffers and texture names are the old context's.
    DropSkinning();
    ReleaseDynamicVBO();
    GetBufferManagerGLES().ForgetAll();
    m_Contexts->OnContextLost();
    ForgetTextureNamesGLES();
    GetDeviceEventCallbacks().deviceLost.Invoke(&ForgetRenderbuffers);
}

void GfxDeviceGLES::DropGraphicsResources()
{
    // A second release after HandleInvalidState's finds nothing left to let go.
    ReleaseLostContextObjects();
    // The new context's records first: the reloads make their objects on it.
    SetActiveContext(reinterpret_cast<void*>(GLESContextMap::kMainContextHandle));
    GetDynamicVBO();
    GetDeviceEventCallbacks().deviceRestored.Invoke();
    InvalidateState();
    GetDeviceEventCallbacks().deviceResourcesRecreated.Invoke();
}

void GfxDeviceGLES::RestoreAfterDeviceLoss()
{
    DropGraphicsResources();
}
