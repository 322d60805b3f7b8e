/*
 * Loads the share configuration on first use, keeps one run-time copy of it for later calls, finds
 * entries by key and turns an entry into the message to post. The cached copy is static and is
 * tested for existence on each request, because the engine can destroy it while the pointer
 * remains.
 */
#include "Game/Model/Screens/Sharing/ShareConfig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Resources/Resources.h"

ShareConfig* ShareConfig::GetDefault()
{
    if (KestrumEngine::Object::op_Implicit(defaultConfig))
        return defaultConfig;
    // Forgets a destroyed copy first, so a failed load leaves null behind and the next call tries
    // again.
    defaultConfig = nullptr;
    ShareConfig* asset = KestrumEngine::Resources::Load<ShareConfig>(corvane::String::New(kResourcePath));
    if (!KestrumEngine::Object::op_Implicit(asset))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kMissingError));
        return nullptr;
    }
    // Callers get a clone, so changes made to its own fields during play do not reach the loaded
    // asset.
    defaultConfig = KestrumEngine::Object::Instantiate(asset);
    return defaultConfig;
}

ShareEntry* ShareConfig::FindEntry(corvane::String* key)
{
    if (entries == nullptr)
        return nullptr;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        // Empty slots in the list are skipped; with duplicate keys the lowest index wins.
        ShareEntry* entry = entries->get_Item(i);
        if (entry != nullptr && corvane::String::op_Equality(entry->Key, key))
            return entry;
    }
    return nullptr;
}

ShareMessage* NewShareMessage(ShareEntry* entry, Localization::Texts* formatArgs)
{
    // A missing entry or one without share text still yields a message, with empty text, so
    // callers need no null test.
    LocalizedString* text = entry != nullptr ? entry->ShareText : nullptr;
    if (text == nullptr)
        return ShareMessage::New(corvane::String::Empty());
    return ShareMessage::New(formatArgs != nullptr ? text->ToString(formatArgs) : LocalizedString::op_Implicit(text));
}

CORVANE_DEFINE_CLASS(ShareEntry, GameAssembly, "", "ShareEntry", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(Key, corvane::kFieldPublic), CORVANE_FIELD(Title, corvane::kFieldPublic),
                     CORVANE_FIELD(Message, corvane::kFieldPublic), CORVANE_FIELD(ShareText, corvane::kFieldPublic),
                     CORVANE_FIELD(Reward, corvane::kFieldPublic), CORVANE_FIELD(WithScreenshot, corvane::kFieldPublic),
                     CORVANE_METHOD(NeedsCapture))
CORVANE_DEFINE_CLASS(ShareConfig, GameAssembly, "", "ShareConfig", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(defaultConfig, corvane::kFieldPrivate), CORVANE_METHOD(GetDefault),
                     CORVANE_METHOD(FindEntry))
CORVANE_DEFINE_CLASS(ShareArgKeys, GameAssembly, "", "ShareArgKeys", corvane::kClassPublic | corvane::kClassSealed)
