/*
 * Gives two optional graphics the scene colour and fades them when it changes. Enabling sets the
 * colour directly, while the change event goes through FadeTo into a coroutine that calls SetColor
 * every frame. The last colour applied is kept and serves as the starting point of the next fade.
 */
#include "Game/Views/Screens/TintFollower.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Graphics/Graphic.h"

void TintFollower::OnEnable()
{
    SetColor(TapInput::get_SceneColor());
    if (tintHandler != nullptr)
        return;
    tintHandler = EventSubscription::HandlerOf(corvane::ClassOf<SceneColorEvent>(), this, "FadeTo", 1);
    EventSubscription::Connect(TapInput::ColorChanged, tintHandler);
}

void TintFollower::OnDisable()
{
    EventSubscription::Disconnect(TapInput::ColorChanged, tintHandler);
    // A fade may stop halfway here; the next enable overwrites the colour it left.
    StopAllCoroutines();
}

void TintFollower::SetColor(KestrumEngine::Color colour)
{
    // Stored even when neither graphic exists, because Fade starts from this value.
    current = colour;
    for (Graphic* graphic : {firstGraphic, secondGraphic})
    {
        if (KestrumEngine::Object::op_Implicit(graphic))
            graphic->set_color(colour);
    }
}

void TintFollower::FadeTo(KestrumEngine::Color colour)
{
    StartCoroutine(Fade(colour));
}

corvane::Enumerator TintFollower::Fade(KestrumEngine::Color target)
{
    float elapsed = 0.0f;
    // The start is copied because SetColor changes current on every step; blending from current
    // would bend the even ramp.
    const KestrumEngine::Color start = current;
    while (elapsed <= fadeSeconds)
    {
        // With 0.5 seconds and frames of 0.2, the fractions are 0, 0.4 and 0.8. A duration of 0
        // runs this once with fraction 1, which avoids dividing by zero.
        SetColor(KestrumEngine::Color::Lerp(start, target, fadeSeconds > 0.0f ? elapsed / fadeSeconds : 1.0f));
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The last step usually falls short of the target, so it is set exactly here.
    SetColor(target);
}

CORVANE_DEFINE_CLASS(TintFollower, GameAssembly, "", "TintFollower", corvane::kClassPublic,
                     CORVANE_FIELD(firstGraphic, corvane::kFieldPublic),
                     CORVANE_FIELD(secondGraphic, corvane::kFieldPublic),
                     CORVANE_FIELD(fadeSeconds, corvane::kFieldPublic), CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(tintHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetColor), CORVANE_METHOD(FadeTo))
