/*
 * Formats probe lines and drops repeats.
 */
#include "Samples/Scripts/ProbeLog.h"

#include "ScriptAPI/Logging/Debug.h"

namespace probe_log
{
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

void Log(const char* probe, const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New((std::string(probe) + ": " + line).c_str()));
}

void LogChange(const char* probe, const std::string& line, corvane::String*& shown)
{
    // The caller keeps the shown text, so each probe compares with its own last line. A null there
    // differs from any line, so the first one is logged.
    corvane::String* text = corvane::String::New(line.c_str());
    if (corvane::String::op_Equality(text, shown))
        return;
    shown = text;
    Log(probe, line);
}
}
