#pragma once

#include <cstdint>

class Object;

// Destroy and DestroyImmediate as script code calls them.

// Destroys the object of the ID once the delay has passed. With no delay its behaviours stop at
// once: a behaviour is disabled, and a game object has its own behaviours and those of its direct
// children disabled, so that none of them runs another update before the destruction. An ID that
// names no live object does nothing.
void DestroyObjectFromScript(int32_t instanceID, float delaySeconds);

// Destroys the object now, with the checks and refusals of the ordinary destruction; null does
// nothing. The script's flag that allows destroying assets is not used.
void DestroyObjectImmediateFromScript(Object* object, bool allowDestroyingAssets);
