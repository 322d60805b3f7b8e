#pragma once

// The scheduler's places in the frame: the clock advances, the seven phases, and the engine events
// after which it forgets its playables. Installed by the scheduler's construction, taken away by its
// destruction.
void InstallDirectorHooks();
void UninstallDirectorHooks();
