#pragma once

#include "Game/Model/Screens/Teasers/TimeWarpTeaserItem.h"
#include "Game/Views/Screens/Teasers/TeaserView.h"

class Text;
class TimeWarpDef;
namespace KestrumEngine
{
class Behaviour;
namespace UI
{
class Image;
}
}

// The view of the time warps' teaser: one usable warp, and its screen when pressed.
class TimeWarpTeaserView : public TeaserView
{
    CORVANE_CLASS(TimeWarpTeaserView, TeaserView)

public:
    void Setup(TeaserItem* shown) override;
    void OnClick();
    // A used warp hides the teaser; either way the press is reported with the result.
    void OnScreenClosed(bool result);

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* countLabel = nullptr;
    KestrumEngine::Behaviour* pressBehaviour = nullptr;
    TimeWarpDef* entry = nullptr;

private:
    void SetPressable(bool pressable);
};
