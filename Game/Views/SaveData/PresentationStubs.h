#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// A behaviour that does nothing: its operations are empty and its texts are the empty text.
class StubBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StubBehaviour, KestrumEngine::CorvaneBehaviour)

public:
    void EmptyOperationA() {}
    void EmptyOperationB() {}
    // The empty text, never null.
    virtual corvane::String* GetDefaultText();
    corvane::String* GetText() { return StubBehaviour::GetDefaultText(); }
};

// An asset type whose only code is its constructor.
class StubAsset : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StubAsset, KestrumEngine::ScriptableObject)
};
