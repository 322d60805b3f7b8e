#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The named parameters a screen hands on with the analytics events it reports; its owner gives it a
// fresh set each time it shows.
class AnalyticsParameters : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnalyticsParameters, KestrumEngine::CorvaneBehaviour)

public:
    using Parameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    Parameters* get_Parameters() { return parameters; }
    void set_Parameters(Parameters* value) { parameters = value; }

    Parameters* parameters = nullptr;
};
