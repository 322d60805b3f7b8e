/*
 * Registers the component's two fields and three accessors with the script runtime; it has no
 * logic, since the accessors are defined inline in the class.
 */
#include "Game/Views/Screens/StateFlagComponent.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/UI/RectTransform.h"

CORVANE_DEFINE_CLASS(StateFlagComponent, GameAssembly, "", "StateFlagComponent", corvane::kClassPublic,
                     CORVANE_FIELD(flag, corvane::kFieldPublic), CORVANE_FIELD(secondElement, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Flag), CORVANE_METHOD(set_Flag), CORVANE_METHOD(get_SecondElement))
