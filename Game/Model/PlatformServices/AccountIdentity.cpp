#include "Game/Model/PlatformServices/AccountIdentity.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/EncryptedPrefs.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/PlatformServices/QuenmarIdPlugin.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <string>

namespace
{
constexpr char kLinksSuffix[] = ".links";
constexpr char kInstallIdSuffix[] = ".installId";

corvane::String* StorageKey(const char* suffix)
{
    return corvane::String::New((std::string(AccountIdentity::kStorageKey) + suffix).c_str());
}

bool IsArgumentError(const corvane::ScriptThrow& thrown)
{
    const corvane::Class& raised = thrown.GetException()->GetClass();
    const corvane::Class& argument = corvane::ClassOf<System::ArgumentException>();
    return &raised == &argument || raised.IsSubclassOf(argument, false);
}

}

AccountIdentity* AccountIdentity::New()
{
    auto* identity = static_cast<AccountIdentity*>(corvane::NewObject(corvane::ClassOf<AccountIdentity>()));
    identity->linksText = corvane::String::Empty();
    return identity;
}

AccountIdentity* AccountIdentity::Load()
{
    AccountIdentity* identity = New();
    if (KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName()))
    {
        corvane::String* linksText = EncryptedPrefs::GetString(store, StorageKey(kLinksSuffix));
        identity->installId = EncryptedPrefs::GetString(store, StorageKey(kInstallIdSuffix));
        if (!corvane::String::IsNullOrEmpty(linksText))
        {
            identity->linksText = linksText;
            corvane::Object* parsed = nullptr;
            try
            {
                parsed = DictListJson::Deserialize(linksText);
            }
            catch (const corvane::ScriptThrow& thrown)
            {
                GameLog::LogException(corvane::String::New("AccountIdentity: stored links"), thrown.GetException());
            }
            identity->ParseLinks(BackendJson::AsOrNull<JsonObject>(parsed));
        }
    }
    if (corvane::String* fromKeychain = QuenmarIdPlugin::GetQuenmarId())
        identity->installId = fromKeychain;
    return identity;
}

void AccountIdentity::Save()
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    if (store == nullptr)
    {
        GameLog::Warning(corvane::String::New(kNoStore));
        return;
    }
    linksText = links != nullptr ? DictListJson::Serialize(links) : corvane::String::Empty();
    EncryptedPrefs::SetString(store, StorageKey(kLinksSuffix), linksText);
    EncryptedPrefs::SetString(store, StorageKey(kInstallIdSuffix), installId);
    store->Save();
    // Without an identifier there is nothing the keychain should learn.
    if (!corvane::String::IsNullOrEmpty(installId))
        QuenmarIdPlugin::SetLinkedQuenmarId(installId);
}

void AccountIdentity::SetInstallId(corvane::String* identifier)
{
    installId = identifier;
    // The identifier logs the installation in, so it is not given to the crash reports, whose
    // keys travel with every report; analytics keeps it as the install's property.
    AnalyticsDispatcher::SetUserProperty(corvane::String::New(kInstallIdProperty), identifier);
}

void AccountIdentity::ParseLinks(JsonObject* parsed)
{
    if (parsed == nullptr || parsed->get_Count() == 0)
    {
        if (links != nullptr)
            links->Clear();
        return;
    }
    links = Links::New();
    for (auto entry : *parsed)
    {
        try
        {
            const int64_t type = System::EnumServices::Parse(corvane::ClassOf<LinkType>(), entry.key, false);
            links->set_Item(System::EnumServices::ToString(corvane::ClassOf<LinkType>(), type),
                            entry.value != nullptr ? System::Convert::ToString(entry.value) : corvane::String::Empty());
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            if (!IsArgumentError(thrown))
                throw;
            GameLog::Warning(corvane::String::New((std::string(kUnknownLinkBefore) + entry.key->ToUtf8() +
                                                   kUnknownLinkAfter + thrown.GetException()->get_Message()->ToUtf8())
                                                      .c_str()));
        }
    }
}

void AccountIdentity::Clear()
{
    links = nullptr;
    linksText = corvane::String::Empty();
    installId = nullptr;
}

CORVANE_DEFINE_ENUM(LinkType, GameAssembly, "", "LinkType", corvane::kClassPublic, CORVANE_ENUM_VALUE(Social))
CORVANE_DEFINE_CLASS(AccountIdentity, GameAssembly, "", "AccountIdentity", corvane::kClassPublic,
                     CORVANE_FIELD(links, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(linksText, corvane::kFieldPrivate), CORVANE_FIELD(installId, corvane::kFieldPrivate),
                     CORVANE_METHOD(Load), CORVANE_METHOD(Save), CORVANE_METHOD(SetInstallId),
                     CORVANE_METHOD(ParseLinks), CORVANE_METHOD(Clear))
