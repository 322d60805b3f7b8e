#pragma once

// Number of processors online (at least 1), from the shell's processor count.
int GetProcessorCount();

// Seconds since the first call, from the monotonic clock; safe from any thread: the first call
// fixes the start once. The overload also hands back the factor from clock units to seconds.
double GetTimeSinceStartup();
double GetTimeSinceStartup(double& secondsPerUnit);

// Called before a replacing scene load unloads the old scenes. There is no on-screen keyboard
// on this host, so there is nothing to hide.
void NotifySceneChange();
