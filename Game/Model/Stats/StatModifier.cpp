/*
 * Runs timed stat modifiers off a single stored start time. Whether one is active, cooling down or
 * idle is worked out from the game clock on each question, so nothing has to tick or be cleaned up
 * when time runs out. Start stamps the time and raises Started, through which PlayerStats
 * recomputes; EndNow moves the stamp back instead of keeping a flag.
 */
#include "Game/Model/Stats/StatModifier.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Stats/GameTime.h"

#include <algorithm>
#include <cmath>

StatModifierDefinition* StatModifierDefinition::New(int32_t id, int32_t statId, float value, bool additive,
                                                    System::TimeSpan duration, System::TimeSpan cooldown)
{
    auto* definition =
        static_cast<StatModifierDefinition*>(corvane::NewObject(corvane::ClassOf<StatModifierDefinition>()));
    definition->id = id;
    definition->statId = statId;
    definition->value = value;
    definition->additive = additive;
    definition->duration = duration;
    definition->cooldown = cooldown;
    return definition;
}

void StatModifierStarted::Invoke(StatModifier* modifier)
{
    // An object argument goes in as the pointer itself, not as the address of the parameter.
    void* arguments[] = {modifier};
    MulticastDelegate::Invoke(arguments);
}

StatModifier* StatModifier::New(StatModifierDefinition* definition)
{
    auto* modifier = static_cast<StatModifier*>(corvane::NewObject(corvane::ClassOf<StatModifier>()));
    modifier->definition = definition;
    // The earliest date stands for never started: the elapsed time is then longer than any
    // ordinary duration or cooldown.
    modifier->startTime = System::DateTime::get_MinValue();
    return modifier;
}

bool StatModifier::get_IsActive()
{
    if (definition == nullptr)
        return false;
    // Ticks, not dates: a start near either end of the calendar must not raise.
    const int64_t now = GameTime::Now().get_Ticks();
    const int64_t start = startTime.get_Ticks();
    // The end is exclusive: a 10 second modifier started at 100 is active from 100 until just
    // before 110. A clock set back before the start makes it inactive.
    return start <= now && now - start < definition->duration.get_Ticks();
}

bool StatModifier::Start()
{
    if (definition == nullptr || get_IsActive())
        return false;
    // Stamped before Started is raised, because the handlers read stats and must already find this
    // modifier active.
    startTime = GameTime::Now();
    if (StatModifierStarted* handlers = Started)
        handlers->Invoke(this);
    return true;
}

void StatModifier::EndNow()
{
    if (!get_IsActive())
        return;
    const int64_t now = GameTime::Now().get_Ticks();
    // A start exactly one duration ago makes the modifier inactive at once. The clamp keeps the
    // ticks from going negative.
    startTime = System::DateTime::FromTicks(std::max<int64_t>(0, now - definition->duration.get_Ticks()),
                                            System::DateTime::kUtc);
}

StatModifierPhase StatModifier::GetPhase(System::TimeSpan* remaining)
{
    *remaining = System::TimeSpan::get_Zero();
    if (definition == nullptr)
        return StatModifierPhase::Idle;
    const int64_t elapsed = GameTime::Now().get_Ticks() - startTime.get_Ticks();
    if (elapsed < 0)
        return StatModifierPhase::Idle;
    if (elapsed <= definition->duration.get_Ticks())
    {
        *remaining = System::TimeSpan::FromTicks(definition->duration.get_Ticks() - elapsed);
        return StatModifierPhase::Active;
    }
    // The cooldown counts from the start, not from the end of the active time: with a duration of
    // 10 seconds and a cooldown of 30, second 12 is Cooldown with 18 remaining. A cooldown no
    // longer than the duration never shows.
    if (elapsed <= definition->cooldown.get_Ticks())
    {
        *remaining = System::TimeSpan::FromTicks(definition->cooldown.get_Ticks() - elapsed);
        return StatModifierPhase::Cooldown;
    }
    return StatModifierPhase::Idle;
}

float StatModifier::get_Value()
{
    return definition != nullptr ? definition->value : 0.0f;
}

int32_t StatModifier::get_Total()
{
    // Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(get_Value()));
}

int32_t StatModifier::get_DefinitionId()
{
    // Modifiers without a definition share the id 0, so in PlayerStats one would replace another.
    return definition != nullptr ? definition->id : 0;
}

CORVANE_DEFINE_CLASS(StatModifierDefinition, GameAssembly, "", "StatModifierDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(additive, corvane::kFieldPublic),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_FIELD(cooldown, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StatModifierStarted, GameAssembly, "", "StatModifierStarted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StatModifier*)>("Invoke"))
CORVANE_DEFINE_ENUM(StatModifierPhase, GameAssembly, "", "StatModifierPhase", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Idle), CORVANE_ENUM_VALUE(Active), CORVANE_ENUM_VALUE(Cooldown))
CORVANE_DEFINE_CLASS(StatModifier, GameAssembly, "", "StatModifier", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPublic), CORVANE_FIELD(startTime, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic), CORVANE_METHOD(get_IsActive),
                     CORVANE_METHOD(Start), CORVANE_METHOD(EndNow), CORVANE_METHOD(get_Value),
                     CORVANE_METHOD(get_DefinitionId), CORVANE_METHOD(get_Total), CORVANE_METHOD(get_Definition))
