#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroDefinition;
namespace KestrumEngine
{
class SpriteRenderer;
class Transform;
}

// The small sprite the battle line-up puts where a hero stands: the marker sprite of a hero
// definition, shown or hidden, drawn opaque or half transparent.
class HeroPlaceMarker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroPlaceMarker, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kNoPrefabError[] = "The game configuration holds no hero place marker";

    // An instance of the configuration's marker prefab under the parent, showing the definition's
    // sprite; null, after an error, without a prefab, and the clone as it is when it is not alive.
    static HeroPlaceMarker* Create(KestrumEngine::Transform* parent, HeroDefinition* definition);
    // None for a definition that is not alive.
    void SetSprite(HeroDefinition* definition);
    void SetVisible(bool visible);
    void SetDimmed(bool dimmed);

    KestrumEngine::SpriteRenderer* spriteRenderer = nullptr;
};
