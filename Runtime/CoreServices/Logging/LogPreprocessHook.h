#pragma once

#include <cstdint>
#include <string>

// Called by LogSink before an entry is dispatched (the script runtime installs one while it runs):
// it may fill the stack trace and the printed trace and change the file and line that LogSink
// uses from then on.
typedef void (*LogPreprocessHook)(const std::string& message, std::string& stackTrace, std::string& printedTrace,
                                  int32_t errorNumber, std::string& file, int32_t& line, int32_t mode,
                                  int32_t instanceID);

// Null removes the hook.
void SetLogPreprocessHook(LogPreprocessHook hook);
LogPreprocessHook GetLogPreprocessHook();
