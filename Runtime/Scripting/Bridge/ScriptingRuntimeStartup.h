#pragma once

// Start and shutdown of the script runtime around the engine's life.

// Registers every internal call of the script API, hands the command-line arguments and the two
// folders to the runtime and creates the domain "CORVANE Root Domain". True when the runtime runs.
bool InitializeScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argumentCount,
                                const char* const* arguments);
// Removes the log stack-trace hook, collects the script heap until it settles, then shuts the
// runtime down.
void CleanupScriptingRuntime();

// Registers each native of the generated list under its full script name.
void RegisterAllInternalCalls();
// Installs the script-field command lists of every transfer kind (streams, remapping, type trees,
// converting reads): without them a transfer moves no script fields, so clones and loaded
// behaviours keep their defaults.
void RegisterScriptFieldTransfers();
// The number of natives in the generated list.
int GetInternalCallListSize();

// A full collection of the script heap, its finalizers run; nothing before the runtime started.
void CollectScriptHeap();
// Full collections, each with its finalizers run, until one finds nothing left to finalize (at
// most kSettlingCollections of them): an object that only a finalizable one held, such as a
// coroutine handle in the frame of a stopped enumerator, stays marked while that finalizer waits
// and is found unreachable only by the next collection. How many collections ran.
int CollectScriptHeapUntilSettled();
constexpr int kSettlingCollections = 8;
// The player loop's finalizer step, once per frame on the main thread: runs the finalizers of the
// script objects the collector found unreachable, oldest first, up to kFinalizersPerFrame of them
// or kFinalizerMicrosecondsPerFrame, so that they never pile up and never stall one frame.
void RunScriptFinalizersForFrame();
constexpr int kFinalizersPerFrame = 4096;
constexpr int kFinalizerMicrosecondsPerFrame = 1000;
