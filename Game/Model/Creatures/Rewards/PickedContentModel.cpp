/*
 * Stores picked ids as keys with the value true, so a missing id reads as not picked; the methods
 * reach the set through get_Picked, which binds it to the store once.
 */
#include "Game/Model/Creatures/Rewards/PickedContentModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Platform/Corvane/String.h"

PickedContentModel::PickedSet* PickedContentModel::get_Picked()
{
    if (picked == nullptr)
        picked = PickedSet::New(get_Store(), corvane::String::New(kStoreKey), SharedComparers::get_IntComparer());
    return picked;
}

void PickedContentModel::Write()
{
    get_Picked()->Save();
}

void PickedContentModel::Load()
{
    get_Picked()->Load(false);
}

void PickedContentModel::Delete()
{
    get_Picked()->Delete();
}

bool PickedContentModel::Contains(int32_t id)
{
    return get_Picked()->Get(id, false);
}

void PickedContentModel::Set(int32_t id)
{
    // The qualified name calls the plain dictionary's setter directly. Setting an id twice leaves
    // a single entry.
    get_Picked()->System::Collections::Generic::Dictionary<int32_t, bool>::set_Item(id, true);
}

CORVANE_DEFINE_CLASS(PickedContentModel, GameAssembly, "", "PickedContentModel", corvane::kClassPublic,
                     CORVANE_FIELD(picked, corvane::kFieldPrivate), CORVANE_METHOD(Contains), CORVANE_METHOD(Set),
                     CORVANE_METHOD(get_Picked))
