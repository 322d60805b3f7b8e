/*
 * Copies a value between two member paths through Sync, which Start runs once whatever the update
 * condition is. After that the three update callbacks compare the condition with their own, so at
 * most one of them goes on to synchronise.
 */
#include "Game/Views/Presentation/ValueBinding.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/MemberPath.h"

namespace
{
constexpr int32_t kSourceToTarget = 0;
constexpr int32_t kTargetToSource = 1;
constexpr int32_t kOnceAtStart = 0;
constexpr int32_t kEveryUpdate = 1;
constexpr int32_t kEveryLateUpdate = 2;
constexpr int32_t kEveryFixedUpdate = 3;
}

void ValueBinding::Start()
{
    Sync();
    // The component switches off even if Sync returned early because a path was missing or
    // unusable.
    if (updateCondition == kOnceAtStart)
        set_enabled(false);
}

void ValueBinding::Update()
{
    if (updateCondition == kEveryUpdate)
        Sync();
}

void ValueBinding::LateUpdate()
{
    if (updateCondition == kEveryLateUpdate)
        Sync();
}

void ValueBinding::FixedUpdate()
{
    if (updateCondition == kEveryFixedUpdate)
        Sync();
}

// Clears the cached member lookups of both paths, so that none found before an edit is kept.
void ValueBinding::OnValidate()
{
    if (source != nullptr)
    {
        source->cachedField = nullptr;
        source->cachedProperty = nullptr;
    }
    if (target != nullptr)
    {
        target->cachedField = nullptr;
        target->cachedProperty = nullptr;
    }
}

void ValueBinding::Sync()
{
    if (source == nullptr || target == nullptr || !source->get_IsUsable() || !target->get_IsUsable())
        return;
    if (direction == kSourceToTarget)
    {
        target->WriteValue(source->ReadValue());
        return;
    }
    if (direction == kTargetToSource)
    {
        source->WriteValue(target->ReadValue());
        return;
    }
    // Two-way values are compared and written in both directions, so both members must have the
    // same type; the one-way branches above don't check this.
    if (source->get_ValueType() != target->get_ValueType())
        return;
    corvane::Object* value = source->ReadValue();
    MemberPath* written = target;
    // The source is tested first and wins when both sides changed. With 5 as the last value,
    // source 6 and target 7 set the target to 6, while source 5 and target 7 set the source to 7.
    // A null last value, as on the first run, also lets the source win.
    if (lastValue != nullptr && MemberPath::ValuesEqual(lastValue, value))
    {
        value = target->ReadValue();
        if (MemberPath::ValuesEqual(lastValue, value))
            return;
        written = source;
    }
    // Remembers the value both sides should now share, the reference for the next comparison.
    lastValue = value;
    written->WriteValue(value);
}

CORVANE_DEFINE_CLASS(ValueBinding, GameAssembly, "", "ValueBinding", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(direction, corvane::kFieldPublic),
                     CORVANE_FIELD(updateCondition, corvane::kFieldPublic),
                     CORVANE_FIELD(lastValue, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(FixedUpdate), CORVANE_METHOD(OnValidate), CORVANE_METHOD(Sync))
