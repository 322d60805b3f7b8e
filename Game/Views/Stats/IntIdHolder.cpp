/*
 * Registers the component's class, its public id field and its getter with the runtime.
 */
#include "Game/Views/Stats/IntIdHolder.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(IntIdHolder, GameAssembly, "", "IntIdHolder", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_METHOD(get_Id))
