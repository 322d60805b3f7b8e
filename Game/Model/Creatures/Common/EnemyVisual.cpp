/*
 * Finds enemy looks by key in a dictionary built once from the game configuration. Find triggers
 * Build on the first lookup and keeps the result in the static visuals, so later lookups only read
 * it. Faulty entries are logged while building and do not stop the rest.
 */
#include "Game/Model/Creatures/Common/EnemyVisual.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

using EngineObject = KestrumEngine::Object;

EnemyVisual* EnemyVisualRegistry::Find(corvane::String* key)
{
    // Build returns a table even on failure, so an empty one is kept too: its errors are logged
    // once, and settings that arrive later are not read.
    if (visuals == nullptr)
        visuals = Build();
    EnemyVisual* visual = nullptr;
    return key != nullptr && visuals->TryGetValue(key, &visual) ? visual : nullptr;
}

EnemyVisualRegistry::Table* EnemyVisualRegistry::Build()
{
    Table* table = Table::New();
    GameConfig* config = GameConfig::get_Instance();
    // The config is read only after the engine's own object test has accepted it; a rejected
    // config and absent settings end in the same error below.
    EnemySettings* settings = EngineObject::op_Implicit(config) ? config->enemySettings : nullptr;
    if (!EngineObject::op_Implicit(settings))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoSettingsError));
        return table;
    }
    // Settings without a list give an empty table and no error.
    if (settings->visuals == nullptr)
        return table;
    for (EnemyVisual* visual : *settings->visuals)
    {
        // This test comes first because the branches below read visual->key.
        if (!EngineObject::op_Implicit(visual) || visual->key == nullptr)
            KestrumEngine::Debug::LogError(corvane::String::New(kMissingEntryError));
        else if (table->ContainsKey(visual->key))
            KestrumEngine::Debug::LogError(corvane::String::Concat(
                corvane::String::New(kDuplicateKeyBefore), visual->key, corvane::String::New(kDuplicateKeyAfter)));
        else
            table->Add(visual->key, visual);
    }
    return table;
}

CORVANE_DEFINE_CLASS(EnemyVisual, GameAssembly, "", "EnemyVisual", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(deathEffect, corvane::kFieldPublic),
                     CORVANE_FIELD(variationMode, corvane::kFieldPublic),
                     CORVANE_FIELD(woundLevels, corvane::kFieldPublic),
                     CORVANE_FIELD(woundEffect, corvane::kFieldPublic), CORVANE_FIELD(hitSounds, corvane::kFieldPublic),
                     CORVANE_FIELD(deathSound, corvane::kFieldPublic),
                     CORVANE_FIELD(overrideScale, corvane::kFieldPublic), CORVANE_FIELD(scale, corvane::kFieldPublic),
                     CORVANE_FIELD(size, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EnemyVisualRegistry, GameAssembly, "", "EnemyVisualRegistry",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(visuals, corvane::kFieldPrivate), CORVANE_METHOD(Find))
