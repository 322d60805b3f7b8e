/*
 * Reads and writes integer flags in a dictionary that the first SetFlag creates; before that, and
 * after Delete has dropped it, every flag reads 0.
 */
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"

#include "Game/Base/GameAssembly.h"

int32_t NamedFlagsModel::GetFlag(corvane::String* key)
{
    int32_t value = 0;
    if (flags != nullptr)
        flags->TryGetValue(key, &value);
    return value;
}

int32_t NamedFlagsModel::SetFlag(corvane::String* key, int32_t value)
{
    // Made on first use, which also covers a SetFlag after Delete.
    if (flags == nullptr)
        flags = FlagTable::New();
    flags->set_Item(key, value);
    return value;
}

CORVANE_DEFINE_CLASS(NamedFlagsModel, GameAssembly, "", "NamedFlagsModel", corvane::kClassPublic,
                     CORVANE_FIELD(flags, corvane::kFieldPrivate), CORVANE_METHOD(GetFlag), CORVANE_METHOD(SetFlag))
