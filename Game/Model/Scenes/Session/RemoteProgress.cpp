/*
 * Builds a private set of models over one store kept in memory, and fills them from a borrowed
 * back end one load at a time. A public load names a parameterless method, Load wraps it as an
 * action, and UseBackend makes the borrowed back end active while that action runs. Because the
 * action carries no arguments, the id of a record or purchase load travels through pendingId. The
 * three models share the store, so one switch of its active back end covers them all.
 */
#include "Game/Model/Scenes/Session/RemoteProgress.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

RemoteProgress* RemoteProgress::New()
{
    auto* progress = static_cast<RemoteProgress*>(corvane::NewObject(corvane::ClassOf<RemoteProgress>()));
    // The order is fixed: the store is built on the memory back end, and the models on the store.
    progress->memoryBackend = DictionaryBackend::New(DictionaryBackend::Entries::New());
    progress->store = KeyValueStore::New(progress->memoryBackend);
    progress->stage = StageProgressModel::New(progress->store, true);
    progress->extraRecords = ZoneBestTimes::New(progress->store, true);
    progress->purchaseState = FeatureModel::Create<PurchaseStateModel>(progress->store, true);
    progress->models = ModelList::New();
    // Only the stage model goes into the list; the other two are reached through their own fields.
    progress->models->Add(progress->stage);
    return progress;
}

void RemoteProgress::UseBackend(IKeyValueBackend* backend, System::Action* action)
{
    store->AddBackend(&corvane::Required(backend));
    store->SetActiveBackend(backend);
    try
    {
        corvane::Required(action).Invoke();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Another player's data is outside input: a fault in it must not stop the list it is part of.
        GameLog::LogException(corvane::String::New(kUnreadableDataError), thrown.GetException());
    }
    // Runs after a normal return and after a logged fault alike. The memory back end becomes
    // active before the borrowed one is removed, so the store does not lose the back end it is
    // using.
    store->SetActiveBackend(memoryBackend);
    store->RemoveBackend(backend);
}

// The method is found by its name and a count of zero parameters, so the strings passed here must
// match the methods registered at the end of the file; rename both together.
void RemoteProgress::Load(IKeyValueBackend* backend, const char* method)
{
    UseBackend(backend, static_cast<System::Action*>(
                            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                           *corvane::ClassOf<RemoteProgress>().FindMethod(method, 0))));
}

void RemoteProgress::LoadStage()
{
    stage->Load();
}

void RemoteProgress::LoadPendingRecord()
{
    extraRecords->LoadZone(static_cast<ZoneId>(pendingId));
}

void RemoteProgress::LoadPendingPurchase()
{
    purchaseState->LoadProduct(pendingId);
}

void RemoteProgress::LoadStageFrom(IKeyValueBackend* backend)
{
    Load(backend, "LoadStage");
}

void RemoteProgress::LoadRecordFrom(IKeyValueBackend* backend, int32_t id)
{
    // Must be set before Load, which runs the action before it returns. An id of 2 is stored here,
    // and LoadPendingRecord then reads the zone whose value is 2. A purchase load reuses the field
    // for a product id.
    pendingId = id;
    Load(backend, "LoadPendingRecord");
}

void RemoteProgress::LoadPurchaseFrom(IKeyValueBackend* backend, int32_t id)
{
    pendingId = id;
    Load(backend, "LoadPendingPurchase");
}

// RemoteSaveDownload uses this list both to ask for the keys and to filter the answer, so a
// further model loaded from a download needs its key here or its entries are dropped.
RemoteProgress::KeyList* RemoteProgress::GetSavedKeys()
{
    KeyList* keys = KeyList::New();
    keys->Add(corvane::String::New(StageProgressModel::storeKey));
    keys->Add(corvane::String::New(ZoneBestTimes::kRecordsKey));
    keys->Add(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId));
    return keys;
}

CORVANE_DEFINE_CLASS(RemoteProgress, GameAssembly, "", "RemoteProgress", corvane::kClassPublic,
                     CORVANE_FIELD(store, corvane::kFieldPrivate), CORVANE_FIELD(models, corvane::kFieldPrivate),
                     CORVANE_FIELD(memoryBackend, corvane::kFieldPrivate), CORVANE_FIELD(stage, corvane::kFieldPrivate),
                     CORVANE_FIELD(extraRecords, corvane::kFieldPrivate),
                     CORVANE_FIELD(purchaseState, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingId, corvane::kFieldPrivate), CORVANE_METHOD(UseBackend),
                     CORVANE_METHOD(LoadStage), CORVANE_METHOD(LoadPendingRecord), CORVANE_METHOD(LoadPendingPurchase),
                     CORVANE_METHOD(GetSavedKeys))
