/*
 * Gives the engine's script exception one fixed HResult and three factories that differ in how
 * much of message and inner exception the caller supplies.
 */
#pragma once

#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine
{
// The engine's own exception class of the script API.
class KestrumException : public System::Exception
{
    CORVANE_CLASS(KestrumException, System::Exception)

    static constexpr int32_t kHResult = static_cast<int32_t>(0x80004003);

    KestrumException() { set_HResult(kHResult); }
    static KestrumException* New();
    static KestrumException* New(corvane::String* message);
    static KestrumException* New(corvane::String* message, System::Exception* innerException);
};
}
