#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class BackendResponse;
class BackendResponseCallback;

// The player's account with the game's backend: the identifier the backend assigned (the value
// of the authorisation header of every request), the identities linked to it per list kind, and
// the signed login that obtains them. Logged out (no identifier), logging in (a login sent, its
// callback kept) or logged in.
class AccountRecord : public corvane::Object
{
    CORVANE_CLASS(AccountRecord, corvane::Object)

    using LinkedIds = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // Made on first use, with the endpoint's application identifier and signing value copied.
    static AccountRecord* get_Instance();
    // Forgets the record and what was copied from the endpoint (a new settings record is read).
    static void ResetForNewSession();

    corvane::String* get_AccountId() { return accountId; }
    bool HasAccountId() { return !corvane::String::IsNullOrEmpty(accountId); }
    corvane::String* get_InstallId() { return installId; }
    // The identity linked for the list kind (its name), or null.
    corvane::String* GetLinkedId(corvane::String* kindName);
    bool get_LoginInProgress() { return loginInProgress; }

    // The URL of an account-service path: base address, service segment, path.
    static corvane::String* ServiceUrl(corvane::String* path);
    // Characters of the nonce alphabet drawn by the cryptographic generator, evenly.
    static corvane::String* MakeNonce(int32_t length);
    // Base64 of SHA-256 over the identity, the application and device, the nonce and the signing
    // value, in one fixed form the backend checks.
    static corvane::String* Sign(corvane::String* identity, corvane::String* applicationAndDevice,
                                 corvane::String* nonce);

    // Logged in already: the callback hears 200 at once and nothing is sent. Otherwise a signed
    // login is sent; a second login before the answer replaces the first one's callback.
    void Login(BackendResponseCallback* callback, corvane::String* identity);
    void OnLoginResponse(BackendResponse* response);
    // Forgets the account identifier; nothing is sent or saved.
    void Logout();

    static constexpr char kLoginRefusedName[] = "AccountRecord.Login";
    static constexpr char kLoginRefusedText[] = "The backend refused the login";

    static inline AccountRecord* s_Instance = nullptr;
    static inline corvane::String* s_ApplicationId = nullptr;
    static inline corvane::String* s_SigningValue = nullptr;

    corvane::String* accountId = nullptr;
    System::DateTime timestamp{};
    corvane::String* installId = nullptr;
    LinkedIds* linkedIds = nullptr;
    BackendResponseCallback* pendingCallback = nullptr;
    bool loginInProgress = false;

private:
    void ApplyLoginData(corvane::String* body);
    BackendResponseCallback* LoginCompletion();
};
