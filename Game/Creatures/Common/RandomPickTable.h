#pragma once

#include "Platform/Corvane/System/GenericHashSet.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The rows of the random-pick table; 0 also stands for "nothing picked".
enum class RandomPickId : int32_t
{
    None = 0,
    CoinPouch = 1,
    GemShard = 2,
    PowerScroll = 3,
    HeroToken = 4,
};
CORVANE_DECLARE_ENUM(RandomPickId)

// One row that can be picked at random: a pick value of 0 or less means it never is.
class RandomPickRow : public corvane::Object
{
    CORVANE_CLASS(RandomPickRow, corvane::Object)
    int32_t id = 0;
    int32_t group = 0;
    bool flag = false;
    double amount = 0.0;
    corvane::String* nameKey = nullptr;
    float pickValue = 0.0f;
    corvane::String* icon = nullptr;
    int16_t displayFlags = 0;
};

class RandomPickTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RandomPickTable, KestrumEngine::ScriptableObject)
    using IdSet = System::Collections::Generic::HashSet<int32_t>;

    corvane::Array<RandomPickRow*>* rows = nullptr;
    // The pick weight of each row, by row.
    corvane::Array<float>* weights = nullptr;

    // Row index, or null after the warning.
    RandomPickRow* GetByIndex(int32_t index);
    // The id of a row picked by weight among the pickable rows whose id is not excluded (no set:
    // none is); 0 when none qualifies.
    int32_t PickExcluding(IdSet* excluded);
    // The id of a row picked by weight among the pickable rows whose flag is the given one; 0 when
    // none qualifies.
    int32_t PickWithFlag(bool flag);

private:
    template<class Qualifies>
    int32_t PickAmong(Qualifies qualifies);
};
