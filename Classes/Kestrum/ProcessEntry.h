#pragma once

#include <functional>
#include <memory>
#include <string>

class IPlayerEntryPoints;
class IRenderingAPIProbe;
class KestrumAppController;
namespace shell
{
class HeadlessHost;
}

// Makes the application controller for the host, the player and the rendering probe.
using AppControllerFactory = std::function<std::unique_ptr<KestrumAppController>(
    shell::HeadlessHost& host, IPlayerEntryPoints& player, IRenderingAPIProbe& probe)>;

// The name of the controller class the process entry instantiates: "KestrumAppController" unless
// a registration replaced it before the entry runs.
extern const char* AppControllerClassName;

// Registers a controller class under its name ("KestrumAppController" is registered already).
void RegisterAppControllerClass(const std::string& name, AppControllerFactory factory);
// The controller of the named class; null, with a logged error, for a name nobody registered.
std::unique_ptr<KestrumAppController> CreateAppController(const char* className, shell::HeadlessHost& host,
                                                          IPlayerEntryPoints& player, IRenderingAPIProbe& probe);

// Process-level start-up of the shell: the uncaught-exception handler, the system version flags
// from the device profile, one newline on standard output and, when standard output cannot be
// positioned (a terminal or a pipe), the console hook that mirrors the console to the system log.
void ShellInit();
// Installs ShellUncaughtExceptionHandler as the terminate handler, remembering the one before it.
void ShellInstallExceptionHandler();
// Logs "Uncaught exception: <type>: <what>" for the exception being handled, flushes the output and
// hands on to the handler installed before, else aborts.
void ShellUncaughtExceptionHandler();
// Writes the console message to the system log; 1, so that the console prints it as well.
int ShellConsoleHook(int level, const char* format, va_list arguments);
// Ends the process at once, abnormally, without clean-up.
[[noreturn]] void ShellCrashNow();

// The process entry: shell start-up, command line, broken pipes ignored, then the host's run loop
// with the controller named by AppControllerClassName until the application ends (refreshLimit
// display refreshes at most when not 0). Returns 0, or 1 when no controller could be made.
int KestrumMain(int argumentCount, const char* const* arguments, shell::HeadlessHost& host, IPlayerEntryPoints& player,
                IRenderingAPIProbe& probe, int64_t refreshLimit = 0);
