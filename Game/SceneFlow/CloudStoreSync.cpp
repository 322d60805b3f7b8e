#include "Game/SceneFlow/CloudStoreSync.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/SaveData/StoreRegistry.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

void CloudSyncCompleted::Invoke(bool succeeded)
{
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

CloudStoreSync::StoreList* CloudStoreSync::get_Stores()
{
    if (s_Stores == nullptr)
        s_Stores = StoreList::New();
    return s_Stores;
}

KeyValueStore* CloudStoreSync::CreateStore(corvane::String* name, corvane::String* fallbackName)
{
    KeyValueStore* store = StoreRegistry::Find(name);
    if (store == nullptr && fallbackName != nullptr)
        store = StoreRegistry::Find(fallbackName);
    if (store == nullptr)
    {
        store = StoreRegistry::NewPreferencesStore();
        StoreRegistry::Register(name, store);
    }
    if (!get_Stores()->Contains(store))
        get_Stores()->Add(store);
    return store;
}

bool CloudStoreSync::Begin(CloudSyncCompleted* completion)
{
    if (s_State == CloudSyncState::Running || s_State == CloudSyncState::Succeeded)
    {
        GameLog::Warning(corvane::String::New(s_State == CloudSyncState::Running ? kRefusedRunning : kRefusedDone));
        return false;
    }
    // Nothing could be compared with a server copy: the outcome is a failure, never a claimed
    // success, and the local stores are left as they are.
    s_State = CloudSyncState::Failed;
    GameLog::Warning(corvane::String::New(kUnavailable));
    if (completion != nullptr)
        completion->Invoke(false);
    return true;
}

void CloudStoreSync::RunWithUploadPaused(System::Action* action)
{
    if (action == nullptr)
        corvane::Raise(nullptr);
    const bool previous = s_UploadPaused;
    s_UploadPaused = true;
    try
    {
        action->Invoke();
    }
    catch (...)
    {
        s_UploadPaused = previous;
        throw;
    }
    s_UploadPaused = previous;
}

void CloudStoreSync::ResetState()
{
    if (s_State == CloudSyncState::Succeeded)
        s_State = CloudSyncState::Aborted;
}

void CloudStoreSync::Clear()
{
    s_Stores = nullptr;
    s_State = CloudSyncState::NotStarted;
    s_UploadPaused = false;
}

CORVANE_DEFINE_ENUM(CloudSyncState, GameAssembly, "", "CloudSyncState", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(NotStarted), CORVANE_ENUM_VALUE(Running), CORVANE_ENUM_VALUE(Succeeded),
                    CORVANE_ENUM_VALUE(Failed), CORVANE_ENUM_VALUE(Aborted))
CORVANE_DEFINE_CLASS(CloudSyncCompleted, GameAssembly, "", "CloudSyncCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(CloudStoreSync, GameAssembly, "", "CloudStoreSync", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Stores, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_State, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_UploadPaused, corvane::kFieldPrivate), CORVANE_METHOD(CreateStore),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(RunWithUploadPaused), CORVANE_METHOD(ResetState),
                     CORVANE_METHOD(get_State), CORVANE_METHOD(get_Stores))
