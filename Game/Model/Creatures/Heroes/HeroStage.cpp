/*
 * Loads a tier's model prefab from its stored path on each call, keeping no reference, and
 * registers the class with its field.
 */
#include "Game/Model/Creatures/Heroes/HeroStage.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Resources/Resources.h"

KestrumEngine::Object* HeroStage::LoadPrefab()
{
    return KestrumEngine::Resources::Load(prefabPath);
}

CORVANE_DEFINE_CLASS(HeroStage, GameAssembly, "", "HeroStage", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(prefabPath, corvane::kFieldPublic))
