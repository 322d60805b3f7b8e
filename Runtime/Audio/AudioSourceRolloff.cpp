#include "Runtime/Audio/AudioSourceRolloff.h"

float AudioSourceRolloffCallback(akit::Channel*, float)
{
    // Audio source components are not part of this engine yet, so no channel wrapper has an owner
    // source: every channel is one that no source attenuates.
    return 1.0f;
}
