#include "Classes/Kestrum/HostRenderingAPIProbe.h"

#include "Platform/Shell/GLESContext.h"

bool HostRenderingAPIProbe::CreateGLESContext(int32_t majorVersion)
{
    return shell::CreateMainGLESContext(majorVersion);
}
