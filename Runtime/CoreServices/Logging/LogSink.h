#pragma once

#include <cstdarg>
#include <cstdint>

// Mode bits of a log entry; call sites combine them (the common combinations are named below).
enum LogModeBits : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    // Marks an error the engine cannot recover from cleanly (memory manager, class registry).
    kLogModeFatal = 0x10,
    // An error of the script-method lookup and the script cache; with kLogModeLog it is printed at
    // the plain-log console level while log callbacks still see an error.
    kLogModeScriptLookupError = 0x800,
    // Marks an error that points at a fault of the engine itself rather than of the data.
    kLogModeReportBug = 0x8000,
    // Both of these make the console text carry file and line even without stack traces.
    kLogModeScriptingError = 0x100,
    kLogModeWarning = 0x200,
    // A plain message of script code (the script API's Debug.Log).
    kLogModeScriptingLog = 0x400,
    // The script pre-processing hook leaves the printed trace without the file-and-line suffix.
    kLogModeDontAddFileAndLineToTrace = 0x4000,
    kLogModeScriptException = 0x20000,
    // An assertion of script code (the script API's Debug.LogAssertion and unknown log types).
    kLogModeScriptingAssertion = 0x200000,
    // The script pre-processing hook does not extract a script stack trace.
    kLogModeDontExtractStackTrace = 0x40000,
};

// The combinations the engine's call sites use.
constexpr int32_t kLogModeFatalError = kLogModeError | kLogModeFatal;
constexpr int32_t kLogModeInternalError = kLogModeError | kLogModeFatal | kLogModeReportBug;
constexpr int32_t kLogModeScriptExceptionEntry = kLogModeScriptException | kLogModeScriptingError | kLogModeLog;
constexpr int32_t kLogModeScriptLookupMessage = kLogModeScriptLookupError | kLogModeLog;
static_assert(kLogModeFatalError == 0x11 && kLogModeInternalError == 0x8011 &&
                  kLogModeScriptExceptionEntry == 0x20104 && kLogModeScriptLookupMessage == 0x804,
              "stored logs and log readers rely on these values");

// Log types handed to log callbacks.
enum LogType : int32_t
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Levels handed to the console hook.
enum ConsoleLevel : int32_t
{
    kConsoleLevelError = 0,
    kConsoleLevelAssert = 1,
    kConsoleLevelWarning = 2,
    kConsoleLevelLog = 3,
    // Text printed through PrintConsole rather than a log entry.
    kConsoleLevelPlain = 5,
};

// Stack-trace log types chosen on the command line.
enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

// The console hook receives (level, format, arguments); returning 0 consumes the output.
typedef int (*ConsoleHookFunction)(int level, const char* format, va_list arguments);

// The one log function of the engine: lets the pre-processing hook attach a stack trace, applies
// the stack-trace log type, hands the entry to the log callbacks and prints it. Callable from any
// thread; a message logged from inside a log callback or the console output is dropped.
void LogSink(const char* message, int32_t errorNumber, const char* file, int32_t line, int32_t mode, int32_t instanceID,
             int32_t identifier);

// Back end shared by LogSink and loggers that bring their own traces (script exceptions).
void DispatchLogEntry(const char* message, const char* stackTrace, const char* printedTrace, int32_t errorNumber,
                      const char* file, int32_t line, int32_t mode, int32_t instanceID, int32_t identifier);

// Sees every dispatched entry whole, its mode and instance ID included (tests and tools); called
// before the log callbacks. Null removes it.
typedef void (*LogEntryObserver)(const char* message, const char* stackTrace, const char* printedTrace,
                                 const char* file, int32_t line, int32_t mode, int32_t instanceID);
void SetLogEntryObserver(LogEntryObserver observer);

// Shorthands of the common call sites: no error number, no file, line 0.
inline void ErrorString(const char* message, int32_t instanceID = 0)
{
    LogSink(message, 0, "", 0, kLogModeError, instanceID, 0);
}
inline void WarningString(const char* message, int32_t instanceID = 0)
{
    LogSink(message, 0, "", 0, kLogModeWarning, instanceID, 0);
}
inline void LogString(const char* message, int32_t instanceID = 0)
{
    LogSink(message, 0, "", 0, kLogModeLog, instanceID, 0);
}

// printf-checked forms of the shorthands, optionally naming the object the message is about.
void ErrorStringF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorStringF(int32_t instanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WarningStringF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WarningStringF(int32_t instanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogStringF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogStringF(int32_t instanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats a message and logs it with the given mode and place (no error number, no instance ID).
void LogAtF(int32_t mode, const char* file, int32_t line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Logs an error with its file and line and returns the safe value when the condition holds. The
// value may be left empty in a function returning void.
#define KS_ERROR_RETURN_IF(condition, value, ...)                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if (__builtin_expect(!!(condition), 0))                                                                        \
        {                                                                                                              \
            LogAtF(kLogModeError, __FILE__, __LINE__, __VA_ARGS__);                                                    \
            return value;                                                                                              \
        }                                                                                                              \
    } while (0)

// Log type handed to log callbacks: 4 exception, 0 error, 1 assert, 2 warning, 3 log.
LogType GetLogTypeFromMode(int32_t mode);
// Console level handed to the console hook.
ConsoleLevel GetConsoleLevelFromMode(int32_t mode);

void SetStackTraceLogType(StackTraceLogType type);
StackTraceLogType GetStackTraceLogType();
void SetConsoleHook(ConsoleHookFunction hook);

// Formatted console output at kConsoleLevelPlain.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formatted console output at kConsoleLevelError: a failure told without a log entry.
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Console output at the given level: through the hook when set, else to standard output (log and
// plain text) or standard error (errors, assertions and warnings, after what standard output
// holds, so that both in one place keep their order).
void PrintConsoleV(int level, const char* format, va_list arguments);

// Prints the text through PrintConsole one line at a time ("%s\n"), lines cut at maxLineLength
// characters (-1, or any value below 1, means 1023). Leading line breaks and runs of CR and LF
// between lines are skipped.
void PrintLongText(const char* text, int maxLineLength = -1);
