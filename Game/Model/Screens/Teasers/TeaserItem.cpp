#include "Game/Model/Screens/Teasers/TeaserItem.h"

#include "Game/Base/GameAssembly.h"

DefaultTeaserItem* DefaultTeaserItem::New(int32_t kind)
{
    auto* item = static_cast<DefaultTeaserItem*>(corvane::NewObject(corvane::ClassOf<DefaultTeaserItem>()));
    item->kind = kind;
    return item;
}

// The values run from 0 to 4 without a gap, matching the registry's kind list.
CORVANE_DEFINE_ENUM(TeaserKind, GameAssembly, "", "TeaserKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(Collection),
                    CORVANE_ENUM_VALUE(TimeWarp), CORVANE_ENUM_VALUE(Offer), CORVANE_ENUM_VALUE(Quest),
                    CORVANE_ENUM_VALUE(Boost))
CORVANE_DEFINE_CLASS(TeaserItem, GameAssembly, "", "TeaserItem", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPrivate), CORVANE_METHOD(get_Kind), CORVANE_METHOD(IsAvailable),
                     CORVANE_METHOD(SecondQuery))
CORVANE_DEFINE_CLASS(DefaultTeaserItem, GameAssembly, "", "DefaultTeaserItem", corvane::kClassPublic)
