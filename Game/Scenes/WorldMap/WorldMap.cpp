#include "Game/Scenes/WorldMap/WorldMap.h"

#include "Game/GameAssembly.h"

void WorldMap::RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args)
{
    PendingKey = key;
    PendingArgs = args;
}

CORVANE_DEFINE_CLASS(WorldMap, GameAssembly, "", "WorldMap", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(PendingKey, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PendingArgs, corvane::kFieldPublic), CORVANE_METHOD(RequestAction))
