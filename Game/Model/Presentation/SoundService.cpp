/*
 * Forwards each call to an installed function pointer; when it is null, nothing happens and
 * IsMuted answers false.
 */
#include "Game/Model/Presentation/SoundService.h"

void SoundService::EnsureRunning()
{
    if (calls.ensureRunning != nullptr)
        calls.ensureRunning();
}

bool SoundService::IsMuted(bool music)
{
    return calls.isMuted != nullptr && calls.isMuted(music);
}

void SoundService::SetSourceMuted(bool muted, bool music)
{
    if (calls.setSourceMuted != nullptr)
        calls.setSourceMuted(muted, music);
}
