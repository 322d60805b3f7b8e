#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

// One message of the validation log: an error (isError 1) or a warning (0).
class ValidationEntry : public corvane::Object
{
    CORVANE_CLASS(ValidationEntry, corvane::Object)

    static ValidationEntry* New(int32_t isError, corvane::String* message);

    int32_t isError = 0;
    corvane::String* message = nullptr;
};

// The process-wide log of the data import: every error and warning goes to the engine log, is kept
// as an entry and counted, so that a summary can say how many problems the import met.
class ValidationLog : public corvane::Object
{
    CORVANE_CLASS(ValidationLog, corvane::Object)

public:
    using Entries = System::Collections::Generic::List<ValidationEntry*>;

    static void LogError(corvane::String* message);
    static void LogWarning(corvane::String* message);
    // Created on first use; lives for the process.
    static Entries* get_Entries();
    // Both counts to 0 and no entries.
    static void Clear();
    // Both counts to 0; the entries stay.
    static void ResetCounts();
    static int32_t get_ErrorCount();
    static void set_ErrorCount(int32_t value);
    static int32_t get_WarningCount();
    static void set_WarningCount(int32_t value);
};
