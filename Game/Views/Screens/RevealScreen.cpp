/*
 * Turns an offer into visible content and wires that content back to the screen. Open passes a
 * RevealArgs to ScreenLoader with the scene's name; SetArgs then picks the branch by the offer's
 * kind, and both branches end in Place, which parents the content and gives its RevealContent a
 * pointer to this screen. From then on the content's buttons act through that pointer, so they
 * depend on Place having run. A registrar at the end of the code lets the game's rules reach Open
 * through ViewRequests without calling this class directly.
 */
#include "Game/Views/Screens/RevealScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/OfferTable.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/SceneFlow/CollectionItemView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Object;

RevealArgs* RevealArgs::New(OfferEntry* entry)
{
    auto* made = static_cast<RevealArgs*>(corvane::NewObject(corvane::ClassOf<RevealArgs>()));
    made->entry = entry;
    return made;
}

void RevealScreen::Open(ScreenArgs* given)
{
    ScreenLoader::Open(get_StaticSceneName(), given);
}

void RevealScreen::ShowItem(CollectionItem* item, corvane::Object* data)
{
    // The item is wrapped in an offer of its own, so it takes the same path through SetArgs as any
    // other offer.
    auto* entry = KestrumEngine::ScriptableObject::CreateInstance<OfferEntry>();
    entry->kind = OfferEntry::kCollectionItem;
    entry->id = corvane::String::New(kItemOfferId);
    // Only the id travels, not the item: ShowCollectionItem looks it up again in the table. A null
    // item leaves a null id, which leads to the next claimable item instead.
    entry->contentId = item != nullptr ? item->get_Id() : nullptr;
    entry->contentData = data;
    entry->cooldownMinutes = OfferEntry::kDefaultCooldownMinutes;
    Open(RevealArgs::New(entry));
}

corvane::String* RevealScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void RevealScreen::SetArgs(ScreenArgs* given)
{
    const corvane::Class& reveal = corvane::ClassOf<RevealArgs>();
    // A null argument is ruled out before GetClass is called on it. The class itself is compared
    // first, then its descendants, and the static_cast below relies on this result.
    const bool isReveal =
        given != nullptr && (&given->GetClass() == &reveal || given->GetClass().IsSubclassOf(reveal, false));
    // Arguments of another class overwrite the field with null, so none from an earlier call
    // remain.
    args = isReveal ? static_cast<RevealArgs*>(given) : nullptr;
    if (args == nullptr || args->entry == nullptr)
        return;
    switch (args->entry->kind)
    {
    case OfferEntry::kPrefab: ShowPrefab(); break;
    case OfferEntry::kCollectionItem: ShowCollectionItem(); break;
    // An offer of another kind is kept in args, but nothing is placed and the screen stays open.
    default: break;
    }
}

void RevealScreen::ShowCollectionItem()
{
    // Dereferences args and its entry without a test; SetArgs has checked both before it calls
    // this.
    OfferEntry& entry = *args->entry;
    CollectionItem* item = nullptr;
    corvane::String* id = entry.contentId;
    if (id != nullptr && id->get_Length() > 0)
    {
        CollectionTable* table = CollectionStore::GetTable();
        item = table != nullptr ? table->FindItem(id) : nullptr;
    }
    // Reached both when the offer names no item and when the table does not know its id.
    if (item == nullptr)
    {
        PlayerProgress* progress = Game::get_Progress();
        CollectionStore* collection = progress != nullptr ? progress->get_Collection() : nullptr;
        item = collection != nullptr ? collection->GetNextClaimable() : nullptr;
    }
    // The offer's contentData goes to the card even when the item is the fallback one.
    KestrumEngine::GameObject* card = item != nullptr ? CollectionItemView::MakeCard(item, entry.contentData) : nullptr;
    if (card == nullptr)
    {
        CloseNow(false);
        return;
    }
    Place(card);
}

void RevealScreen::ShowPrefab()
{
    // Content that is null or not a GameObject becomes null here and ends in the error branch.
    auto* prefab = dynamic_cast<KestrumEngine::GameObject*>(args->entry->content);
    if (!Object::op_Implicit(prefab))
    {
        // Nothing to show: the screen would stand empty.
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New(kNoPrefabMessage),
                                    args->entry->id != nullptr ? args->entry->id : corvane::String::New("")));
        CloseNow(false);
        return;
    }
    // The copy is placed, so the prefab itself is never reparented or rescaled.
    Place(static_cast<KestrumEngine::GameObject*>(Object::Instantiate(prefab)));
}

void RevealScreen::Place(KestrumEngine::GameObject* content)
{
    KestrumEngine::Transform* placed = content->get_transform();
    // With false the content keeps its local placement under the new parent rather than its world
    // one. A screen without a container takes the content under its own transform.
    placed->SetParent(Object::op_Implicit(container) ? container : get_transform(), false);
    placed->set_localScale(KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
    // The search includes inactive children, so content that starts hidden gets its screen too.
    // Without this pointer its Close and GoToLink do nothing.
    if (auto* reveal = content->GetComponentInChildren<RevealContent>(true); Object::op_Implicit(reveal))
        reveal->set_Screen(this);
}

void RevealScreen::GoToLink(corvane::String* link)
{
    // The link is a parameter, so the route step needs nothing from the screen once it is closed.
    CloseNow(true);
    RouteRegistry::HandleUrl(link);
}

void RevealContent::Close()
{
    if (Object::op_Implicit(screen))
        screen->CloseAnimated(false);
}

// Ends in CloseNow(true), while Close passes false, so the two buttons leave the screen with
// different results.
void RevealContent::GoToLink(corvane::String* link)
{
    if (Object::op_Implicit(screen))
        screen->GoToLink(link);
}

namespace
{
// The offers the game's rules pick are revealed in this screen. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct RevealScreenRequestsRegistrar
{
    RevealScreenRequestsRegistrar()
    {
        // Only a lambda without captures is stored at startup; the arguments and the scene name
        // string are made when a request calls it.
        ViewRequests::answers.openReveal = [](OfferEntry* entry) { RevealScreen::Open(RevealArgs::New(entry)); };
    }
} s_RevealScreenRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(RevealArgs, GameAssembly, "", "RevealArgs", corvane::kClassPublic,
                     CORVANE_FIELD(entry, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RevealScreen, GameAssembly, "", "RevealScreen", corvane::kClassPublic,
                     CORVANE_FIELD(container, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(Open), CORVANE_METHOD(ShowItem), CORVANE_METHOD(SetArgs), CORVANE_METHOD(GoToLink))
CORVANE_DEFINE_CLASS(RevealContent, GameAssembly, "", "RevealContent", corvane::kClassPublic,
                     CORVANE_FIELD(screen, corvane::kFieldPublic), CORVANE_METHOD(Close), CORVANE_METHOD(GoToLink),
                     CORVANE_METHOD(set_Screen))
