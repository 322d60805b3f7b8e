#pragma once

#include <string>
#include <vector>

// Stores the process's arguments (argument 0 included; the vector is kept, not copied), sets the
// batch-mode, automated and native-test flags and the stack-trace log type. Called once before the
// engine starts; read-only afterwards, so any thread may read it without a lock.
void ParseCommandLine(int argumentCount, const char* const* arguments);

// True when an argument equals "-" followed by the name, ignoring ASCII letter case.
bool HasCommandLineOption(const char* name);

// The arguments after the first "-name" up to the next argument starting with "-".
std::vector<std::string> GetCommandLineValues(const char* name);

// The first of those values, or an empty string.
std::string GetFirstCommandLineValue(const char* name);

// "-batchmode" was given.
bool IsBatchMode();
// Neither "-batchmode" nor "-automated" was given.
bool IsInteractiveSession();
// "-runNativeTests" was given.
bool IsNativeTestRun();
