#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
template<class T>
class Array;
}

// The heads-up buttons that lead away from the map and the battle: back to the map at the zone of
// the player's stage, the settings, the achievements and the hero list. The hero list is a scene of
// its own laid over the battle; its button opens and closes it (a change of the main scene unloads
// it with the battle).
class HudScreenOpeners : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HudScreenOpeners, KestrumEngine::CorvaneBehaviour)

public:
    // The map route to the zone that holds the player's stage: the map comes up when it is not
    // there and focuses that zone.
    void OpenMap();
    void OpenSettings();
    void OpenAchievements();
    // Opens the hero list over the scene, or closes it when it is open.
    void ToggleHeroList();

    // The map link's segments for the zone that holds the stage: route, action and zone name.
    static corvane::Array<corvane::String*>* MapLinkForStage(int32_t stage);
    static bool IsHeroListOpen();

    static constexpr char kHeroListScene[] = "HeroPanel";
};
