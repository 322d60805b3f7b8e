/*
 * Forwards a spawn request through the installed function pointer, or answers null.
 */
#include "Game/Model/Creatures/Common/PooledEffects.h"

KestrumEngine::GameObject* PooledEffects::SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point)
{
    return spawner != nullptr ? spawner(prefab, point) : nullptr;
}
