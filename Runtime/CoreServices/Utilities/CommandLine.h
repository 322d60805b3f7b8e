#pragma once

#include <string>
#include <vector>

// Stores the process's arguments (argument 0 included; the vector is kept, not copied) and reads
// the options the core itself needs.
void ParseCommandLine(int argumentCount, const char* const* arguments);

// True when an argument equals "-" followed by the name, ignoring ASCII letter case.
bool HasCommandLineOption(const char* name);

// The arguments after the first "-name" up to the next argument starting with "-".
std::vector<std::string> GetCommandLineValues(const char* name);

// The first of those values, or an empty string.
std::string GetFirstCommandLineValue(const char* name);
