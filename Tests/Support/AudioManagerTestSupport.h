#pragma once

class AudioManager;

namespace kestrum::test
{
// The audio manager started on a capture driver with the manual mixer clock and 256-frame
// buffers, set in its manager slot; null (with a test failure) when it cannot be made.
AudioManager* StartCaptureAudioManager();
// Deletes it and gives the kit back its default drivers and clock.
void StopCaptureAudioManager(AudioManager* manager);
}
