#pragma once

#include "Platform/Corvane/String.h"

#include <string>

// The lines a sample's probe writes to the log, which the player runs read back.
namespace probe_log
{
// The text in UTF-8; no text reads empty.
std::string TextOf(corvane::String* text);
// "<probe>: <line>".
void Log(const char* probe, const std::string& line);
// Logs the line as Log does when it differs from the one shown before, and keeps it as the shown one.
void LogChange(const char* probe, const std::string& line, corvane::String*& shown);
}
