#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class TeaserConfig;
class TeaserItem;
class TeaserView;
namespace KestrumEngine
{
class Transform;
}

// Takes (the pressed view, the kind or result it reports).
class TeaserViewClicked : public System::MulticastDelegate
{
    CORVANE_CLASS(TeaserViewClicked, System::MulticastDelegate)
    void Invoke(TeaserView* view, int32_t kind);
};

// The base of the feature teasers' views: it holds the item it shows and reports presses.
class TeaserView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TeaserView, KestrumEngine::CorvaneBehaviour)

public:
    virtual void Setup(TeaserItem* shown) { item = shown; }
    void SetVisible(bool visible);
    static void RaiseClicked(TeaserView* view, int32_t kind);
    // A view of an item the registry picks for the configuration, set up under the parent; none
    // when nothing can be shown.
    static TeaserView* Spawn(TeaserConfig* config, KestrumEngine::Transform* parent);

    static inline TeaserViewClicked* Clicked = nullptr;

    TeaserItem* item = nullptr;
};
