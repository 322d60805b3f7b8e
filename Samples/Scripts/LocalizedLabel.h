#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
}

namespace Showcase
{
// Shows, from its start on, the localized text of its key in the UI text of its game object (the
// language a run starts in; the sample changes none).
class LocalizedLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocalizedLabel, KestrumEngine::CorvaneBehaviour)

    void Start();

    corvane::String* key = nullptr;
};
}
