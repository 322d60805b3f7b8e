/*
 * Forwards context requests from the API choice to the shell's free function or to the window's
 * own host.
 */
#include "Classes/Kestrum/HostRenderingAPIProbe.h"

#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/SdlHost.h"

bool HostRenderingAPIProbe::CreateGLESContext(int32_t majorVersion)
{
    return shell::CreateMainGLESContext(majorVersion);
}

bool WindowRenderingAPIProbe::CreateGLESContext(int32_t majorVersion)
{
    return m_Host.CreateGLESContext(majorVersion);
}
