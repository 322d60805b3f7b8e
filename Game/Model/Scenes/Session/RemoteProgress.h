#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class DictionaryBackend;
class FeatureModel;
class IKeyValueBackend;
class KeyValueStore;
class PurchaseStateModel;
class StageProgressModel;
class ZoneBestTimes;
namespace System
{
class Action;
}

// A private, read-only copy of three of another player's models, over a store of its own in
// memory. Each load reads the downloaded saved data once through the store's typed accessors;
// whatever the models write afterwards stays in memory.
class RemoteProgress : public corvane::Object
{
    CORVANE_CLASS(RemoteProgress, corvane::Object)

public:
    using ModelList = System::Collections::Generic::List<FeatureModel*>;
    using KeyList = System::Collections::Generic::List<corvane::String*>;

    static RemoteProgress* New();

    // The back end is read from while the action runs, then let go. Downloaded data that a model
    // cannot read is logged and leaves the model as it was; the memory back end is active again
    // in every case.
    void UseBackend(IKeyValueBackend* backend, System::Action* action);
    void LoadStageFrom(IKeyValueBackend* backend);
    void LoadRecordFrom(IKeyValueBackend* backend, int32_t id);
    void LoadPurchaseFrom(IKeyValueBackend* backend, int32_t id);
    // The keys a download must hold, in this order: the stage progress, the zones' best times, the
    // timed purchase.
    static KeyList* GetSavedKeys();

    StageProgressModel* get_Stage() { return stage; }
    void set_Stage(StageProgressModel* value) { stage = value; }
    ZoneBestTimes* get_ExtraRecords() { return extraRecords; }
    void set_ExtraRecords(ZoneBestTimes* value) { extraRecords = value; }
    PurchaseStateModel* get_PurchaseState() { return purchaseState; }
    void set_PurchaseState(PurchaseStateModel* value) { purchaseState = value; }

    static constexpr char kUnreadableDataError[] = "Another player's saved data could not be read";

    KeyValueStore* store = nullptr;
    ModelList* models = nullptr;
    DictionaryBackend* memoryBackend = nullptr;
    StageProgressModel* stage = nullptr;
    // The zones' best times: the records a row shows.
    ZoneBestTimes* extraRecords = nullptr;
    PurchaseStateModel* purchaseState = nullptr;
    // The id the next record or purchase load reads.
    int32_t pendingId = 0;

    void LoadStage();
    void LoadPendingRecord();
    void LoadPendingPurchase();

private:
    void Load(IKeyValueBackend* backend, const char* method);
};
