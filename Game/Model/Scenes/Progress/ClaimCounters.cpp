/*
 * Counts the claims of repeatable rewards by id and keeps the counts in the progress store. Get
 * hands out a counter, making it when needed, and Increment raises the static Changed event while
 * claims remain. Between Initialise and Release a model listens to that event and saves when the
 * counter is its own, so callers need not save after a claim. A progress reset clears the saved
 * counters through the second handler.
 */
#include "Game/Model/Scenes/Progress/ClaimCounters.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <algorithm>

void ClaimCounterChanged::Invoke(ClaimCounter* counter)
{
    void* arguments[] = {counter};
    MulticastDelegate::Invoke(arguments);
}

ClaimCounter* ClaimCounter::New(int32_t id)
{
    auto* counter = static_cast<ClaimCounter*>(corvane::NewObject(corvane::ClassOf<ClaimCounter>()));
    counter->id = id;
    return counter;
}

void ClaimCounter::Increment()
{
    // At the limit nothing is announced, so nothing is saved either. The comparison also stops a
    // loaded count that is already above the limit.
    if (count >= kClaimLimit)
        return;
    ++count;
    if (Changed != nullptr)
        Changed->Invoke(this);
}

int32_t ClaimCounter::get_Remaining()
{
    // A count of 3 leaves 2 claims; a stored count of 7 would give -2 and is held at 0.
    return std::max(0, kClaimLimit - count);
}

ClaimCounters* ClaimCounters::New(KeyValueStore* store, bool passive)
{
    ClaimCounters* model = FeatureModel::Create<ClaimCounters>(store, passive);
    model->counters = Counters::New(model->get_Store(), corvane::String::New(kStorageKey));
    return model;
}

void ClaimCounters::Write()
{
    RequireStore();
    counters->Save();
}

void ClaimCounters::Load()
{
    RequireStore();
    // Counters from before the load are dropped, so pointers to them that callers still hold no
    // longer belong to this model and their changes are not saved.
    counters->Counters::Base::Clear();
    counters->Load();
    for (auto entry : *counters)
    {
        // SaveIfOwned searches by the counter's own id, so it has to match the key the counter is
        // held under.
        if (entry.value != nullptr)
            entry.value->id = entry.key;
    }
}

void ClaimCounters::Delete()
{
    RequireStore();
    counters->Delete();
}

void ClaimCounters::Initialise()
{
    // The method is found by name and parameter count and the result is dereferenced at once, so
    // both must match SaveIfOwned as registered at the end of the file.
    changedHandler = System::MulticastDelegate::New(corvane::ClassOf<ClaimCounterChanged>(), this,
                                                    *corvane::ClassOf<ClaimCounters>().FindMethod("SaveIfOwned", 1));
    EventSubscription::Connect(ClaimCounter::Changed, changedHandler);
    resetHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                  *corvane::ClassOf<ClaimCounters>().FindMethod("ClearAfterReset", 0));
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
}

void ClaimCounters::Release()
{
    // Uses the handlers made in Initialise, which therefore has to run first.
    EventSubscription::Disconnect(ClaimCounter::Changed, changedHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

ClaimCounter* ClaimCounters::Get(int32_t id)
{
    ClaimCounter* counter = nullptr;
    // An entry holding a null counter counts as missing and is replaced by a new one.
    if (counters->Counters::Base::TryGetValue(id, &counter) && counter != nullptr)
        return counter;
    return Create(id);
}

ClaimCounter* ClaimCounters::Create(int32_t id)
{
    ClaimCounter* counter = ClaimCounter::New(id);
    // Overwrites a counter already held under the id, which then starts again from 0; Get is the
    // call that keeps an existing one.
    counters->Counters::Base::set_Item(id, counter);
    return counter;
}

void ClaimCounters::SaveIfOwned(ClaimCounter* counter)
{
    if (counter == nullptr)
        return;
    ClaimCounter* held = nullptr;
    // Looks the counter up directly, since Get would add one for an unknown id.
    if (counters->Counters::Base::TryGetValue(counter->id, &held) && held == counter)
        Save();
}

void ClaimCounters::ClearAfterReset()
{
    DeleteSaved();
}

// The method list has to name SaveIfOwned and ClearAfterReset, which Initialise looks up for its
// handlers.
CORVANE_DEFINE_CLASS(ClaimCounterChanged, GameAssembly, "", "ClaimCounterChanged",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ClaimCounter*)>("Invoke"))
CORVANE_DEFINE_CLASS(ClaimCounter, GameAssembly, "", "ClaimCounter",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic),
                     CORVANE_METHOD(Increment), CORVANE_METHOD(get_CanClaim), CORVANE_METHOD(get_Remaining))
CORVANE_DEFINE_CLASS(ClaimCounters, GameAssembly, "", "ClaimCounters", corvane::kClassPublic,
                     CORVANE_FIELD(counters, corvane::kFieldPrivate),
                     CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(Get), CORVANE_METHOD(Create),
                     CORVANE_METHOD(SaveIfOwned), CORVANE_METHOD(ClearAfterReset))
