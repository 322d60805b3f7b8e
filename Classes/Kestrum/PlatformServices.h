#pragma once

// Number of processors online, queried once and cached.
int GetProcessorCount();

// Seconds since the first call, from the monotonic clock.
double GetTimeSinceStartup();

// Called before a replacing scene load unloads the old scenes. There is no on-screen keyboard
// on this host, so there is nothing to hide.
void NotifySceneChange();
