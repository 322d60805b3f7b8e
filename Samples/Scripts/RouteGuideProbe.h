#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// The guided route step's sample: the player and the witness. It logs whether step 8 is done when
// it starts ("RouteGuideProbe: done at start no"), reports a scene-flow screen of three elements
// `triggerFrame` frames in, logs every change of the input focus by the owner's name ("RouteGuideProbe:
// focus Start Button") and acts as the player would on the object that has it: the start button
// opens the shop, the route button the route's target screen, the confirm button confirms there,
// the return button closes the shop. It logs the step's record ("step 8 recorded") and the end of
// the run ("route guide ended").
class RouteGuideProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RouteGuideProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    int32_t triggerFrame = 10;
    int32_t frames = 0;
    KestrumEngine::GameObject* lastOwner = nullptr;
    bool recordLogged = false;
    bool wasRunning = false;
    bool endLogged = false;
};
}
