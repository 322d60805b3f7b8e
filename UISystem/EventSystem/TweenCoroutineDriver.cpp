/*
 * Holds the parts of the tween driver that need no tween type, namely the warning for a missing
 * host and the generic definition, and registers the driver's color and float instances.
 */
#include "UISystem/EventSystem/TweenCoroutineDriver.h"

#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/EventSystem/ColorTween.h"
#include "UISystem/EventSystem/FloatTween.h"

namespace detail
{
// Only logs and returns, so the caller carries on afterwards.
void LogTweenDriverHasNoHost()
{
    KestrumEngine::Debug::LogWarning(
        corvane::String::New("The tween driver has no host behaviour to run on: call Init first."));
}
}

CORVANE_DEFINE_CLASS(TweenCoroutineDriverDefinition, UISystemAssembly, "KestrumEngine.UI.CoroutineTween",
                     "TweenCoroutineDriver`1", corvane::kClassPublic, corvane::GenericDefinition(1))
// The drivers of the two tweens, findable by name from start-up on.
CORVANE_GENERIC_INSTANCE(TweenCoroutineDriver<ColorTween>);
CORVANE_GENERIC_INSTANCE(TweenCoroutineDriver<FloatTween>);
