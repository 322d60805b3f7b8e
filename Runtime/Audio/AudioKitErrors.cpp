/*
 * Writes nothing for kOk; another result becomes one error line and false, which callers are free
 * to ignore.
 */
#include "Runtime/Audio/AudioKitErrors.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

bool LogAudioKitFailure(int result, const char* callText, const char* source, int line)
{
    if (result == akit::kOk)
        return true;
    ErrorStringF("%s(%d) : Error executing %s (%s)", source, line, callText, akit::ErrorText(result));
    return false;
}
