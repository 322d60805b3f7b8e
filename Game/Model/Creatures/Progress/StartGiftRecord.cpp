/*
 * Creates the start gift's record and supplies the upgrade step that places an ungranted one in
 * the game store when none is there.
 */
#include "Game/Model/Creatures/Progress/StartGiftRecord.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

StartGiftRecord* StartGiftRecord::New(bool granted)
{
    auto* record = static_cast<StartGiftRecord*>(corvane::NewObject(corvane::ClassOf<StartGiftRecord>()));
    record->granted = granted;
    return record;
}

StartGiftMigration* StartGiftMigration::New()
{
    return static_cast<StartGiftMigration*>(corvane::NewObject(corvane::ClassOf<StartGiftMigration>()));
}

DataVersion* StartGiftMigration::get_Version()
{
    // Tied to the progress's own version constant, so the step's version moves along when that
    // constant is raised.
    return DataVersion::New(corvane::String::New(PlayerProgress::kCurrentVersion));
}

void StartGiftMigration::Apply(DataVersion*)
{
    KeyValueStore& store = corvane::Required(StoreRegistry::Find(StoreRegistry::GameStoreName()));
    corvane::String* key = corvane::String::New(kKey);
    // The null default tells a missing record from a stored one whose gift is not granted. A
    // second run therefore changes nothing, and a granted record does not become due again.
    if (store.Get<StartGiftRecord*>(key, nullptr) == nullptr)
        store.Set<StartGiftRecord*>(key, StartGiftRecord::New(false));
}

CORVANE_DEFINE_CLASS(StartGiftRecord, GameAssembly, "", "StartGiftRecord", corvane::kClassPublic,
                     CORVANE_FIELD(granted, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StartGiftMigration, GameAssembly, "", "StartGiftMigration", corvane::kClassPublic,
                     CORVANE_METHOD(get_Version), CORVANE_METHOD(Apply))
