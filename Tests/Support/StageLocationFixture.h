#pragma once

#include "Platform/Corvane/RootedContainers.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <cstdint>

#include <initializer_list>
#include <memory>
#include <vector>

class GameConfig;
class LocationEntry;
class PlayerProgress;
class StageRow;
class StageRun;

namespace KestrumEngine
{
class GameObject;
class Transform;
}

namespace kestrum::test
{
// A running game whose stages each draw from three enemy kinds of 5 health (one part each), a boss
// time of 30 seconds and a location built from marker objects, whose boss holder is made from a
// template inside it. Every object made through `Made` is destroyed at the end, every run ended.
class StageLocationFixture : public GameFixture
{
protected:
    // The game data with a main track of `stages` stages, to be changed before the game starts.
    void InstallStages(int32_t stages);
    // The player's progress running on the data; the engine's random numbers from `seed`.
    void StartGame(int32_t seed);
    void TearDown() override;

    KestrumEngine::GameObject* Made(const char* name, KestrumEngine::Transform* parent = nullptr);
    // A location named "Location" with a child object per marker name.
    LocationEntry* NewLocation(std::initializer_list<const char*> markers);
    // Three spawn points and a boss point.
    LocationEntry* NewThreeSpawnLocation();
    // A run of a main stage, ended at the latest when the test ends.
    StageRun* Run(int32_t number, int32_t mode);
    // Ends every run made so far (and those handed to m_Runs).
    void EndRuns();
    StageRow* Row(int32_t index);

    std::unique_ptr<InstalledGameData> m_Installed;
    GameConfig* m_Config = nullptr;
    PlayerProgress* m_Progress = nullptr;
    LocationEntry* m_Entry = nullptr;
    // Rooted: a standard vector's storage is not scanned, and the runs have no other reference.
    corvane::RootedVector<KestrumEngine::GameObject*> m_Made;
    corvane::RootedVector<StageRun*> m_Runs;
};
}
