/*
 * Creates the marker from the configured prefab and changes its sprite, visibility and colour.
 * Create parents the clone and gives it its first sprite; the other methods can then be called in
 * any order, as each touches a separate property.
 */
#include "Game/Views/Creatures/HeroViews/HeroPlaceMarker.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"

using KestrumEngine::Object;

namespace
{
// White leaves the sprite's own colours unchanged; the dimmed colour differs in its alpha alone.
constexpr KestrumEngine::Color kNormalColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr KestrumEngine::Color kDimmedColour{1.0f, 1.0f, 1.0f, 0.5f};
}

HeroPlaceMarker* HeroPlaceMarker::Create(KestrumEngine::Transform* parent, HeroDefinition* definition)
{
    GameConfig* config = GameConfig::get_Instance();
    if (config == nullptr || !Object::op_Implicit(config->heroPlaceMarkerPrefab))
    {
        GameLog::Error(corvane::String::New(kNoPrefabError));
        return nullptr;
    }
    auto* clone =
        KestrumEngine::StrictCast<KestrumEngine::GameObject>(Object::Instantiate(config->heroPlaceMarkerPrefab));
    HeroPlaceMarker* marker = clone->GetComponent<HeroPlaceMarker>();
    if (Object::op_Implicit(marker))
    {
        // Passing false keeps the prefab's local position, rotation and scale, so the marker is
        // placed relative to the parent.
        marker->get_transform()->SetParent(parent, false);
        marker->SetSprite(definition);
    }
    return marker;
}

void HeroPlaceMarker::SetSprite(HeroDefinition* definition)
{
    // A null sprite is assigned like any other, which clears a marker that showed a hero before.
    KestrumEngine::Sprite* sprite = Object::op_Implicit(definition) ? definition->markerSprite : nullptr;
    if (Object::op_Implicit(spriteRenderer) && spriteRenderer->get_sprite() != sprite)
        spriteRenderer->set_sprite(sprite);
}

void HeroPlaceMarker::SetVisible(bool visible)
{
    // activeSelf is the marker's own flag, so the comparison holds even while a parent is
    // inactive.
    if (get_gameObject()->get_activeSelf() != visible)
        get_gameObject()->SetActive(visible);
}

void HeroPlaceMarker::SetDimmed(bool dimmed)
{
    // Sets the whole colour, so any other tint on the renderer is replaced.
    if (Object::op_Implicit(spriteRenderer))
        spriteRenderer->set_color(dimmed ? kDimmedColour : kNormalColour);
}

CORVANE_DEFINE_CLASS(HeroPlaceMarker, GameAssembly, "", "HeroPlaceMarker", corvane::kClassPublic,
                     CORVANE_FIELD(spriteRenderer, corvane::kFieldPublic), CORVANE_METHOD(SetSprite),
                     CORVANE_METHOD(SetVisible), CORVANE_METHOD(SetDimmed))
