/*
 * Passes a request for other accounts' stores on to the installed SyncedStoreReader, or answers it
 * at once when there is none. BackendClient::ReadSyncedStores chooses between the two, and the
 * results come back through a SyncedStoresRead delegate carrying the records and the statuses. The
 * reader is one static pointer shared by all callers, so it has to be installed before a read can
 * bring data.
 */
#include "Game/Model/Backend/SyncedStoreReads.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/String.h"

SyncedStoreRecord* SyncedStoreRecord::New(corvane::String* accountId, corvane::String* data)
{
    auto* record = static_cast<SyncedStoreRecord*>(corvane::NewObject(corvane::ClassOf<SyncedStoreRecord>()));
    record->accountId = accountId;
    record->data = data;
    return record;
}

void SyncedStoresRead::Invoke(Records* records, Statuses* statuses)
{
    // Both lists are references and go in as they are, null included, in the order of the
    // registered signature.
    void* arguments[] = {records, statuses};
    MulticastDelegate::Invoke(arguments);
}

void BackendClient::ReadSyncedStores(corvane::String* playerAccountId, corvane::String* storeName,
                                     SyncedStoreReader::Texts* fields, SyncedStoreReader::Texts* accountIds,
                                     int32_t batchSize, SyncedStoresRead* completion)
{
    SyncedStoreReader* reader = SyncedStoreReader::get_Installed();
    if (reader != nullptr)
    {
        // From here the completion is the reader's to call; it is handed over unchecked and may be
        // null.
        reader->Read(playerAccountId, storeName, fields, accountIds, batchSize, completion);
        return;
    }
    GameLog::Warning(corvane::String::New(SyncedStoreReader::kNoReaderWarning));
    // Runs before ReadSyncedStores returns, so a caller must have its own state ready before
    // asking. Two null lists tell it that nothing was read.
    if (completion != nullptr)
        completion->Invoke(nullptr, nullptr);
}

CORVANE_DEFINE_CLASS(SyncedStoreRecord, GameAssembly, "", "SyncedStoreRecord", corvane::kClassPublic,
                     CORVANE_FIELD(accountId, corvane::kFieldPublic), CORVANE_FIELD(data, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SyncedStoresRead, GameAssembly, "", "SyncedStoresRead",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SyncedStoresRead::Records*, SyncedStoresRead::Statuses*)>("Invoke"))
CORVANE_DEFINE_CLASS(SyncedStoreReader, GameAssembly, "", "SyncedStoreReader",
                     corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_STATIC_FIELD(installed, corvane::kFieldPrivate))
