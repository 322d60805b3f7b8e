/*
 * Queues a whole script on the host, then lends the host the touch injector just while the queued
 * events run.
 */
#include "Platform/Shell/InputScript.h"

#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/TouchInjector.h"

namespace shell
{
bool RunInputScript(HeadlessHost& host, TouchInjector& touches, const std::string& script, std::string& error)
{
    if (!host.InjectScript(script, error))
        return false;
    host.SetTouchInjector(&touches);
    host.RunInjected();
    // The host holds a bare pointer, which must not stay behind once the caller's injector is
    // gone.
    host.SetTouchInjector(nullptr);
    return true;
}
}
