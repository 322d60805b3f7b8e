#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

// A label whose text names parameters in braces ("{name}"), each replaced by its value from the
// dictionary it is given; the text the label had first is kept as the template.
class NamedParameterText : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NamedParameterText, KestrumEngine::CorvaneBehaviour)

public:
    using Parameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // A parameter the dictionary lacks stays as written.
    void SetParameters(Parameters* parameters);
    static corvane::String* Replace(corvane::String* pattern, Parameters* parameters);

    ::Text* label = nullptr;
    corvane::String* pattern = nullptr;
};
