#pragma once

namespace kestrum::test
{
// Starts the memory manager, runs the runtime initialisations (class-registry maps, instance-ID
// map, event pool), declares the classes of the build and initialises the class registry, once per
// process, on the calling thread (which becomes the main thread).
void EnsureObjectModelStarted();
}
