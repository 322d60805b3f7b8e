#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The social networks an account can be linked to; on the wire a link type is its member name.
enum class LinkType : int32_t
{
    Social = 5,
};
CORVANE_DECLARE_ENUM(LinkType)

// Who this installation is to the backend, kept across runs: the install identifier and the
// accounts linked to it per link type. Both are credentials: they are stored sealed and never
// logged.
class AccountIdentity : public corvane::Object
{
    CORVANE_CLASS(AccountIdentity, corvane::Object)

    // Keyed by the link type's member name.
    using Links = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using JsonObject = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    static AccountIdentity* New();
    // The stored identity (a fresh one without a settings store); the keychain's install
    // identifier wins over the stored one whenever the keychain gives one.
    static AccountIdentity* Load();
    // Stores the identity sealed and writes its install identifier to the keychain.
    void Save();
    // Keeps the identifier and hands it to analytics as a user property.
    void SetInstallId(corvane::String* identifier);
    // Null or empty clears the links; otherwise they become the object's members whose names are
    // link types (others are warned about and skipped), each value as text.
    void ParseLinks(JsonObject* links);
    void Clear();

    static constexpr char kStorageKey[] = "accountIdentity";
    static constexpr char kNoStore[] = "AccountIdentity: no settings store; the identity is not saved";
    static constexpr char kUnknownLinkBefore[] = "AccountIdentity: skipped the link of unknown type '";
    static constexpr char kUnknownLinkAfter[] = "': ";
    static constexpr char kInstallIdProperty[] = "install_id";

    // Not stored: linksText holds them, refreshed before every save.
    Links* links = nullptr;
    corvane::String* linksText = nullptr;
    corvane::String* installId = nullptr;
};
