#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class BackendResponse;

// What one other account's synced store held of the asked fields: the account's id and the
// fields as the text of one JSON object (field name to value). Outside input: readers check it.
class SyncedStoreRecord : public corvane::Object
{
    CORVANE_CLASS(SyncedStoreRecord, corvane::Object)

    static SyncedStoreRecord* New(corvane::String* accountId, corvane::String* data);

    corvane::String* accountId = nullptr;
    corvane::String* data = nullptr;
};

// Takes the records read and the statuses of the reads; a list is null when nothing came back.
class SyncedStoresRead : public System::MulticastDelegate
{
    CORVANE_CLASS(SyncedStoresRead, System::MulticastDelegate)
    using Records = System::Collections::Generic::List<SyncedStoreRecord*>;
    using Statuses = System::Collections::Generic::List<BackendResponse*>;
    void Invoke(Records* records, Statuses* statuses);
};

// The service behind the batched read of other accounts' synced stores. None is installed until
// the backend client brings its own; a read without one completes at once with nothing read and
// a warning, so that no caller takes an absent answer for data.
class SyncedStoreReader : public corvane::Object
{
    CORVANE_CLASS(SyncedStoreReader, corvane::Object)

public:
    using Texts = System::Collections::Generic::List<corvane::String*>;

    virtual void Read(corvane::String* playerAccountId, corvane::String* storeName, Texts* fields, Texts* accountIds,
                      int32_t batchSize, SyncedStoresRead* completion) = 0;

    static SyncedStoreReader* get_Installed() { return installed; }
    static void set_Installed(SyncedStoreReader* value) { installed = value; }

    static constexpr char kNoReaderWarning[] =
        "Other accounts' synced stores cannot be read: no batched read is available";

    static inline SyncedStoreReader* installed = nullptr;
};
