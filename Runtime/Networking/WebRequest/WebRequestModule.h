#pragma once

class KestrumWebRequestAsyncOperation;

// The life of the web-request module. Initialising installs its per-frame step and its start-up
// and shut-down steps with the engine (the runtime initialises it at start-up); shutting down
// aborts every request still sending, waits until each has ended, and removes the steps again.
void InitializeWebRequestModule();
void ShutdownWebRequestModule();
bool IsWebRequestModuleInitialized();
// Sets up the web-request job queue ("KestrumWebRequestJobs": 16 "Worker Thread" workers at normal
// priority); runs when the engine has started.
void CreateWebRequestJobQueue();

// The per-frame step, on the main thread: completes the operations of requests that have ended,
// running the coroutine waiting on each, then drops the request's reference on it.
void UpdateWebRequests();
// Hands an ended request's operation (and the request's reference on it) to the main thread.
void QueueWebRequestCompletion(KestrumWebRequestAsyncOperation* operation);
