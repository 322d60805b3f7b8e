#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ChargeMeterView;

namespace Showcase
{
// The charge meter sample's fixture and witness: at start it puts a bonus of stat 43 in force and
// half fills the meter, then logs the view's fill whenever its first decimal changes, as
// "ChargeMeterProbe: fill F, full yes|no, stat 8 V".
class ChargeMeterProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChargeMeterProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void LateUpdate();

    ChargeMeterView* view = nullptr;
    float startValue = 7.5f;
    float bonus = 2.0f;
    corvane::String* lastLine = nullptr;
};
}
