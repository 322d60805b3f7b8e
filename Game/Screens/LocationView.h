#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EncounterHolder;
namespace KestrumEngine
{
class Transform;
}

// One wave of a location: the anchors its enemies stand at.
class LocationWave : public corvane::Object
{
    CORVANE_CLASS(LocationWave, corvane::Object)
    corvane::Array<KestrumEngine::Transform*>* anchors = nullptr;
};

// The backdrop a stage is fought in, as the encounter placement sees it: the spawn anchors, the
// accepted waves and the holder at the boss point.
class LocationView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocationView, KestrumEngine::CorvaneBehaviour)

public:
    using AnchorList = System::Collections::Generic::List<KestrumEngine::Transform*>;
    using WaveList = System::Collections::Generic::List<LocationWave*>;

    // The first n spawn anchors shown, the others hidden.
    void ShowSpawnAnchors(int32_t n);

    corvane::Array<LocationWave*>* waves = nullptr;
    AnchorList* spawnAnchors = nullptr;
    EncounterHolder* encounterHolder = nullptr;
    WaveList* activeWaves = nullptr;
};
