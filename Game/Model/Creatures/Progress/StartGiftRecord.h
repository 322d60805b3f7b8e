#pragma once

#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

// Whether the one-time start gift has been given, kept in the progress store.
class StartGiftRecord : public corvane::Object
{
    CORVANE_CLASS(StartGiftRecord, corvane::Object)

    static StartGiftRecord* New(bool granted);
    static auto PersistedFields() { return std::tuple{Persist("granted", &StartGiftRecord::granted)}; }

    bool granted = false;
};

// The save-data upgrade that makes the start gift due: data from before the current version (or
// none at all) gets a record that is not yet granted. A record already there is kept.
class StartGiftMigration : public DataUpgradeStep
{
    CORVANE_CLASS(StartGiftMigration, DataUpgradeStep)

    static StartGiftMigration* New();
    DataVersion* get_Version() override;
    // Writes into the registry's game store, where the upgrade runner keeps its version.
    void Apply(DataVersion* target) override;

    // The record's key in the progress store.
    static constexpr char kKey[] = "firstRunState";
};
