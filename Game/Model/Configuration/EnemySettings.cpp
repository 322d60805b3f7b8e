/*
 * Registers the enemy settings class and its two public fields with the runtime under the game's
 * assembly.
 */
#include "Game/Model/Configuration/EnemySettings.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"

CORVANE_DEFINE_CLASS(EnemySettings, GameAssembly, "", "EnemySettings", corvane::kClassPublic,
                     CORVANE_FIELD(visuals, corvane::kFieldPublic), CORVANE_FIELD(enemyScale, corvane::kFieldPublic))
