#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace KestrumEngine
{
class Coroutine;
class GameObject;
}
namespace System
{
class Action;
}
class KitWidget;
class UILabel;

// What flies with FlyTo: the object, whether it is destroyed on arrival and what runs then. Its
// Complete is the position tween's finished callback.
class KitFlyCompletion : public corvane::Object
{
    CORVANE_CLASS(KitFlyCompletion, corvane::Object)
    static KitFlyCompletion* New(KestrumEngine::GameObject* flying, bool destroyOnArrival, System::Action* action);
    void Complete();

    KestrumEngine::GameObject* flying = nullptr;
    bool destroyOnArrival = false;
    System::Action* completionAction = nullptr;
};

// Effects the screens play on kit widgets: a widget's screen rectangle, a label counting its number
// up or down, and objects (or copies of them) flying into another parent with their position tween.
class KitWidgetEffects : public corvane::Object
{
    CORVANE_CLASS(KitWidgetEffects, corvane::Object)

    // The widget's screen rectangle in whole pixels, around its transform's position, as the camera
    // under the UI root above it sees it.
    static KestrumEngine::Rect ScreenRectOf(KitWidget* widget);
    // Moves the label's number by the amount over about the duration, one step a frame, on the
    // label's own coroutines; stops when the label stops showing a whole number.
    static KestrumEngine::Coroutine* CountLabel(UILabel* label, int32_t amount, float duration);
    static void FlyTo(KestrumEngine::GameObject* object, KestrumEngine::GameObject* targetParent, bool destroyOnArrival,
                      System::Action* completion, float delay);
    static void FlyAllTo(KestrumEngine::GameObject* object, KestrumEngine::GameObject* targetParent,
                         bool destroyOnArrival, System::Action* completion, float stagger);
    static void FlyCopyTo(KestrumEngine::GameObject* object, KestrumEngine::GameObject* targetParent,
                          System::Action* completion);
    static void FlyCopiesTo(KestrumEngine::GameObject* object, KestrumEngine::GameObject* targetParent, int32_t count,
                            bool moveSource, System::Action* completion, float stagger);

    // One step of the counting: how much the number moves this frame.
    static int32_t CountStep(int32_t remaining, int32_t amount, float frameSeconds, float duration);

private:
    static corvane::Enumerator CountRoutine(UILabel* label, int32_t amount, float duration);
    static KestrumEngine::GameObject* SiblingCopyOf(KestrumEngine::GameObject* object);
};
