#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The base of the kit's components that look after widgets without being one.
class KitWidgetContainer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitWidgetContainer, KestrumEngine::CorvaneBehaviour)
};
