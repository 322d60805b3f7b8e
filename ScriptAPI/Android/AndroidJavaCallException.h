#pragma once

#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine
{
// A Java exception that was pending after a bridge call: the message is the throwable's own text,
// javaStackTrace its Java stack trace.
class AndroidJavaCallException : public System::Exception
{
    CORVANE_CLASS(AndroidJavaCallException, System::Exception)

    static AndroidJavaCallException* New(corvane::String* message, corvane::String* javaStackTrace);
    // The Java stack trace, then the script one (no separator; a missing part counts as empty).
    corvane::String* get_StackTrace();

    corvane::String* javaStackTrace = nullptr;
};
}
