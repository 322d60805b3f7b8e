#pragma once

// Runs the runtime initialisations, declares the classes of the build and initialises the class
// registry, once for the whole benchmark program (every benchmark that needs objects calls it).
void StartBenchmarkObjectModel();
