/*
 * Builds a configuration and a difficulty table by hand and publishes them through the static
 * GameConfig::instance, clearing DifficultyTable::cached so that a table found earlier is not used
 * again. AddRow then extends the table in place, which the configuration sees because it refers to
 * the same table object.
 */
#include "Tests/Support/DifficultyTestSupport.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Platform/Corvane/String.h"

namespace kestrum::test
{
InstalledDifficultyTable::InstalledDifficultyTable()
{
    config = static_cast<GameConfig*>(corvane::NewObject(corvane::ClassOf<GameConfig>()));
    config->m_InstanceID = 7101;
    // Both objects point at one int inside this fixture, so their native pointer is valid only
    // while the fixture lives.
    config->m_CachedPtr = &m_NativeStandIn;
    config->gameplaySettings = static_cast<GameplaySettings*>(corvane::NewObject(corvane::ClassOf<GameplaySettings>()));
    config->gameplaySettings->bossTime = 30;
    table = static_cast<DifficultyTable*>(corvane::NewObject(corvane::ClassOf<DifficultyTable>()));
    table->m_InstanceID = 7102;
    table->m_CachedPtr = &m_NativeStandIn;
    table->rows = corvane::Array<DifficultyRow*>::New(0);
    config->difficultyTable = table;
    GameConfig::instance = config;
    DifficultyTable::cached = nullptr;
}

InstalledDifficultyTable::~InstalledDifficultyTable()
{
    GameConfig::instance = nullptr;
    DifficultyTable::cached = nullptr;
}

DifficultyRow* InstalledDifficultyTable::AddRow(float maxRatio, const char* nameKey, float red, int32_t guidance)
{
    auto* row = static_cast<DifficultyRow*>(corvane::NewObject(corvane::ClassOf<DifficultyRow>()));
    row->maxRatio = maxRatio;
    row->nameKey = corvane::String::New(nameKey);
    // Only red varies between rows; the other three components are fixed.
    row->color = corvane::Array<float>::New(4);
    (*row->color)[0] = red;
    (*row->color)[1] = 0.5f;
    (*row->color)[2] = 0.25f;
    (*row->color)[3] = 1.0f;
    row->guidanceCount = guidance;
    const int64_t count = table->rows->get_Length();
    // The array has a fixed length, so each row added means a copy one longer: with 2 rows, the
    // new array holds 3 and the new row is at index 2. An array fetched from the table earlier
    // does not show the new row.
    auto* rows = corvane::Array<DifficultyRow*>::New(count + 1);
    for (int64_t i = 0; i < count; ++i)
        (*rows)[i] = (*table->rows)[i];
    (*rows)[count] = row;
    table->rows = rows;
    return row;
}
}
