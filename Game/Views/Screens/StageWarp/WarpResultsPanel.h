#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StageWarp;
class Text;
namespace KestrumEngine
{
class Animator;
class Transform;
}

// The panel that shows what a finished warp gave: the stages skipped, the coins, the bonus count
// and the marked stages passed. A copy of the prefab is made under the warp counter; its own
// buttons speed its animation up and close it.
class WarpResultsPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WarpResultsPanel, KestrumEngine::CorvaneBehaviour)

public:
    // A copy of the prefab under the parent, placed and scaled as the prefab, set up for the warp;
    // nothing without a prefab or a warp.
    static WarpResultsPanel* Show(WarpResultsPanel* prefab, KestrumEngine::Transform* parent, StageWarp* warp);
    // A warp without a reward has nothing to show: the panel goes at once.
    void Setup(StageWarp* warp);
    void FastForward();
    void Close();

    static constexpr float kFastForwardSpeed = 10.0f;
    static constexpr char kTitleKey[] = "warp.results.title";
    static constexpr char kLabelPrefix[] = "+";

    KestrumEngine::Animator* animator = nullptr;
    ::Text* titleLabel = nullptr;
    ::Text* coinsLabel = nullptr;
    ::Text* bonusLabel = nullptr;
    ::Text* markedLabel = nullptr;

private:
    static void SetLabel(::Text* label, corvane::String* value);
};
