/*
 * Turns a hero definition into a reward that unlocks the hero through the running roster and then
 * tells the static Granted handlers about it. Grant first records whether the hero is new, then
 * unlocks, then raises the event, so handlers see both results. The notice is a separate step that
 * the caller starts: it finds the definition's place in the catalogue and picks one of two
 * localization keys by it.
 */
#include "Game/Model/Creatures/Heroes/HeroReward.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/Notices.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"

HeroRewardGrant* HeroRewardGrant::New(HeroReward* reward, bool flag)
{
    auto* grant = static_cast<HeroRewardGrant*>(corvane::NewObject(corvane::ClassOf<HeroRewardGrant>()));
    grant->reward = reward;
    grant->flag = flag;
    return grant;
}

void HeroRewardGranted::Invoke(HeroRewardGrant* grant)
{
    // The base delegate takes its arguments as an array of untyped pointers, one element for each
    // parameter.
    void* arguments[] = {grant};
    MulticastDelegate::Invoke(arguments);
}

HeroReward* HeroReward::New(HeroDefinition* definition)
{
    auto* reward = static_cast<HeroReward*>(corvane::NewObject(corvane::ClassOf<HeroReward>()));
    reward->definition = definition;
    return reward;
}

void HeroReward::Grant(bool flag)
{
    // Stays true when the definition is not alive: the roster is then not touched, yet the
    // handlers below still run.
    isNew = true;
    if (KestrumEngine::Object::op_Implicit(definition))
    {
        HeroRoster& roster = corvane::Required(corvane::Required(Game::get_Progress()).get_Heroes());
        // Has to be asked before Unlock, which raises the hero to level 1 and would blur whether
        // the player had it earlier.
        isNew = !roster.WasEverOwned(definition);
        roster.Unlock(definition, true);
    }
    if (HeroRewardGranted* handlers = Granted)
        handlers->Invoke(HeroRewardGrant::New(this, flag));
}

bool HeroReward::IsSpecialHero()
{
    // The order matters: id is read only on a live definition, and its text is compared only when
    // there is an id.
    return KestrumEngine::Object::op_Implicit(definition) && definition->id != nullptr &&
           definition->id->ToUtf8() == kSpecialHeroId;
}

void HeroReward::InitializeClass()
{
    noticeKeys = corvane::Array<corvane::String*>::New(2);
    (*noticeKeys)[0] = corvane::String::New(kFirstNoticeKey);
    (*noticeKeys)[1] = corvane::String::New(kSecondNoticeKey);
}

corvane::String* HeroReward::NoticeKeyAt(int32_t position)
{
    // A static method can be reached before the class initializer has run, and until then
    // noticeKeys is null.
    corvane::EnsureClassInitialized(corvane::ClassOf<HeroReward>());
    const int32_t count = noticeKeys->get_Length();
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again. With 2 keys, position 3 gives 1, and position -1 gives -1, then 1, then 1.
    return (*noticeKeys)[static_cast<size_t>(((position % count) + count) % count)];
}

int32_t HeroReward::CataloguePosition()
{
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    if (!KestrumEngine::Object::op_Implicit(definition) || !KestrumEngine::Object::op_Implicit(catalog) ||
        catalog->definitions == nullptr)
        return 0;
    const int32_t count = catalog->definitions->get_Length();
    // Definitions are matched by pointer, not by id, and the first match wins.
    for (int32_t i = 0; i < count; ++i)
        if ((*catalog->definitions)[static_cast<size_t>(i)] == definition)
            return i;
    return 0;
}

void HeroReward::ShowNotice()
{
    if (ActiveContent::get_Instance()->Query() != nullptr)
        return;
    // Position 0 also stands for "not found", so the lookup needs no error case and ends at the
    // first key.
    Notices::Show(Localization::Get(NoticeKeyAt(CataloguePosition())));
}

CORVANE_DEFINE_CLASS(HeroRewardGrant, GameAssembly, "", "HeroRewardGrant", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroRewardGranted, GameAssembly, "", "HeroRewardGranted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroRewardGrant*)>("Invoke"))
CORVANE_DEFINE_CLASS(HeroReward, GameAssembly, "", "HeroReward", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(isNew, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Granted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(noticeKeys, corvane::kFieldPrivate),
                     corvane::WithInitializer(&HeroReward::InitializeClass), CORVANE_METHOD(Grant),
                     CORVANE_METHOD(IsSpecialHero), CORVANE_METHOD(ShowNotice), CORVANE_METHOD(NoticeKeyAt),
                     CORVANE_METHOD(get_Definition), CORVANE_METHOD(get_IsNew))
