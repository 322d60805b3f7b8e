/*
 * Registers AnimatedNotice with its animator as a public field and its flag as a private one.
 */
#include "Game/Views/Screens/AnimatedNotice.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Animation/Animator.h"

CORVANE_DEFINE_CLASS(AnimatedNotice, GameAssembly, "", "AnimatedNotice", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPrivate))
