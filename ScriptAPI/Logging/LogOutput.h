#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
template<class T>
class Array;
}

namespace System
{
class Exception;
}

namespace KestrumEngine
{
class Object;

// The kinds of log entries. Exception passes every logger filter; Assert is logged like values out
// of range.
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};
CORVANE_DECLARE_ENUM(LogType)

// Where log entries go: LogFormat(type, context, format, arguments), LogException(exception,
// context). Script classes implement it; calls dispatch to the receiver's implementation.
struct ILogOutput
{
    CORVANE_INTERFACE(ILogOutput)
};

// A filtering logger over an ILogOutput.
struct ILogger
{
    CORVANE_INTERFACE(ILogger)
};

// Calls the receiver's ILogOutput operations. A null output raises the null-reference exception.
void CallLogFormat(corvane::Object* output, LogType type, Object* context, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments);
void CallLogException(corvane::Object* output, System::Exception* exception, Object* context);
}
