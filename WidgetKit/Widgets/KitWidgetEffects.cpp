/*
 * Plays effects on widgets and game objects: measuring a widget on screen, counting a label's
 * number, and flying objects to a new parent. Counting runs as a coroutine that takes its step
 * size from CountStep each frame. The flying methods all end in FlyTo, which reparents the object,
 * starts its position tween and hands the tween a KitFlyCompletion record. That record carries the
 * destroy flag and the caller's action until the tween finishes.
 */
#include "WidgetKit/Widgets/KitWidgetEffects.h"

#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <cstdlib>

using KestrumEngine::GameObject;
using KestrumEngine::Mathf;
using KestrumEngine::Vector3;

namespace
{
constexpr char kFlyWithoutTween[] = "An object flies only with a position tween on it";

// Whole-pixel truncation towards zero, with the managed language's answer for values an int
// cannot hold.
int32_t KitEffectsTruncate(float value)
{
    // The test is written as a negated range so that NaN, which fails both comparisons, is caught
    // here too. Casting such a value to an int would be undefined in C++.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
}

KitFlyCompletion* KitFlyCompletion::New(GameObject* flying, bool destroyOnArrival, System::Action* action)
{
    auto* record = static_cast<KitFlyCompletion*>(corvane::NewObject(CorvaneStaticClass()));
    record->flying = flying;
    record->destroyOnArrival = destroyOnArrival;
    record->completionAction = action;
    return record;
}

// An object that died during the flight is not destroyed again, but the action still runs. The
// destroy request comes before the action.
void KitFlyCompletion::Complete()
{
    if (destroyOnArrival && KitAlive(flying))
        KestrumEngine::Object::Destroy(flying);
    if (completionAction != nullptr)
        completionAction->Invoke();
}

KestrumEngine::Rect KitWidgetEffects::ScreenRectOf(KitWidget* widget)
{
    if (!KitAlive(widget))
        return KestrumEngine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    KestrumEngine::Transform* transform = widget->get_transform();
    const Vector3 s = transform->get_lossyScale();
    // The negative y makes p - half the top-left corner and p + half the bottom-right one. A 100
    // by 40 widget at scale 1 gives half = (50, -20), so a lies 50 left of and 20 above p.
    const Vector3 half =
        Vector3(static_cast<float>(widget->get_width()) * s.x, -static_cast<float>(widget->get_height()) * s.y, 0.0f) /
        2.0f;
    const Vector3 p = transform->get_position();
    const Vector3 a = p - half;
    const Vector3 b = p + half;
    // Without a live root above the widget, or a camera under that root, the result is the zero
    // rectangle, the same as for a dead widget.
    KitRoot* root = KestrumEngine::FindComponentUpwards<KitRoot>(widget->get_gameObject());
    KestrumEngine::Camera* camera = KitAlive(root) ? root->GetComponentInChildren<KestrumEngine::Camera>() : nullptr;
    if (!KitAlive(camera))
        return KestrumEngine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 sa = camera->WorldToScreenPoint(a);
    const Vector3 sb = camera->WorldToScreenPoint(b);
    // Width and height are truncated from the differences, not from the truncated corners. With
    // sa.x = 10.6 and sb.x = 20.4 the rectangle starts at 10 and is 9 wide, since 9.8 is cut to 9.
    return KestrumEngine::Rect(
        static_cast<float>(KitEffectsTruncate(sa.x)), static_cast<float>(KitEffectsTruncate(sb.y)),
        static_cast<float>(KitEffectsTruncate(sb.x - sa.x)), static_cast<float>(KitEffectsTruncate(sa.y - sb.y)));
}

// Spreads the amount over the duration, but moves at least 1 and at most what remains. For 100
// over 1 second, a 0.02 second frame gives 2. For 10 over 1 second the share is 0.2, raised to 1,
// so the count ends after 10 frames, well before the duration. A zero duration with a positive
// frame time yields infinity, capped to the whole amount.
int32_t KitWidgetEffects::CountStep(int32_t remaining, int32_t amount, float frameSeconds, float duration)
{
    const float wanted =
        Mathf::Max(Mathf::Min(static_cast<float>(amount) * frameSeconds / duration, static_cast<float>(amount)), 1.0f);
    return Mathf::Min(remaining, KitEffectsTruncate(wanted));
}

KestrumEngine::Coroutine* KitWidgetEffects::CountLabel(UILabel* label, int32_t amount, float duration)
{
    if (!KitAlive(label))
        return nullptr;
    return label->StartCoroutine(CountRoutine(label, amount, duration));
}

corvane::Enumerator KitWidgetEffects::CountRoutine(UILabel* label, int32_t amount, float duration)
{
    // The direction is kept apart from the magnitude, so the loop counts down a positive remainder
    // whichever way the label moves. For an amount of 0 the loop never starts and the sign has no
    // effect.
    const int32_t sign = amount >= 1 ? 1 : -1;
    // The magnitude as the managed language has it: the smallest int stays itself.
    amount = amount < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(amount)) : amount;
    int32_t remaining = amount;
    while (remaining > 0)
    {
        // Checked again after each pause, since the label can be destroyed or disabled while the
        // routine is suspended.
        if (!KitAlive(label) || !label->get_enabled())
            co_return;
        int32_t shown = 0;
        // The number is read back from the label at each step, so a text set by other code in the
        // meantime becomes the new base for the remaining steps.
        if (!System::Int32::TryParse(label->get_text(), shown))
            co_return;
        const int32_t step = CountStep(remaining, amount, KestrumEngine::Time::get_deltaTime(), duration);
        remaining -= step;
        // Unsigned arithmetic wraps where signed overflow would be undefined. A sign of -1 becomes
        // the largest unsigned value, so 5 with a step of 2 downwards comes out as 3.
        const auto next = static_cast<int32_t>(static_cast<uint32_t>(shown) +
                                               static_cast<uint32_t>(step) * static_cast<uint32_t>(sign));
        label->set_text(System::Int32::ToString(next));
        co_yield nullptr;
    }
}

void KitWidgetEffects::FlyTo(GameObject* object, GameObject* targetParent, bool destroyOnArrival,
                             System::Action* completion, float delay)
{
    if (!KitAlive(object) || !KitAlive(targetParent))
        return;
    // Without a position tween nothing has been moved yet when the method returns, and the
    // completion action does not run.
    KitTweenPosition* tween = object->GetComponent<KitTweenPosition>();
    if (!KitAlive(tween))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kFlyWithoutTween), object);
        return;
    }
    KitFlyCompletion* record = KitFlyCompletion::New(object, destroyOnArrival, completion);
    KitRect* rect = object->GetComponent<KitRect>();
    KestrumEngine::Transform* transform = object->get_transform();
    transform->set_parent(targetParent->get_transform());
    if (KitAlive(rect))
        rect->OnParentChanged();
    // Read after the parent has changed, because a local position is relative to the parent and
    // the tween has to start in the new parent's space.
    tween->startValue = transform->get_localPosition();
    tween->startDelay = delay;
    tween->RewindToStart();
    tween->PlayForward();
    // The callback is bound to the record by method name and parameter count, so Complete has to
    // keep its name and its registration at the end of the file.
    tween->SetFinishedCallback(static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), record, *corvane::ClassOf<KitFlyCompletion>().FindMethod("Complete", 0))));
}

void KitWidgetEffects::FlyAllTo(GameObject* object, GameObject* targetParent, bool destroyOnArrival,
                                System::Action* completion, float stagger)
{
    if (!KitAlive(object))
        return;
    // The tweens are collected before the first object is reparented, so moving objects away does
    // not disturb the walk.
    corvane::Array<KitTweenPosition*>* tweens = object->GetComponentsInChildren<KitTweenPosition>();
    GameObject* previous = nullptr;
    int32_t index = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(tweens->GetLength()); ++i)
    {
        GameObject* flying = (*tweens)[i]->get_gameObject();
        // An object with two tweens flies once.
        if (flying == previous)
            continue;
        // Just the last object is remembered, so skipping duplicates relies on the tweens of one
        // object standing next to each other in the array.
        previous = flying;
        // The index counts launched objects, not tweens. With a stagger of 0.1, tweens on A, A, B
        // and C start after 0, 0.1 and 0.2 seconds. The completion goes with A, the first to
        // launch, so it does not wait for the others.
        FlyTo(flying, targetParent, destroyOnArrival, index == 0 ? completion : nullptr,
              static_cast<float>(index) * stagger);
        ++index;
    }
}

GameObject* KitWidgetEffects::SiblingCopyOf(GameObject* object)
{
    KestrumEngine::Transform* parent = object->get_transform()->get_parent();
    GameObject* copy = ZindleTools::CreateChild(KitAlive(parent) ? parent->get_gameObject() : nullptr, object);
    // The copy shares the source's parent, so the same local position puts it in the same place.
    if (KitAlive(copy))
        copy->get_transform()->set_localPosition(object->get_transform()->get_localPosition());
    return copy;
}

// The source stays where it is; the copy flies and is destroyed on arrival. If no copy could be
// made, FlyTo returns at its own check and the completion does not run.
void KitWidgetEffects::FlyCopyTo(GameObject* object, GameObject* targetParent, System::Action* completion)
{
    if (!KitAlive(object))
        return;
    FlyTo(SiblingCopyOf(object), targetParent, true, completion, 0.0f);
}

void KitWidgetEffects::FlyCopiesTo(GameObject* object, GameObject* targetParent, int32_t count, bool moveSource,
                                   System::Action* completion, float stagger)
{
    if (!KitAlive(object))
        return;
    // The copies are made from the source before it moves, so they start where it stood.
    corvane::Array<GameObject*>* copies = corvane::Array<GameObject*>::New(count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        (*copies)[i] = SiblingCopyOf(object);
    // The first flight is not part of the count: with a count of 3 and a stagger of 0.1, four
    // objects fly, after 0, 0.1, 0.2 and 0.3 seconds. It alone carries the completion. It is the
    // source itself, which is then destroyed, or one more copy. With a count of zero or less it
    // still takes place.
    if (moveSource)
        FlyTo(object, targetParent, true, completion, 0.0f);
    else
        FlyCopyTo(object, targetParent, completion);
    for (int32_t i = 0; i < count; ++i)
        FlyTo((*copies)[i], targetParent, true, nullptr, static_cast<float>(i + 1) * stagger);
}

CORVANE_DEFINE_CLASS(KitFlyCompletion, WidgetKitAssembly, "", "KitFlyCompletion", corvane::kClassPublic,
                     CORVANE_FIELD(flying, corvane::kFieldPublic),
                     CORVANE_FIELD(destroyOnArrival, corvane::kFieldPublic),
                     CORVANE_FIELD(completionAction, corvane::kFieldPublic), CORVANE_METHOD(Complete))
CORVANE_DEFINE_CLASS(KitWidgetEffects, WidgetKitAssembly, "", "KitWidgetEffects", corvane::kClassPublic,
                     CORVANE_METHOD(CountLabel), CORVANE_METHOD(FlyAllTo), CORVANE_METHOD(FlyCopiesTo),
                     CORVANE_METHOD(FlyCopyTo), CORVANE_METHOD(FlyTo), CORVANE_METHOD(ScreenRectOf))
