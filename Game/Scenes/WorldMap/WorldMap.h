#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
}

// The world map's controller. So far it holds the pending map request: an action asked for by key
// with its argument texts, kept across scene changes for the map to take up when it starts.
class WorldMap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldMap, KestrumEngine::CorvaneBehaviour)

public:
    // Stores the request as the pending one, replacing an earlier request.
    static void RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args);

    static inline corvane::String* PendingKey = nullptr;
    static inline corvane::Array<corvane::String*>* PendingArgs = nullptr;
};
