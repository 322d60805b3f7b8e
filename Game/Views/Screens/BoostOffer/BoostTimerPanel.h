#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PanelVisibility;
class Text;
namespace KestrumEngine
{
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// Shows the active boost of the offer with its icon and a countdown, and hides without one. The
// text is rewritten only when the whole second changes.
class BoostTimerPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostTimerPanel, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
    // The sprite of the icons whose name is the row's icon name; null when none is.
    static KestrumEngine::Sprite* FindIcon(corvane::Array<KestrumEngine::Sprite*>* icons, corvane::String* name);

    PanelVisibility* panel = nullptr;
    Text* timeText = nullptr;
    KestrumEngine::UI::Image* iconImage = nullptr;
    // The boost icons, by sprite name.
    corvane::Array<KestrumEngine::Sprite*>* icons = nullptr;
    int32_t lastShownSeconds = -1;
};
