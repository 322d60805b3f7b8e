#pragma once

#include "Game/Model/Backend/TimedRequest.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendResponse;
class DictionaryBackend;
class RemotePlayerSession;

// Takes the session whose saved data was asked for and whether a download was read into it.
class RemoteSaveLoaded : public System::MulticastDelegate
{
    CORVANE_CLASS(RemoteSaveLoaded, System::MulticastDelegate)
    void Invoke(RemotePlayerSession* session, bool loaded);
};

// The download of another player's saved data into their session's private copy: the keys the
// copy needs are asked for that player's account, and what comes back is outside input. Only
// scalar entries under those keys are kept; the copy then reads them once through the store's
// typed reads, so a missing or malformed entry leaves its default. Asked again only a while after
// it finished.
class RemoteSaveDownload : public TimedRequest
{
    CORVANE_CLASS(RemoteSaveDownload, TimedRequest)

public:
    static RemoteSaveDownload* New(RemotePlayerSession* session);

    // Sends the request unless one is running, the last one finished too recently or the player
    // has no account id; false when nothing was sent. The callback, when given, hears the outcome once.
    bool Send(RemoteSaveLoaded* callback);
    void OnResponse(BackendResponse* response);
    // The saved entries of a done answer that the copy may read, or null (logged) when the answer
    // holds none.
    static DictionaryBackend* ReadSaves(BackendResponse* response);

    double get_RetryDelay() override { return kRetryDelaySeconds; }
    corvane::String* get_RequestKey() override;

    static constexpr double kRetryDelaySeconds = 300.0;
    // Entries past this many are left out: nothing the copy reads needs more.
    static constexpr int32_t kMaxEntries = 256;
    static constexpr int32_t kMaxTextLength = 16384;
    static constexpr char kRequestKey[] = "remoteSaves";
    static constexpr char kSavesPath[] = "saves";
    static constexpr char kPlayerParameter[] = "player";
    static constexpr char kKeysParameter[] = "keys";
    static constexpr char kSavesKey[] = "saves";
    static constexpr char kNoSavesError[] = "Another player's saved data came back without its entries";
    static constexpr char kNoAccountIdWarning[] = "Another player without an account id is not asked for";
    static constexpr char kDroppedEntriesWarning[] = "Entries of another player's saved data were left out: ";

    RemotePlayerSession* session = nullptr;
    RemoteSaveLoaded* callback = nullptr;

private:
    void Finish(bool loaded);
};
