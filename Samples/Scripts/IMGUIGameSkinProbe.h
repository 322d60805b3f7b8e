#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// An immediate-mode screen drawn with the GUI's default skin as the data folder's built-in
// resources hold it, unchanged by script: a title label, the skin's button in its normal, hover,
// active, on and on-hover looks side by side, and a live button of the skin below them. A click of
// the live button logs "IMGUIGameSkinProbe: pressed <count>".
class IMGUIGameSkinProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IMGUIGameSkinProbe, KestrumEngine::CorvaneBehaviour)

    void OnGUI();

    int32_t presses = 0;
};
}
