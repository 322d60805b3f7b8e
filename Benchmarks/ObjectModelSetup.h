#pragma once

// Runs the runtime initialisations, declares the classes of the build and initialises the class
// registry, once per benchmark program, whichever benchmark needs the object model first.
void EnsureObjectModelStarted();
