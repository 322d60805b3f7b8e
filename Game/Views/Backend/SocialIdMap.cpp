/*
 * Logs an account in again, and fills a two-level map (category, then social identifier, to player
 * identifier) from what the backend answers. Both jobs are coroutines paired with a state object:
 * the routine starts a request, then yields until a callback on that object sets its done flag.
 * ReloginState carries the flag across a login and an optional link, KindFiveSync across a post
 * and a fetch. The second request of each chain is sent from the callback of the first, so it
 * starts only once that one was answered.
 */
#include "Game/Views/Backend/SocialIdMap.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerListService.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace
{
// Binds a one-argument method of the state, found by name, into a callback. The name must be in
// the method table registered for ReloginState at the end of the file, as the lookup's result is
// used directly.
BackendResponseCallback* ReloginCallback(ReloginState* state, const char* method)
{
    return static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<BackendResponseCallback>(), state, *corvane::ClassOf<ReloginState>().FindMethod(method, 1)));
}

corvane::Enumerator ReloginSteps(corvane::String* identity, corvane::String* link)
{
    auto* state = static_cast<ReloginState*>(corvane::NewObject(corvane::ClassOf<ReloginState>()));
    // Stored before the login is sent, because OnLoggedInThenLink reads it from the state.
    state->link = link;
    AccountRecord* account = AccountRecord::get_Instance();
    account->Logout();
    // The link decides which callback ends the wait. Without one, OnLoggedIn sets done at the
    // login's answer; with one, OnLoggedInThenLink sends a further request and done stays false
    // until that is answered too.
    account->Login(ReloginCallback(state, link != nullptr ? "OnLoggedInThenLink" : "OnLoggedIn"), identity);
    while (!state->done)
        co_yield KestrumEngine::WaitForSeconds::New(0.0f);
}
}

void ReloginState::OnLoggedIn(BackendResponse*)
{
    done = true;
}

void ReloginState::OnLoggedInThenLink(BackendResponse*)
{
    // OnLoggedIn serves again as the link's callback, since all it does is set done.
    AccountRecord::get_Instance()->Link(LinkType::Social, link, nullptr, ReloginCallback(this, "OnLoggedIn"));
}

corvane::Object* SocialIdMap::Relogin(corvane::String* identity)
{
    return ReloginSteps(identity, nullptr);
}

corvane::Object* SocialIdMap::ReloginAndLink(corvane::String* identity, corvane::String* link)
{
    return ReloginSteps(identity, link);
}

namespace
{
// The same binding as ReloginCallback, for methods of KindFiveSync. The argument count is part of
// the lookup and must fit the method: 1 for OnPosted, 2 for OnPairs.
template<class D>
D* CallbackOf(KindFiveSync* sync, const char* method, int32_t arguments)
{
    return static_cast<D*>(System::MulticastDelegate::New(
        corvane::ClassOf<D>(), sync, *corvane::ClassOf<KindFiveSync>().FindMethod(method, arguments)));
}

corvane::Enumerator SyncSteps(KindFiveSync* sync)
{
    sync->done = false;
    // The kind is noted only where there is an account; the identifiers are posted either way.
    if (BackendSessionState::Account != nullptr)
        BackendSessionState::Account->Kind = SocialIdMap::kSyncedKind;
    PlayerListService::PostIds(SocialIdMap::kSyncedKind, sync->socialIds,
                               CallbackOf<BackendResponseCallback>(sync, "OnPosted", 1));
    while (!sync->done)
        co_yield KestrumEngine::WaitForSeconds::New(0.0f);
}
}

void KindFiveSync::OnPosted(BackendResponse*)
{
    // The post's answer is not looked at, so the pairs are fetched whatever it was.
    PlayerListService::GetIdPairs(SocialIdMap::kSyncedKind, CallbackOf<PlayerListCallback>(this, "OnPairs", 2));
}

void KindFiveSync::OnPairs(PlayerListGroup* group, BackendResponse*)
{
    // Whatever happens here, the routine that waits on the flag ends.
    struct SetDone
    {
        KindFiveSync* sync;
        ~SetDone() { sync->done = true; }
    } setDone{this};
    // The group is stored before the pairs are read back from the session state. With a null group
    // the read still goes ahead, on what the state already holds.
    if (group != nullptr)
        BackendSessionState::StoreGroup(group);
    auto* pairs = BackendSessionState::GetIdPairs(SocialIdMap::kSyncedKind);
    if (socialIds == nullptr)
        return;
    // The first matching pair wins, and an identifier without one leaves the map as it was. For
    // identifiers a and b with pairs (b, 7) and (b, 9), a gets no entry and b gets 7.
    for (int32_t index = 0; index < socialIds->get_Count(); ++index)
    {
        corvane::String* socialId = socialIds->get_Item(index);
        for (int32_t pair = 0; pair < pairs->get_Count(); ++pair)
        {
            PlayerIdPair* candidate = pairs->get_Item(pair);
            if (candidate != nullptr && corvane::String::op_Equality(candidate->SocialId, socialId))
            {
                map->Set(category, socialId, candidate->PlayerId);
                break;
            }
        }
    }
}

void SocialIdMap::Set(corvane::String* category, corvane::String* socialId, corvane::String* playerId)
{
    if (m_Categories == nullptr)
        m_Categories = System::Collections::Generic::Dictionary<corvane::String*, Inner*>::New();
    Inner* inner = nullptr;
    if (!m_Categories->TryGetValue(category, &inner))
    {
        inner = Inner::New();
        m_Categories->Add(category, inner);
    }
    // set_Item replaces the entry of a known identifier, where Add would throw on the duplicate
    // key.
    inner->set_Item(socialId, playerId);
}

corvane::String* SocialIdMap::Get(corvane::String* category, corvane::String* socialId)
{
    // Made here too, so that a lookup before the first Set fails as a missing key and not on a
    // null dictionary.
    if (m_Categories == nullptr)
        m_Categories = System::Collections::Generic::Dictionary<corvane::String*, Inner*>::New();
    return m_Categories->get_Item(category)->get_Item(socialId);
}

corvane::Object* SocialIdMap::SyncKindFive(System::Collections::Generic::List<corvane::String*>* socialIds,
                                           corvane::String* category)
{
    // Each run has its own state, so two runs do not share a done flag. The list is held by
    // pointer, not copied: changes made to it before the pairs arrive are seen by OnPairs.
    auto* sync = static_cast<KindFiveSync*>(corvane::NewObject(corvane::ClassOf<KindFiveSync>()));
    sync->map = this;
    sync->socialIds = socialIds;
    sync->category = category;
    return SyncSteps(sync);
}

CORVANE_DEFINE_CLASS(KindFiveSync, GameAssembly, "", "KindFiveSync", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(map, corvane::kFieldPrivate), CORVANE_FIELD(socialIds, corvane::kFieldPrivate),
                     CORVANE_FIELD(category, corvane::kFieldPrivate), CORVANE_FIELD(done, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnPosted), CORVANE_METHOD(OnPairs))
CORVANE_DEFINE_CLASS(ReloginState, GameAssembly, "", "ReloginState", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_FIELD(link, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnLoggedIn), CORVANE_METHOD(OnLoggedInThenLink))
CORVANE_DEFINE_CLASS(SocialIdMap, GameAssembly, "", "SocialIdMap", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Categories, corvane::kFieldPrivate), CORVANE_METHOD(Relogin),
                     CORVANE_METHOD(ReloginAndLink), CORVANE_METHOD(Set), CORVANE_METHOD(Get),
                     CORVANE_METHOD(SyncKindFive))
