/*
 * Declares the EnemySettings class to the runtime, with its visuals and enemy scale as public
 * fields.
 */
#include "Game/Configuration/EnemySettings.h"

#include "Game/Creatures/Common/EnemyVisual.h"
#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(EnemySettings, GameAssembly, "", "EnemySettings", corvane::kClassPublic,
                     CORVANE_FIELD(visuals, corvane::kFieldPublic), CORVANE_FIELD(enemyScale, corvane::kFieldPublic))
