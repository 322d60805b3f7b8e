#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace corvane
{
class String;
}

// One engine object and the id a key-value store writes for it.
class ObjectRegistryEntry : public corvane::Object
{
    CORVANE_CLASS(ObjectRegistryEntry, corvane::Object)

    static ObjectRegistryEntry* New(corvane::String* id, KestrumEngine::Object* target);

    corvane::String* m_Id = nullptr;
    KestrumEngine::Object* m_Target = nullptr;
};

// An asset naming engine objects by id, so that stores can keep references to them.
class ObjectRegistry : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ObjectRegistry, KestrumEngine::ScriptableObject)

    corvane::Array<ObjectRegistryEntry*>* m_Entries = nullptr;
};
