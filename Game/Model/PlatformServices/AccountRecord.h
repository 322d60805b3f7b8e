#pragma once

#include "Game/Model/PlatformServices/AccountIdentity.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class BackendResponse;
class BackendResponseCallback;

// The player's account with the game's backend: the identifier the backend assigned (the value
// of the authorisation header of every request), the login time, and the identity kept across
// runs (install identifier, linked accounts), with the signed requests that log in, link and
// unlink. Logged out (no identifier), logging in (busy, its callback kept) or logged in.
class AccountRecord : public corvane::Object
{
    CORVANE_CLASS(AccountRecord, corvane::Object)

    using DataMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // Made on first use, with the endpoint's application identifier and signing value copied and
    // the identity loaded (the keychain's install identifier winning).
    static AccountRecord* get_Instance();
    // Forgets the record and what was copied from the endpoint (a new settings record is read).
    static void ResetForNewSession();

    corvane::String* get_AccountId() { return accountId; }
    bool HasAccountId() { return !corvane::String::IsNullOrEmpty(accountId); }
    System::DateTime GetLoginTime() { return timestamp; }
    AccountIdentity* GetIdentity() { return identity; }
    corvane::String* get_InstallId();
    bool HasInstallId();
    // Logged in for more than the login lifetime.
    bool IsLoginStale();
    bool HasLink(LinkType type);
    bool IsLinkedTo(LinkType type, corvane::String* id);
    bool IsLinkedToOther(LinkType type, corvane::String* id);
    // The identity linked for the link type (its member name), or null.
    corvane::String* GetLinkedId(corvane::String* typeName);
    static corvane::String* GetLinkedIdOf(LinkType type);
    bool get_LoginInProgress() { return loginInProgress; }
    bool IsBusy() { return loginInProgress; }
    void SetBusy(bool busy) { loginInProgress = busy; }
    // The backend's time as its last time synchronisation gave it; the minimum before one succeeds.
    System::DateTime GetServerTime() { return serverTime; }
    void SetServerTime(System::DateTime time) { serverTime = time; }
    bool get_Switched() { return switched; }

    // The URL of an account-service path: base address, service segment, path.
    static corvane::String* ServiceUrl(corvane::String* path);
    // Characters of the nonce alphabet drawn by the cryptographic generator, evenly.
    static corvane::String* MakeNonce(int32_t length);
    // Base64 of SHA-256 over the three texts and the signing value, in one fixed form the backend
    // checks.
    static corvane::String* Sign(corvane::String* first, corvane::String* second, corvane::String* third);

    // Logged in already: the callback hears 200 at once and nothing is sent. Otherwise a signed
    // login is sent; a second login before the answer replaces the first one's callback.
    void Login(BackendResponseCallback* callback, corvane::String* identity);
    // The same, through an account linked to the identity: logged in and linked to that id
    // already answers 200 at once.
    void LoginWithLink(LinkType type, corvane::String* id, corvane::String* token, BackendResponseCallback* callback);
    void OnLoginResponse(BackendResponse* response);
    // Links the account of the network to this player's; linked to that id already answers 200.
    void Link(LinkType type, corvane::String* id, corvane::String* token, BackendResponseCallback* callback);
    void OnLinkResponse(BackendResponse* response);
    void Unlink(LinkType type, corvane::String* id, BackendResponseCallback* callback);
    void OnUnlinkResponse(BackendResponse* response);
    static void SendDeviceModel(BackendResponseCallback* callback);
    void SendData(DataMap* data, BackendResponseCallback* callback);
    // Posts profile fields for the account, each as text (dates in the round-trip form, a null
    // value as the empty text).
    void UploadProfile(DataMap* fields, BackendResponseCallback* callback);
    // Forgets the account identifier and login time; nothing is sent or saved.
    void Logout();

    // Answers 400 (nothing sent) when there is no install identifier to identify the player by.
    static bool RequireInstallId(corvane::String* installId, corvane::String* url, BackendResponseCallback* callback);
    // The answer's result code, or -1 (logged) when it has none.
    static int32_t GetResultCode(BackendResponse* response);
    void ReplaceIdentity(corvane::String* installId);
    static void ClearIdentity();
    static void ResetIdentity();

    static constexpr char kLoginRefusedName[] = "AccountRecord.Login";
    static constexpr char kLoginRefusedText[] = "The backend refused the login";
    static constexpr char kNoInstallIdName[] = "AccountRecord.InstallId";
    static constexpr char kNoInstallIdText[] = "There is no install identifier to identify the player by";
    static constexpr char kLoginWithLinkNote[] = "AccountRecord: logging in through a linked account";
    static constexpr char kResultCodeContext[] = "AccountRecord: the answer's result code";
    static constexpr int32_t kLoginLifetimeHours = 48;

    static inline AccountRecord* s_Instance = nullptr;
    static inline corvane::String* s_ApplicationId = nullptr;
    static inline corvane::String* s_SigningValue = nullptr;

    corvane::String* accountId = nullptr;
    System::DateTime timestamp{};
    AccountIdentity* identity = nullptr;
    System::DateTime serverTime{};
    bool switched = false;
    BackendResponseCallback* pendingCallback = nullptr;
    BackendResponseCallback* pendingLinkCallback = nullptr;
    BackendResponseCallback* pendingUnlinkCallback = nullptr;
    bool loginInProgress = false;
    // A debug account: with the settings' sync override on, its local progress is wiped and the
    // server's copy taken over.
    bool debugAccount = false;

private:
    // False when the answer has no account identifier: nothing is applied then.
    bool ApplyLoginResponse(DataMap* data);
    BackendResponseCallback* Completion(const char* method);
    // Sends the signed login form with busy set and the callback kept.
    void SendLogin(corvane::String* url, DataMap* fields, BackendResponseCallback* callback);
};
