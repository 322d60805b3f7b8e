#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
template<class T>
class Array;
}

// The heads-up buttons that lead away from the map and the battle: back to the map at the zone of
// the player's stage, the settings, the achievements and the free reward.
class HudScreenOpeners : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HudScreenOpeners, KestrumEngine::CorvaneBehaviour)

public:
    // The map route to the zone that holds the player's stage: the map comes up when it is not
    // there and focuses that zone.
    void OpenMap();
    void OpenSettings();
    void OpenAchievements();
    // The free reward's deep-link route, which opens the shop at the free reward.
    void OpenFreeReward();

    // The map link's segments for the zone that holds the stage: route, action and zone name.
    static corvane::Array<corvane::String*>* MapLinkForStage(int32_t stage);
};
