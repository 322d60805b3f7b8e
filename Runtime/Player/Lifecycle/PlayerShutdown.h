#pragma once

// The end of a run, on the main thread: the platform calls CleanupPlayer, then RuntimeCleanup.

// Sets the quit flag, sends "OnApplicationQuit" to every active game object, quiets audio and the
// cursor and lets queued loads finish. Nothing before the managers are loaded.
void NotifyPlayerQuit();
// Takes the whole engine down; afterwards no engine object is left and no engine thread runs.
void CleanupPlayer();
void CleanupEngine();
void CleanupEngineGraphics();
// Game objects first (those kept with hide flag 4 in a second pass), then every other object, the
// managers from slot 26 down to 1, and last everything left, the player settings of slot 0 with it.
void DestroyAllObjectsAtShutdown();
// The start-up table's clean-ups in reverse order, the file system and the allocators. A second
// call, or one without RuntimeInitialize, does nothing.
void RuntimeCleanup();
