#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace System
{
class Type;
}

// The base of the configurable assets that take arguments through untyped entry points; the
// typed layers over it answer the queries.
class ParameterizedAsset : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ParameterizedAsset, KestrumEngine::ScriptableObject)

    // Starts with an empty description, then registers the asset with the engine as every
    // scriptable asset's constructor does.
    void Construct();

    // The types of the arguments the asset takes.
    virtual corvane::Array<System::Type*>* GetParameterTypes() = 0;
    virtual System::Type* ArgumentType() = 0;
    // Whether the asset checks its arguments against a type.
    virtual bool IsTyped() = 0;
    // Hands the asset its argument; whether the asset took it.
    virtual bool SetArgument(corvane::Object* argument) = 0;

    corvane::String* m_Description = nullptr;
};
