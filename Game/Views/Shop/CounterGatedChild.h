#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Component;
}

// Places a designer-chosen object under this one, last among its siblings, and shows it only once
// the progress counter 0 has started.
class CounterGatedChild : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CounterGatedChild, KestrumEngine::CorvaneBehaviour)

    void Start();

    static constexpr int32_t kCounter = 0;

    KestrumEngine::Component* child = nullptr;
};
