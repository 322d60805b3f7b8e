/*
 * Runs the process from start-up to exit: it installs the crash and log hooks, parses the command
 * line, claims the save, creates the controller by class name and runs the host's loop with it as
 * delegate. Controller classes come from a locked registry that already holds the default one. A
 * save in use or an unknown class ends the run with 1, and a finished loop returns 0.
 */
#include "Classes/Kestrum/ProcessEntry.h"

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/Kestrum/SystemLogProbe.h"
#include "Classes/Kestrum/UserDefaults.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <syslog.h>
#include <typeinfo>
#include <unistd.h>

const char* AppControllerClassName = "KestrumAppController";

namespace
{
std::mutex s_RegistryLock;

// A local static is built on first use, so a class can be registered even during another file's
// static initialisation. Callers must hold s_RegistryLock.
std::map<std::string, AppControllerFactory>& Registry()
{
    static std::map<std::string, AppControllerFactory> registry{
        {"KestrumAppController",
         [](shell::HeadlessHost& host, IPlayerEntryPoints& player, IRenderingAPIProbe& probe) {
             return std::make_unique<KestrumAppController>(host, player, probe, GetBundlePath());
         }},
    };
    return registry;
}

std::terminate_handler s_PreviousTerminateHandler = nullptr;
}

void RegisterAppControllerClass(const std::string& name, AppControllerFactory factory)
{
    std::lock_guard<std::mutex> lock(s_RegistryLock);
    // Registering a name again replaces its factory, including that of the default controller.
    Registry()[name] = std::move(factory);
}

std::unique_ptr<KestrumAppController> CreateAppController(const char* className, shell::HeadlessHost& host,
                                                          IPlayerEntryPoints& player, IRenderingAPIProbe& probe)
{
    // The factory is copied under the lock and called after its release, so a factory that
    // registers a class itself does not deadlock.
    AppControllerFactory factory;
    {
        std::lock_guard<std::mutex> lock(s_RegistryLock);
        const auto found = Registry().find(className != nullptr ? className : "");
        if (found != Registry().end())
            factory = found->second;
    }
    KS_ERROR_RETURN_IF(!factory, nullptr, "No application controller class is registered as \"%s\"",
                       className != nullptr ? className : "");
    return factory(host, player, probe);
}

void ShellUncaughtExceptionHandler()
{
    const char* type = "unknown";
    std::string reason;
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            // Rethrowing is how the handler gets at the exception's type and text. Anything not
            // derived from std::exception stays "unknown" with an empty reason.
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            type = typeid(exception).name();
            reason = exception.what();
        }
        catch (...)
        {
        }
    }
    ErrorStringF("Uncaught exception: %s: %s\n", type, reason.c_str());
    // std::abort need not flush open streams, so buffered output is written out first.
    std::fflush(nullptr);
    // Hands over to the handler that was installed before; the abort below covers there being
    // none, or one that returns.
    if (s_PreviousTerminateHandler != nullptr)
        s_PreviousTerminateHandler();
    std::abort();
}

void ShellInstallExceptionHandler()
{
    const std::terminate_handler previous = std::set_terminate(ShellUncaughtExceptionHandler);
    // Installing twice must not make the handler its own predecessor.
    if (previous != ShellUncaughtExceptionHandler)
        s_PreviousTerminateHandler = previous;
}

int ShellConsoleHook(int, const char* format, va_list arguments)
{
    // One probe is kept across calls, and a message is formatted for the system log only while the
    // probe reports a listener.
    static SystemLogProbe systemLog;
    if (systemLog.IsListening(SystemLogProbe::Clock::now()))
        vsyslog(LOG_USER | LOG_NOTICE, format, arguments);
    return 1;
}

// Aborts directly, so the terminate handler with its message and flush does not run.
void ShellCrashNow()
{
    std::abort();
}

void ShellInit()
{
    ShellInstallExceptionHandler();
    OSVersionFlags = OSVersionFlagsFromVersion(ShellSystemVersion());
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // Seeking fails when standard output is, for example, a pipe; only then is the hook installed.
    // Output redirected to a regular file can seek and goes without it.
    if (lseek(STDOUT_FILENO, 0, SEEK_CUR) < 0)
        SetConsoleHook(ShellConsoleHook);
}

int KestrumMain(int argumentCount, const char* const* arguments, shell::HeadlessHost& host, IPlayerEntryPoints& player,
                IRenderingAPIProbe& probe, int64_t refreshLimit)
{
    ShellInit();
    player.PlayerParseCommandLine(argumentCount, arguments);
    // One save, one player: a second copy on a save another one plays would write its stale state
    // over the other's progress, so it stops before it has read or written anything.
    if (!ClaimUserDefaults())
    {
        ErrorStringF("Another player is running on the save '%s'; quit it first, as only one player may play on a "
                     "save",
                     GetUserDefaultsPath().c_str());
        std::fflush(nullptr);
        return 1;
    }
    // With the signal ignored, writing to a closed pipe or socket returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<KestrumAppController> controller = CreateAppController(AppControllerClassName, host, player, probe);
    if (controller == nullptr)
    {
        std::fflush(nullptr);
        return 1;
    }
    host.SetDelegate(controller.get());
    host.Run(refreshLimit);
    // The host is given the controller as a plain pointer, so it is detached while the controller
    // still exists; the controller is destroyed when this function returns.
    host.SetDelegate(nullptr);
    return 0;
}
