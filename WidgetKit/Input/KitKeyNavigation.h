#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// Which moves the navigation may find by itself.
enum class NavConstraint : int32_t
{
    AnyDirection = 0,
    // No automatic left and right.
    VerticalOnly = 1,
    // No automatic up and down.
    HorizontalOnly = 2,
    // Explicit links only.
    LinksOnly = 3,
};

// Moves the event camera's selection between objects with the arrow keys and tab: along explicit
// links when they are set and active, else to the nearest enabled navigation object in the key's
// direction on screen (at most 45 degrees off it, the other axis counting double).
class KitKeyNavigation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitKeyNavigation, KestrumEngine::CorvaneBehaviour)

    using Navigators = KitGrowableList<KitKeyNavigation*>;

    static constexpr float kLeastDot = 0.707f;

    static Navigators* get_navigators();
    // Whether the object may not be moved to (a button on it that is not interactive); the
    // button installs it before main (Widgets/KitButton.cpp).
    using Unavailable = bool (*)(KestrumEngine::GameObject* object);
    static inline Unavailable isUnavailable = nullptr;

    void OnEnable();
    void OnDisable();
    KestrumEngine::GameObject* FindUp();
    KestrumEngine::GameObject* FindDown();
    KestrumEngine::GameObject* FindLeft();
    KestrumEngine::GameObject* FindRight();
    KestrumEngine::GameObject* FindNearest(KestrumEngine::Vector3 direction, bool horizontal);
    static KestrumEngine::Vector3 ScreenCenter(KestrumEngine::GameObject* object);
    void OnKeyPress(int32_t key);
    void OnPointerClick();

    NavConstraint navConstraint = NavConstraint::AnyDirection;
    KestrumEngine::GameObject* upTarget = nullptr;
    KestrumEngine::GameObject* downTarget = nullptr;
    KestrumEngine::GameObject* leftTarget = nullptr;
    KestrumEngine::GameObject* rightTarget = nullptr;
    KestrumEngine::GameObject* clickTarget = nullptr;
    bool selectAtStart = false;

    static inline Navigators* navigators = nullptr;

private:
    KestrumEngine::GameObject* Follow(KestrumEngine::GameObject* link, bool allowed, KestrumEngine::Vector3 direction,
                                      bool horizontal);
};
CORVANE_DECLARE_ENUM(NavConstraint)
