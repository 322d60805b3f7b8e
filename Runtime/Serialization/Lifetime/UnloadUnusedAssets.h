#pragma once

#include <cstdint>

// One full collection of unused assets on the main thread: every loaded asset and run-time
// object that neither the scenes, the managers, script code nor the engine's subsystems refer to
// any more is deleted through the delete batches. Prints how many were unloaded and how long the
// steps took. The flag is carried from the unload operation and changes nothing.
void UnloadUnusedAssets(uint8_t flag);
