#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class RectTransform;
}

// A scene component with a state flag the scene's own code sets (a panel opened, an entry chosen)
// and a second element the guided steps point at.
class StateFlagComponent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StateFlagComponent, KestrumEngine::CorvaneBehaviour)

    bool get_Flag() { return flag; }
    void set_Flag(bool value) { flag = value; }
    KestrumEngine::RectTransform* get_SecondElement() { return secondElement; }

    bool flag = false;
    KestrumEngine::RectTransform* secondElement = nullptr;
};
