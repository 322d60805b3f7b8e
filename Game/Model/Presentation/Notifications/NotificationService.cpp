/*
 * Loads the definitions asset on first use, finds definitions by name or index and turns them into
 * builders, and passes send and cancel calls to a replaceable backend. The asset, its loaded flag
 * and the backend are static, so every caller shares them. Lookups go through get_Definitions and
 * platform calls through Backend, which fill in what is still unset. The id store keeps ids in
 * PlayerPrefs and later cancels them through the same service.
 */
#include "Game/Model/Presentation/Notifications/NotificationService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Notifications/NotificationBuilder.h"
#include "Game/Model/Presentation/Notifications/NotificationDefinition.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

NotificationBackend* NotificationBackend::New()
{
    return static_cast<NotificationBackend*>(corvane::NewObject(corvane::ClassOf<NotificationBackend>()));
}

// The base methods do nothing on purpose, so calls are harmless until SetBackend installs a class
// that overrides them.
void NotificationBackend::Send(BuiltNotification*) {}

void NotificationBackend::Cancel(int32_t) {}

void NotificationBackend::CancelAll() {}

int64_t NotificationBackend::GetTimeValue()
{
    // Stands for "no time known"; a caller must not use it as a real time.
    return -1;
}

void NotificationService::LoadDefinitions()
{
    if (definitionsLoaded)
        return;
    // Set before the load, so a missing asset is looked for and logged only once. SetDefinitions
    // with null clears the flag and allows another try.
    definitionsLoaded = true;
    KestrumEngine::Debug::Log(corvane::String::New(kLoadingLine));
    KestrumEngine::Object* loaded = KestrumEngine::Resources::Load(corvane::String::New(kDefinitionsPath));
    definitionSet = KestrumEngine::StrictCast<NotificationDefinitionSet>(loaded);
}

NotificationDefinitionSet* NotificationService::get_Definitions()
{
    LoadDefinitions();
    return definitionSet;
}

void NotificationService::SetDefinitions(NotificationDefinitionSet* definitions)
{
    definitionSet = definitions;
    // A null set also clears the flag, which makes the next get_Definitions load the asset again
    // instead of returning null for good.
    definitionsLoaded = definitions != nullptr;
}

NotificationBuilder* NotificationService::FindByName(corvane::String* name)
{
    NotificationDefinitionSet* set = get_Definitions();
    if (set == nullptr || set->definitions == nullptr)
        return nullptr;
    for (int32_t i = 0; i < set->definitions->get_Count(); ++i)
    {
        NotificationDefinition* definition = set->definitions->get_Item(i);
        // Null entries are skipped. The search stops at the first match and converts only that
        // definition, so later ones with the same name are never reached.
        if (definition != nullptr &&
            corvane::String::Equals(definition->name, name, corvane::StringComparison::Ordinal))
            return definition->ToBuilder();
    }
    return nullptr;
}

// Stricter than FindByName, which answers null when there is no set or list: here both must exist,
// and the index must be that of a filled entry, counted from 0.
NotificationBuilder* NotificationService::BuildFromIndex(int32_t index)
{
    NotificationDefinitionSet* set = get_Definitions();
    return corvane::Required(corvane::Required(set).definitions).get_Item(index)->ToBuilder();
}

NotificationBackend* NotificationService::Backend()
{
    // Made on demand, so the forwarding methods below have an object to call without any setup.
    // After SetBackend with null, the next call makes a plain base backend again.
    if (backend == nullptr)
        backend = NotificationBackend::New();
    return backend;
}

void NotificationService::SetBackend(NotificationBackend* replacement)
{
    backend = replacement;
}

void NotificationService::Send(BuiltNotification* notification)
{
    Backend()->Send(notification);
}

void NotificationService::Cancel(int32_t id)
{
    Backend()->Cancel(id);
}

void NotificationService::CancelAll()
{
    Backend()->CancelAll();
}

int64_t NotificationService::GetTimeValue()
{
    return Backend()->GetTimeValue();
}

void NotificationIdStore::RememberId(int32_t id)
{
    corvane::String* key = corvane::String::New(kIdsKey);
    corvane::String* text = KestrumEngine::PlayerPrefs::GetString(key, corvane::String::New(""));
    // The separator is written after every id, the last one included: "4;7;" becomes "4;7;12;" for
    // id 12. CancelRemembered relies on this ending. An id already in the text is added again.
    text = corvane::String::Concat(text, System::Int32::ToString(id), corvane::String::New(";"));
    KestrumEngine::PlayerPrefs::SetString(key, text);
}

void NotificationIdStore::CancelRemembered()
{
    corvane::String* key = corvane::String::New(kIdsKey);
    corvane::String* text = KestrumEngine::PlayerPrefs::GetString(key, corvane::String::New(""));
    auto* separators = corvane::Array<char16_t>::New(1);
    (*separators)[0] = u';';
    // "4;7;" splits into "4", "7" and an empty piece, and the loop stops before that last one.
    // With nothing stored there is a single empty piece, so nothing is cancelled.
    corvane::Array<corvane::String*>* pieces = corvane::Required(text).Split(separators);
    bool reported = false;
    // The text ends with ";", so the last piece is what follows the last id.
    for (int32_t i = 0; i + 1 < pieces->get_Length(); ++i)
    {
        int32_t id = 0;
        if (!System::Int32::TryParse((*pieces)[i], id))
        {
            // The error shows the whole stored text, so one line is enough: "4;x;y;7;" logs once
            // and still cancels 4 and 7.
            if (!reported)
                KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(kBadPieceError), text));
            reported = true;
            continue;
        }
        NotificationService::Cancel(id);
    }
    // Deleted only after the loop, so the ids stay stored if a cancel call raises an error.
    KestrumEngine::PlayerPrefs::DeleteKey(key);
}

// The tables name only part of the service: get_Definitions, SetDefinitions, SetBackend and
// Backend are not listed.
CORVANE_DEFINE_CLASS(NotificationBackend, GameAssembly, "", "NotificationBackend", corvane::kClassPublic,
                     CORVANE_METHOD(Send), CORVANE_METHOD(Cancel), CORVANE_METHOD(CancelAll),
                     CORVANE_METHOD(GetTimeValue))
CORVANE_DEFINE_CLASS(NotificationService, GameAssembly, "", "NotificationService",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(definitionSet, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(definitionsLoaded, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(backend, corvane::kFieldPrivate), CORVANE_METHOD(LoadDefinitions),
                     CORVANE_METHOD(FindByName), CORVANE_METHOD(BuildFromIndex), CORVANE_METHOD(Send),
                     CORVANE_METHOD(Cancel), CORVANE_METHOD(CancelAll), CORVANE_METHOD(GetTimeValue))
CORVANE_DEFINE_CLASS(NotificationIdStore, GameAssembly, "", "NotificationIdStore",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(RememberId),
                     CORVANE_METHOD(CancelRemembered))
