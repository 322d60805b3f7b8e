#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace System
{
class Action;
}
namespace corvane
{
class Object;
}

// Which of the two configured viewport rectangles the location cameras use: the alternate one (B)
// while the flag is set. The fitters listen to Changed. The alternate rectangle is the wide game
// view's layout beside the game panels: a screen whose width over its height is at least 0.615 is
// wide, and the first session's guide applies that while it blends the viewport.
class ViewportMode : public corvane::Object
{
    CORVANE_CLASS(ViewportMode, corvane::Object)

public:
    // Raises Changed when the flag takes a new value.
    static void set_UseAlternate(bool value);
    static bool get_UseAlternate() { return UseAlternate; }

    static bool get_IsWide() { return UseAlternate; }
    static bool IsWideAspect();
    // The flag takes the value, then Changed is raised (also for the same value: the fitters then
    // apply a blend that moved on).
    static void SetWide(bool value);
    static void ApplyScreenLayout() { SetWide(IsWideAspect()); }
    // The registered layout component.
    static corvane::Object* get_LayoutTarget() { return layoutTarget; }
    static void set_LayoutTarget(corvane::Object* target) { layoutTarget = target; }

    static constexpr float kWideAspect = 0.615f;

    static inline bool UseAlternate = false;
    static inline System::Action* Changed = nullptr;
    static inline corvane::Object* layoutTarget = nullptr;
    // Set when a first session starts with its own layout.
    static inline bool FirstSession = false;
};

// The name the first session's guide and the camera offset use for the same state.
using GameViewLayout = ViewportMode;
