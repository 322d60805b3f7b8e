#pragma once

#include <cstdarg>
#include <cstdint>

// Mode bits of a log entry (combinations are common: 0x11, 0x8011, 0x804...).
enum LogModeBits : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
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

// The one log function of the engine.
void LogSink(const char* message, int32_t errorNumber, const char* file, int32_t line, int32_t mode,
             int32_t instanceID, int32_t identifier);

// Back end shared by LogSink and loggers that bring their own traces.
void DispatchLogEntry(const char* message, const char* stackTrace, const char* printedTrace,
                      int32_t errorNumber, const char* file, int32_t line, int32_t mode,
                      int32_t instanceID, int32_t identifier);

// Log type handed to log callbacks: 4 exception, 0 error, 1 assert, 2 warning, 3 log.
int32_t GetLogTypeFromMode(int32_t mode);
// Console level handed to the console hook.
int32_t GetConsoleLevelFromMode(int32_t mode);

void SetStackTraceLogType(int32_t type);
int32_t GetStackTraceLogType();
void SetConsoleHook(ConsoleHookFunction hook);

// Formatted console output at level 5.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Console output at the given level: through the hook when set, else to standard output.
void PrintConsoleV(int level, const char* format, va_list arguments);
