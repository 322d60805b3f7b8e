/*
 * Creates stat entries through the runtime and registers their fields; base 1 and value 0.5
 * combine to 1.5 when additive and to 0.5 otherwise.
 */
#include "Game/Model/Stats/StatEntry.h"

#include "Game/Base/GameAssembly.h"

StatEntry* StatEntry::New(int32_t statId, float baseValue, float value, bool additive)
{
    // Each field is overwritten below, so the declared defaults do not show in entries made here.
    auto* entry = static_cast<StatEntry*>(corvane::NewObject(corvane::ClassOf<StatEntry>()));
    entry->statId = statId;
    entry->baseValue = baseValue;
    entry->value = value;
    entry->additive = additive;
    return entry;
}

CORVANE_DEFINE_CLASS(StatEntry, GameAssembly, "", "StatEntry", corvane::kClassPublic,
                     CORVANE_FIELD(statId, corvane::kFieldPublic), CORVANE_FIELD(baseValue, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(additive, corvane::kFieldPublic),
                     CORVANE_METHOD(GetCombined))
