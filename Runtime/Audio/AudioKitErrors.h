#pragma once

// Reports a failed audio kit call as "<source>(<line>) : Error executing <call> (<kit text>)";
// true when the call succeeded. Processing goes on either way.
bool LogAudioKitFailure(int result, const char* callText, const char* source, int line);
