#pragma once

class AsyncOperation;
class ScreenManager;

// Engine and player start-up, driven by the platform layer on the main thread in this order:
// RuntimeInitialize at process start, PlayerInitEngineNoGraphics when launching finishes, then
// (after the graphics device exists) PlayerInitEngineGraphics and PlayerStartFirstScene. A false
// result of any of them is fatal: the platform prints its line and exits with status 1.

// Records the main thread, starts the allocators and the file system and runs the start-up table.
// A second call does nothing.
void RuntimeInitialize();
bool IsRuntimeInitialized();

// dataFolder: the folder of "enginemanagers", "level0"... and the default resources.
bool PlayerInitEngineNoGraphics(const char* dataFolder);
// Classes, registries, threads and the screen manager. False when a thread or the asynchronous
// reader could not be started.
bool InitializeEngine();
void RegisterBuiltinResourcePaths(const char* dataFolder);

bool PlayerInitEngineGraphics();
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Loads the first scene and its shared assets; false, with an error naming the file and why, when
// either file is missing, unreadable or not a serialized file this player reads.
bool PlayerStartFirstScene();
// The first scene of the build: the queued operation when async (the caller owns a reference),
// else null once the scene is loaded.
AsyncOperation* PlayerLoadLevelZero(bool async);

// The platform's screen: InitializeEngine makes it with this factory (allocated with the Manager
// label; CleanupEngine deletes it). Without a factory no screen manager is made.
typedef ScreenManager* (*ScreenManagerFactory)();
void SetScreenManagerFactory(ScreenManagerFactory factory);

// Clean-up of the flags above, for the shutdown.
void ClearRuntimeInitialized();
void ClearEngineGraphicsInitialized();
