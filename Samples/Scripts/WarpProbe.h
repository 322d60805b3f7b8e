#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class StageWarp;

namespace Showcase
{
// The stage warp sample's witness: on its first frame it arms warps and starts a warp from stage
// kFrom to stage kTo on the scene's warp counter, as a warping stage change does. It logs
// "WarpProbe: counted <n>" for each stage the counter reports and "WarpProbe: finished <coins>
// <bonus> <marked>" once the warp's reward is known.
class WarpProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WarpProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    void OnCounted(int32_t stage);
    void OnDone();

    static constexpr int32_t kFrom = 5;
    static constexpr int32_t kTo = 25;

    bool started = false;
    StageWarp* warp = nullptr;
};
}
