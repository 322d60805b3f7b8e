/*
 * Switches a location's spawn anchors on or off by their position in the list, and registers the
 * wave and view classes.
 */
#include "Game/Screens/LocationView.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/EncounterHolder.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void LocationView::ShowSpawnAnchors(int32_t n)
{
    // With 5 anchors and n = 3, indices 0 to 2 are shown, 3 and 4 hidden; an n of 0 hides all.
    for (int32_t i = 0; i < spawnAnchors->get_Count(); ++i)
        spawnAnchors->get_Item(i)->get_gameObject()->SetActive(i < n);
}

CORVANE_DEFINE_CLASS(LocationWave, GameAssembly, "", "LocationWave",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(anchors, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LocationView, GameAssembly, "", "LocationView", corvane::kClassPublic,
                     CORVANE_FIELD(waves, corvane::kFieldPublic), CORVANE_FIELD(spawnAnchors, corvane::kFieldPrivate),
                     CORVANE_FIELD(encounterHolder, corvane::kFieldPrivate),
                     CORVANE_FIELD(activeWaves, corvane::kFieldPrivate), CORVANE_METHOD(ShowSpawnAnchors))
