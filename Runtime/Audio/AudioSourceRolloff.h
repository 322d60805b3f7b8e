#pragma once

namespace akit
{
class Channel;
}

// The audio kit's distance attenuation of a 3D channel (its rolloff callback, which the kit calls
// from its update on the main thread, since it reads the source). A channel is attenuated only by
// the rolloff of the audio source that owns its wrapper; every other channel plays at full gain.
float AudioSourceRolloffCallback(akit::Channel* channel, float distance);
