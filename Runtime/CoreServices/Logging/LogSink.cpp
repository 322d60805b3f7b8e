#include "Runtime/CoreServices/Logging/LogSink.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<int32_t> s_stackTraceLogType{kStackTraceLogScriptOnly};
std::atomic<ConsoleHookFunction> s_consoleHook{nullptr};

// 1 while this thread is inside DispatchLogEntry: a message logged from inside the console
// output (or, later, a log callback) is dropped instead of recursing.
thread_local bool t_insideDispatch = false;

void PrintConsoleLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintConsoleLevel(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(level, format, arguments);
    va_end(arguments);
}
}

int32_t GetLogTypeFromMode(int32_t mode)
{
    if (mode & 0x20000)
        return 4;
    if (mode & 0x102951)
        return 0;
    if (mode & 0x200002)
        return 1;
    if (mode & 0x1280)
        return 2;
    return 3;
}

int32_t GetConsoleLevelFromMode(int32_t mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x200002)
        return 1;
    return 0;
}

void SetStackTraceLogType(int32_t type)
{
    s_stackTraceLogType.store(type, std::memory_order_relaxed);
}

int32_t GetStackTraceLogType()
{
    return s_stackTraceLogType.load(std::memory_order_relaxed);
}

void SetConsoleHook(ConsoleHookFunction hook)
{
    s_consoleHook.store(hook, std::memory_order_release);
}

void PrintConsoleV(int level, const char* format, va_list arguments)
{
    if (ConsoleHookFunction hook = s_consoleHook.load(std::memory_order_acquire))
    {
        va_list copy;
        va_copy(copy, arguments);
        const int keepGoing = hook(level, format, copy);
        va_end(copy);
        if (keepGoing == 0)
            return;
    }
    static FILE* const output = stdout;
    if (output == nullptr)
        return;
    vfprintf(output, format, arguments);
    fflush(output);
}

void PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(5, format, arguments);
    va_end(arguments);
}

void LogSink(const char* message, int32_t errorNumber, const char* file, int32_t line, int32_t mode,
             int32_t instanceID, int32_t identifier)
{
    // Script stack traces join here once the script runtime installs its pre-processing hook;
    // until then both traces stay empty.
    const char* stackTrace = "";
    const char* printedTrace = "";
    DispatchLogEntry(message, stackTrace, printedTrace, errorNumber, file, line, mode, instanceID,
                     identifier);
}

void DispatchLogEntry(const char* message, const char* stackTrace, const char* printedTrace,
                      int32_t errorNumber, const char* file, int32_t line, int32_t mode,
                      int32_t instanceID, int32_t identifier)
{
    (void)stackTrace;
    (void)instanceID;
    (void)identifier;
    if (t_insideDispatch)
        return;
    t_insideDispatch = true;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    if (printedTrace == nullptr)
        printedTrace = "";

    const int level = GetConsoleLevelFromMode(mode);
    if (errorNumber != 0)
        PrintConsoleLevel(level, "%s\n%s \n(Error: %i Filename: %s Line: %i)\n\n", message,
                          printedTrace, errorNumber, file, line);
    else if (GetStackTraceLogType() != kStackTraceLogNone || (mode & 0x300) != 0)
        PrintConsoleLevel(level, "%s\n%s \n(Filename: %s Line: %i)\n\n", message, printedTrace,
                          file, line);
    else
        PrintConsoleLevel(level, "%s\n", message);

    t_insideDispatch = false;
}
