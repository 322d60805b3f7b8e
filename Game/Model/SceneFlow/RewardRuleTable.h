#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// One reward rule as stored: the catalogue entry it names (not looked up when skipLookup is set),
// two numbers and two flags.
class RewardRuleRow : public corvane::Object
{
    CORVANE_CLASS(RewardRuleRow, corvane::Object)
    corvane::String* catalogueId = nullptr;
    bool skipLookup = false;
    int32_t amount = 0;
    int32_t count = 0;
    bool repeatable = false;
    bool announced = false;
};

// Read directly: the reward code turns every row into a reward rule once.
class RewardRuleTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RewardRuleTable, KestrumEngine::ScriptableObject)
    corvane::Array<RewardRuleRow*>* rows = nullptr;
};
