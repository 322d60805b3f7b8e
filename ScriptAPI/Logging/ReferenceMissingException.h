#pragma once

#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine
{
// Raised where script code needs an engine reference that is not there.
class ReferenceMissingException : public System::SystemException
{
    CORVANE_CLASS(ReferenceMissingException, System::SystemException)

    // The pointer-error code.
    static constexpr int32_t kHResult = static_cast<int32_t>(0x80004003);

    ReferenceMissingException() { set_HResult(kHResult); }
    // With the default message.
    static ReferenceMissingException* New();
};
}
