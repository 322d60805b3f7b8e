#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// What the sample's ad-mediation client plays, from the scene: how many initialisation attempts of
// each ad type fail first, whether ads fill, and when a video opens and closes.
class AdMediationScript : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AdMediationScript, KestrumEngine::CorvaneBehaviour)

    void Awake();

    int32_t initFailures = 0;
    bool fill = false;
    float openSeconds = 1.0f;
    float watchSeconds = 5.0f;
};

// Offers the placement's rewarded video once the ad manager can show one, watches it and claims the
// reward, logging each step; the run ends when the request has answered.
class AdSampleProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AdSampleProbe, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Update();
    void OnAdResult(int32_t result);

    corvane::String* placement = nullptr;
    bool offered = false;
};
}
