/*
 * Registers the enemy look as a public class of the game assembly, with its fields; the look holds
 * data alone, so there are no methods to define or register.
 */
#include "Game/Creatures/Common/EnemyVisual.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/SoundDefinition.h"

CORVANE_DEFINE_CLASS(EnemyVisual, GameAssembly, "", "EnemyVisual", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(variationMode, corvane::kFieldPublic),
                     CORVANE_FIELD(woundLevels, corvane::kFieldPublic), CORVANE_FIELD(hitSounds, corvane::kFieldPublic),
                     CORVANE_FIELD(deathSound, corvane::kFieldPublic))
