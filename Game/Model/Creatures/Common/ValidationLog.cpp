/*
 * Passes validation messages on to the engine log while keeping them as entries and counting them
 * by severity. The entries sit in a managed list behind a handle, the two counts in plain globals,
 * and nothing ties them together after a message is logged. The counts can be reset or set on
 * their own, so they need not match the list.
 */
#include "Game/Model/Creatures/Common/ValidationLog.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Handle.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
// Behind a handle the collector sees, never freed, so nothing touches the collector after the
// runtime has shut down.
corvane::Handle<ValidationLog::Entries>& ValidationEntries()
{
    // The handle itself is allocated once and deliberately left alive; as a plain static object it
    // would be destroyed at process exit.
    static auto* entries = new corvane::Handle<ValidationLog::Entries>(ValidationLog::Entries::New());
    return *entries;
}
int32_t g_ValidationErrors = 0;
int32_t g_ValidationWarnings = 0;
}

ValidationEntry* ValidationEntry::New(int32_t isError, corvane::String* message)
{
    auto* entry = static_cast<ValidationEntry*>(corvane::NewObject(corvane::ClassOf<ValidationEntry>()));
    entry->isError = isError;
    entry->message = message;
    return entry;
}

void ValidationLog::LogError(corvane::String* message)
{
    KestrumEngine::Debug::LogError(message);
    // The severity is stored in the entry as well, so errors and warnings can still be told apart
    // after the counts are reset.
    get_Entries()->Add(ValidationEntry::New(1, message));
    ++g_ValidationErrors;
}

void ValidationLog::LogWarning(corvane::String* message)
{
    KestrumEngine::Debug::LogWarning(message);
    get_Entries()->Add(ValidationEntry::New(0, message));
    ++g_ValidationWarnings;
}

ValidationLog::Entries* ValidationLog::get_Entries()
{
    return ValidationEntries().Get();
}

void ValidationLog::Clear()
{
    // Empties the same list object instead of replacing it, so a caller that holds the result of
    // get_Entries sees it become empty.
    ResetCounts();
    get_Entries()->Clear();
}

void ValidationLog::ResetCounts()
{
    g_ValidationErrors = 0;
    g_ValidationWarnings = 0;
}

int32_t ValidationLog::get_ErrorCount()
{
    return g_ValidationErrors;
}

void ValidationLog::set_ErrorCount(int32_t value)
{
    // Overwrites the count only; no entry is added or removed.
    g_ValidationErrors = value;
}

int32_t ValidationLog::get_WarningCount()
{
    return g_ValidationWarnings;
}

void ValidationLog::set_WarningCount(int32_t value)
{
    g_ValidationWarnings = value;
}

CORVANE_DEFINE_CLASS(ValidationEntry, GameAssembly, "", "ValidationEntry", corvane::kClassPublic,
                     CORVANE_FIELD(isError, corvane::kFieldPublic), CORVANE_FIELD(message, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ValidationLog, GameAssembly, "", "ValidationLog", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(LogError), CORVANE_METHOD(LogWarning), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(ResetCounts), CORVANE_METHOD(get_ErrorCount), CORVANE_METHOD(get_WarningCount))
