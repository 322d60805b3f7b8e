#include "Game/Base/SaveData/ObjectRegistry.h"

#include "Game/Base/GameAssembly.h"

ObjectRegistryEntry* ObjectRegistryEntry::New(corvane::String* id, KestrumEngine::Object* target)
{
    auto* entry = static_cast<ObjectRegistryEntry*>(corvane::NewObject(corvane::ClassOf<ObjectRegistryEntry>()));
    entry->m_Id = id;
    entry->m_Target = target;
    return entry;
}

CORVANE_DEFINE_CLASS(ObjectRegistryEntry, GameAssembly, "", "ObjectRegistryEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Id, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ObjectRegistry, GameAssembly, "", "ObjectRegistry", corvane::kClassPublic,
                     CORVANE_FIELD(m_Entries, corvane::kFieldPublic))
