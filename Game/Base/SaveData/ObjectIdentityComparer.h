#pragma once

#include "Platform/Corvane/System/EqualityComparer.h"
#include "ScriptAPI/Objects/Object.h"

// Engine objects compared as references: an object stays itself after it has been destroyed,
// when the engine's own equality no longer tells it from null.
class ObjectIdentityComparer : public System::Collections::Generic::EqualityComparer<KestrumEngine::Object*>
{
    CORVANE_CLASS(ObjectIdentityComparer, System::Collections::Generic::EqualityComparer<KestrumEngine::Object*>)

    static ObjectIdentityComparer* New();
    bool Equals(KestrumEngine::Object* first, KestrumEngine::Object* second) override { return first == second; }
    int32_t GetHashCode(KestrumEngine::Object* value) override;
};
