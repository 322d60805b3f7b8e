#pragma once

#include <cstdint>
#include <string>

// Hands every log entry to the script API's Application.CallLogCallback while a script domain
// exists. Script code runs on the main thread only: entries logged on other threads are queued to
// the main thread's job queue and reach scripts at its next drain in the frame, with the flag
// saying they were not logged on the main thread.
void ForwardLogEntryToScripts(const std::string& message, const std::string& stackTrace, int32_t logType,
                              bool onMainThread);

// Adds the forwarder to the engine's log-callback list unless it is there already, or removes it.
void SetLogForwarderRegistered(bool registered);
bool IsLogForwarderRegistered();
