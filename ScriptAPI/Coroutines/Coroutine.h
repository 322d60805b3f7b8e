#pragma once

#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace KestrumEngine
{
// The handle of a running coroutine that another coroutine can yield to wait for it. It keeps the
// engine's record alive while script code holds it.
class Coroutine : public CoroutineYield
{
    CORVANE_CLASS(Coroutine, CoroutineYield)
    void* nativeCoroutine = nullptr;

    void ReleaseCoroutine();
    void Finalize() override;
};
}
