#pragma once

namespace shell
{
// Keeps every OpenGL driver module that EGL has loaded into the process (Mesa's DRI or gallium
// drivers) loaded until the process exits, however often the window system's EGL display is
// terminated. Unloading a driver saves nothing in a process that opens a window once, and an
// unloaded driver leaves allocations behind that the leak checker can neither trace through the
// driver's globals nor attribute to a module. Returns how many driver modules it found.
int KeepGraphicsDriversLoaded();
}
