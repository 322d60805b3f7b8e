/*
 * Registers the tween interface with the runtime as four abstract methods, whose names and
 * signatures an implementing type has to match.
 */
#include "UISystem/EventSystem/ITweenable.h"

#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_INTERFACE(ITweenable, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "ITweenable",
                         corvane::kClassPublic, corvane::AbstractMethod<void(float)>("ApplyProgress"),
                         corvane::AbstractMethod<bool()>("get_ignoreTimeScale"),
                         corvane::AbstractMethod<float()>("get_duration"), corvane::AbstractMethod<bool()>("HasTarget"))
