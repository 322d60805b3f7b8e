/*
 * Keeps a set of integer ids in a stored dictionary with a table of named flags beside it, and
 * fills in three of the ids from game events. Initialise subscribes to the class-wide Loaded
 * event; when it fires for this model's own progress, Evaluate either adds an id whose condition
 * already holds or puts it under watch. A watch is an entry in pendingWatches together with one
 * subscription, opened through Watch and closed through Unwatch. New ids pass through Add, which
 * saves before raising IdAdded, and WaitUntilAdded waits on that event.
 */
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringListCodec.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"

namespace
{
corvane::String* IdFlagsText(const char* text)
{
    return corvane::String::New(text);
}

// Leaves the new delegate in handler, because Disconnect later needs it to take the subscription
// off. The method is found by name and argument count, so renaming a handler or changing its
// parameters means changing what the callers pass here.
template<class Event>
void SubscribeIdFlags(Event*& event, System::MulticastDelegate*& handler, corvane::Object* target, const char* method,
                      int arguments)
{
    handler = System::MulticastDelegate::New(corvane::ClassOf<Event>(), target,
                                             *corvane::ClassOf<IdFlagsModel>().FindMethod(method, arguments));
    EventSubscription::Connect(event, handler);
}
}

void IdAddedEvent::Invoke(int32_t id)
{
    void* arguments[] = {&id};
    MulticastDelegate::Invoke(arguments);
}

IdFlagsModel::IdSet* IdFlagsModel::get_Ids()
{
    if (ids == nullptr)
        ids = IdSet::New(get_Store(), IdFlagsText(kStoreKey), SharedComparers::get_IntComparer());
    return ids;
}

IdFlagsModel::NamedFlagTable* IdFlagsModel::Named()
{
    if (namedFlags == nullptr)
        namedFlags = NamedFlagTable::New();
    return namedFlags;
}

System::Collections::Generic::HashSet<int32_t>* IdFlagsModel::Pending()
{
    if (pendingWatches == nullptr)
        pendingWatches = System::Collections::Generic::HashSet<int32_t>::New();
    return pendingWatches;
}

// The named flags are kept as the list of the names that are set.
void IdFlagsModel::Write()
{
    get_Ids()->Save();
    auto* names = corvane::Array<corvane::String*>::New(Named()->get_Count());
    size_t next = 0;
    for (auto entry : *Named())
        if (entry.value)
            (*names)[next++] = entry.key;
    // The first array has room for every name, set or not; this one is cut to the names that are
    // set. With three entries of which one is false, next ends at 2 and two names are joined.
    auto* setNames = corvane::Array<corvane::String*>::New(static_cast<int64_t>(next));
    for (size_t i = 0; i < next; ++i)
        (*setNames)[i] = (*names)[i];
    get_Store()->Set<corvane::String*>(IdFlagsText(kNamedFlagsKey), StringListCodec::Join(setNames));
}

void IdFlagsModel::Load()
{
    get_Ids()->Load(false);
    // A fresh table drops the flags left by an earlier load or by SetNamedFlag, so a store without
    // the key ends with none set.
    namedFlags = NamedFlagTable::New();
    corvane::String* stored = get_Store()->Get<corvane::String*>(IdFlagsText(kNamedFlagsKey), nullptr);
    if (stored == nullptr)
        return;
    auto* names = StringListCodec::Split(stored);
    for (int32_t i = 0; i < names->get_Count(); ++i)
        namedFlags->set_Item(names->get_Item(i), true);
}

void IdFlagsModel::Delete()
{
    get_Ids()->Delete();
    get_Store()->DeleteKey(IdFlagsText(kNamedFlagsKey));
    namedFlags = NamedFlagTable::New();
}

void IdFlagsModel::Initialise()
{
    SubscribeIdFlags(PlayerProgress::Loaded, loadedHandler, this, "OnProgressEvent", 1);
}

// Both watches end here: a released model left on the class-wide reset event would outlive its
// session and add ids to that session's store at the next game's first reset.
void IdFlagsModel::Release()
{
    EventSubscription::Disconnect(PlayerProgress::Loaded, loadedHandler);
    if (Unwatch(static_cast<int32_t>(KnownIdFlag::HeroHired)))
        EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroesHandler);
    if (Unwatch(static_cast<int32_t>(KnownIdFlag::FirstReset)))
        EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

bool IdFlagsModel::Contains(int32_t id)
{
    return get_Ids()->Get(id, false);
}

bool IdFlagsModel::Add(int32_t id)
{
    if (Contains(id))
        return false;
    get_Ids()->Set(id, true);
    Save();
    // The id is in the set and saved before listeners run, so a listener asking Contains gets
    // true. The event is null while nobody has subscribed.
    if (IdAdded != nullptr)
        IdAdded->Invoke(id);
    return true;
}

void IdFlagsModel::AddAll()
{
    for (KnownIdFlag id : {KnownIdFlag::FirstReset, KnownIdFlag::HeroHired, KnownIdFlag::ProgressStarted})
        Add(static_cast<int32_t>(id));
}

void IdFlagsModel::SetNamedFlag(corvane::String* name)
{
    Named()->set_Item(name, true);
}

bool IdFlagsModel::GetNamedFlag(corvane::String* name)
{
    bool value = false;
    Named()->TryGetValue(name, &value);
    return value;
}

IdAddedWaiter* IdAddedWaiter::New(int32_t id)
{
    auto* waiter = static_cast<IdAddedWaiter*>(corvane::NewObject(corvane::ClassOf<IdAddedWaiter>()));
    waiter->id = id;
    waiter->handler = System::MulticastDelegate::New(corvane::ClassOf<IdAddedEvent>(), waiter,
                                                     *corvane::ClassOf<IdAddedWaiter>().FindMethod("OnIdAdded", 1));
    EventSubscription::Connect(IdFlagsModel::IdAdded, waiter->handler);
    return waiter;
}

void IdAddedWaiter::OnIdAdded(int32_t value)
{
    if (value == id)
        added = true;
}

void IdAddedWaiter::StopListening()
{
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, handler);
}

corvane::Enumerator IdFlagsModel::WaitUntilAdded(int32_t id)
{
    // There is no yield between this check and the subscription below, so an id added between two
    // steps is caught by one or the other.
    if (Contains(id))
        co_return;
    // Stops listening when the wait ends, and when its frame is dropped before it did.
    struct Listening
    {
        IdAddedWaiter* waiter;
        ~Listening() { waiter->StopListening(); }
    } listening{IdAddedWaiter::New(id)};
    while (!listening.waiter->added)
        co_yield nullptr;
}

// True only when the id has just become pending, which tells the caller to subscribe. A second
// Loaded while the watch is open gets false, so the handler is not connected twice.
bool IdFlagsModel::Watch(int32_t id)
{
    if (Contains(id) || Pending()->Contains(id))
        return false;
    Pending()->Add(id);
    return true;
}

bool IdFlagsModel::Unwatch(int32_t id)
{
    // Remove reports whether the id was pending, so callers disconnect only a handler that Watch
    // had let them connect.
    return Pending()->Remove(id);
}

void IdFlagsModel::OnProgressEvent(PlayerProgress* progress)
{
    // Loaded is shared by all progress objects, so the load of another one has to be ignored here.
    if (progress == get_Progress())
        Evaluate(progress);
}

void IdFlagsModel::Evaluate(PlayerProgress* progress)
{
    // A passive model neither adds ids nor opens watches here.
    if (get_Passive())
        return;
    const int32_t hired = static_cast<int32_t>(KnownIdFlag::HeroHired);
    if (progress->get_Heroes()->get_HasAnyOwned())
        Add(hired);
    else if (Watch(hired))
        SubscribeIdFlags(HeroRoster::HeroUnlocked, heroesHandler, this, "OnHeroesChanged", 1);
    const int32_t reset = static_cast<int32_t>(KnownIdFlag::FirstReset);
    // A count above zero under key 0 is taken as a reset already made: with 1, ids 0 and 15 are
    // added now; with 0, the model waits for ResetDone, whose handler adds the same pair.
    if (progress->get_KeyedCounts()->GetOrDefault(0) > 0)
    {
        Add(reset);
        Add(static_cast<int32_t>(KnownIdFlag::ProgressStarted));
    }
    else if (Watch(reset))
        SubscribeIdFlags(PlayerProgress::ResetDone, resetHandler, this, "OnProgressReset", 0);
}

void IdFlagsModel::OnHeroesChanged(HeroUnlockedArgs*)
{
    // The arguments are not looked at: one unlock of whichever hero is enough. With the id set the
    // watch has no more use, and Watch refuses the id from then on.
    Add(static_cast<int32_t>(KnownIdFlag::HeroHired));
    if (Unwatch(static_cast<int32_t>(KnownIdFlag::HeroHired)))
        EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroesHandler);
}

void IdFlagsModel::OnProgressReset()
{
    Add(static_cast<int32_t>(KnownIdFlag::FirstReset));
    Add(static_cast<int32_t>(KnownIdFlag::ProgressStarted));
    if (Unwatch(static_cast<int32_t>(KnownIdFlag::FirstReset)))
        EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

// The handlers connected by name, OnIdAdded among them, are listed here under the same names that
// FindMethod is given.
CORVANE_DEFINE_CLASS(IdAddedEvent, GameAssembly, "", "IdAddedEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(IdAddedWaiter, GameAssembly, "", "IdAddedWaiter", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPrivate), CORVANE_FIELD(added, corvane::kFieldPrivate),
                     CORVANE_FIELD(handler, corvane::kFieldPrivate), CORVANE_METHOD(OnIdAdded))
CORVANE_DEFINE_ENUM(KnownIdFlag, GameAssembly, "", "KnownIdFlag", corvane::kClassPublic, CORVANE_ENUM_VALUE(FirstReset),
                    CORVANE_ENUM_VALUE(HeroHired), CORVANE_ENUM_VALUE(ProgressStarted))
CORVANE_DEFINE_CLASS(IdFlagsModel, GameAssembly, "", "IdFlagsModel", corvane::kClassPublic,
                     CORVANE_FIELD(ids, corvane::kFieldPrivate), CORVANE_FIELD(namedFlags, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingWatches, corvane::kFieldPrivate),
                     CORVANE_FIELD(loadedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(heroesHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(IdAdded, corvane::kFieldPublic), CORVANE_METHOD(Contains),
                     CORVANE_METHOD(Add), CORVANE_METHOD(OnProgressEvent), CORVANE_METHOD(OnHeroesChanged),
                     CORVANE_METHOD(OnProgressReset))
