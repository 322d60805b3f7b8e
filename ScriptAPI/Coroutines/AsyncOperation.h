#pragma once

#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace KestrumEngine
{
// The handle of an engine operation that runs over several frames (a scene load, unloading
// assets...); yielding it resumes the coroutine once the operation completes.
class AsyncOperation : public CoroutineYield
{
    CORVANE_CLASS(AsyncOperation, CoroutineYield)
    void* nativeOperation = nullptr;

    bool get_isDone();
    float get_progress();
    int32_t get_priority();
    // Negative priorities are stored as 0, with a logged error.
    void set_priority(int32_t priority);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool allow);
    // Drops the script's reference on the engine operation.
    void InternalDestroy();
    void Finalize() override;
};
}
