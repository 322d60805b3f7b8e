#include "Runtime/CoreServices/Logging/LogSink.h"

#include "Runtime/CoreServices/Logging/LogMessageCallbacks.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace
{
std::atomic<StackTraceLogType> s_stackTraceLogType{kStackTraceLogScriptOnly};
std::atomic<ConsoleHookFunction> s_consoleHook{nullptr};
std::atomic<LogPreprocessHook> s_preprocessHook{nullptr};
std::atomic<LogEntryObserver> s_entryObserver{nullptr};
std::atomic<const LogMessageCallbackArray*> s_logMessageCallbacks{nullptr};

// Set while this thread is inside DispatchLogEntry: a message logged from inside a log callback
// or the console output is dropped instead of recursing.
thread_local bool t_insideDispatch = false;

class DispatchGuard
{
public:
    DispatchGuard() { t_insideDispatch = true; }
    ~DispatchGuard() { t_insideDispatch = false; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
};

// The console hook sees the level; the stream is standard error when toErrorStream holds.
void PrintConsoleToStream(int level, bool toErrorStream, const char* format, va_list arguments)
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
    FILE* const output = toErrorStream ? stderr : stdout;
    if (output == stderr)
        fflush(stdout);
    vfprintf(output, format, arguments);
    fflush(output);
}

// A log entry's console text: errors, exceptions, assertions and warnings go to standard error
// whatever console level their mode gives (an uncaught script exception prints at the log level),
// plain messages to standard output.
void PrintLogEntryText(int level, int32_t logType, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintLogEntryText(int level, int32_t logType, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleToStream(level, logType != kLogTypeLog, format, arguments);
    va_end(arguments);
}

bool IsLineBreak(char character)
{
    return character == '\r' || character == '\n';
}

// Which mode bits give an entry its log type (first match wins: exception, error, assert,
// warning, else a plain log). 0x40, 0x2000 and 0x100000 are error kinds, 0x80 and 0x1000
// warning kinds.
constexpr int32_t kExceptionTypeBits = kLogModeScriptException;
constexpr int32_t kErrorTypeBits =
    kLogModeError | kLogModeFatal | kLogModeScriptingError | kLogModeScriptLookupError | 0x40 | 0x2000 | 0x100000;
constexpr int32_t kAssertTypeBits = kLogModeAssert | kLogModeScriptingAssertion;
constexpr int32_t kWarningTypeBits = kLogModeWarning | 0x80 | 0x1000;

// Which mode bits choose the console level (first match wins: log, warning, assert, else error).
constexpr int32_t kLogLevelBits = kLogModeLog | kLogModeScriptingLog;
constexpr int32_t kWarningLevelBits = kLogModeWarning | 0x80;
constexpr int32_t kAssertLevelBits = kAssertTypeBits;

// Entries with these bits print their file and line even when stack traces are off.
constexpr int32_t kAlwaysLocatedBits = kLogModeScriptingError | kLogModeWarning;
}

LogType GetLogTypeFromMode(int32_t mode)
{
    if (mode & kExceptionTypeBits)
        return kLogTypeException;
    if (mode & kErrorTypeBits)
        return kLogTypeError;
    if (mode & kAssertTypeBits)
        return kLogTypeAssert;
    if (mode & kWarningTypeBits)
        return kLogTypeWarning;
    return kLogTypeLog;
}

ConsoleLevel GetConsoleLevelFromMode(int32_t mode)
{
    if (mode & kLogLevelBits)
        return kConsoleLevelLog;
    if (mode & kWarningLevelBits)
        return kConsoleLevelWarning;
    if (mode & kAssertLevelBits)
        return kConsoleLevelAssert;
    return kConsoleLevelError;
}

void SetStackTraceLogType(StackTraceLogType type)
{
    s_stackTraceLogType.store(type, std::memory_order_relaxed);
}

StackTraceLogType GetStackTraceLogType()
{
    return s_stackTraceLogType.load(std::memory_order_relaxed);
}

void SetConsoleHook(ConsoleHookFunction hook)
{
    s_consoleHook.store(hook, std::memory_order_release);
}

void SetLogEntryObserver(LogEntryObserver observer)
{
    s_entryObserver.store(observer, std::memory_order_release);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    s_preprocessHook.store(hook, std::memory_order_release);
}

LogPreprocessHook GetLogPreprocessHook()
{
    return s_preprocessHook.load(std::memory_order_acquire);
}

void SetLogMessageCallbacks(const LogMessageCallbackArray* callbacks)
{
    s_logMessageCallbacks.store(callbacks, std::memory_order_release);
}

void PrintConsoleV(int level, const char* format, va_list arguments)
{
    // Errors, assertions and warnings go to standard error, everything else to standard output.
    PrintConsoleToStream(level, level != kConsoleLevelLog && level != kConsoleLevelPlain, format, arguments);
}

void PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(kConsoleLevelPlain, format, arguments);
    va_end(arguments);
}

void PrintConsoleError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(kConsoleLevelError, format, arguments);
    va_end(arguments);
}

void PrintLongText(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t maximum = maxLineLength > 0 ? static_cast<size_t>(maxLineLength) : 1023;
    const char* cursor = text;
    while (IsLineBreak(*cursor))
        ++cursor;
    std::string piece;
    while (*cursor != '\0')
    {
        size_t length = 0;
        while (length < maximum && cursor[length] != '\0' && !IsLineBreak(cursor[length]))
            ++length;
        piece.assign(cursor, length);
        PrintConsole("%s\n", piece.c_str());
        cursor += length;
        while (IsLineBreak(*cursor))
            ++cursor;
    }
}

void LogSink(const char* message, int32_t errorNumber, const char* file, int32_t line, int32_t mode, int32_t instanceID,
             int32_t identifier)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    std::string stackTrace;
    std::string printedTrace;
    std::string fileName;
    if (LogPreprocessHook hook = GetLogPreprocessHook())
    {
        fileName = file;
        hook(std::string(message), stackTrace, printedTrace, errorNumber, fileName, line, mode, instanceID);
        file = fileName.c_str();
    }
    if (GetStackTraceLogType() == kStackTraceLogNone)
    {
        stackTrace.clear();
        printedTrace.clear();
    }
    DispatchLogEntry(message, stackTrace.c_str(), printedTrace.c_str(), errorNumber, file, line, mode, instanceID,
                     identifier);
}

void DispatchLogEntry(const char* message, const char* stackTrace, const char* printedTrace, int32_t errorNumber,
                      const char* file, int32_t line, int32_t mode, int32_t instanceID, int32_t identifier)
{
    (void)identifier;
    const int32_t logType = GetLogTypeFromMode(mode);
    if (t_insideDispatch)
        return;
    DispatchGuard guard;

    if (message == nullptr)
        message = "";
    if (stackTrace == nullptr)
        stackTrace = "";
    if (printedTrace == nullptr)
        printedTrace = "";
    if (file == nullptr)
        file = "";

    if (LogEntryObserver observer = s_entryObserver.load(std::memory_order_acquire))
        observer(message, stackTrace, printedTrace, file, line, mode, instanceID);

    const LogMessageCallbackArray* callbacks = s_logMessageCallbacks.load(std::memory_order_acquire);
    if (callbacks != nullptr && callbacks->GetCount() != 0)
    {
        const std::string messageText(message);
        const std::string stackTraceText(stackTrace);
        callbacks->Invoke(messageText, stackTraceText, logType, CurrentThreadIsMainThread());
    }

    // The console text is the message, a line break and the printed trace.
    const int level = GetConsoleLevelFromMode(mode);
    if (errorNumber != 0)
        PrintLogEntryText(level, logType, "%s\n%s \n(Error: %i Filename: %s Line: %i)\n\n", message, printedTrace,
                          errorNumber, file, line);
    else if (file[0] == '\0' && line == 0 && printedTrace[0] != '\0')
        // No place to name: the message and its trace, without an empty location.
        PrintLogEntryText(level, logType, "%s\n%s\n", message, printedTrace);
    else if (file[0] == '\0' && line == 0)
        PrintLogEntryText(level, logType, "%s\n", message);
    else if (GetStackTraceLogType() != kStackTraceLogNone || (mode & kAlwaysLocatedBits) != 0)
        PrintLogEntryText(level, logType, "%s\n%s \n(Filename: %s Line: %i)\n\n", message, printedTrace, file, line);
    else
        PrintLogEntryText(level, logType, "%s\n", message);
}
