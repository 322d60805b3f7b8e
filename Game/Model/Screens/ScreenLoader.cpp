/*
 * Opens scenes as screens and keeps one entry for each scene name. Open shows a live screen at
 * once or starts an additive load; Enqueue defers the choice to ProcessPendingRequests, which runs
 * on the late tick. The three collections are static, made on first use by their getters, which
 * also join that tick. The last node of the open list is treated as the topmost screen by
 * HandleBack and CloseAll.
 */
#include "Game/Model/Screens/ScreenLoader.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenCalls.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

#include <limits>
#include <string>

ScreenLoader::Entries* ScreenLoader::get_Entries()
{
    EnsureSubscribed();
    if (entries == nullptr)
        entries = Entries::New();
    return entries;
}

ScreenLoader::Requests* ScreenLoader::get_PendingRequests()
{
    EnsureSubscribed();
    if (pendingRequests == nullptr)
        pendingRequests = Requests::New();
    return pendingRequests;
}

ScreenLoader::OpenScreens* ScreenLoader::get_OpenScreens()
{
    EnsureSubscribed();
    if (openScreens == nullptr)
        openScreens = OpenScreens::New();
    return openScreens;
}

// Joins the late tick once, however often the getters run. The handler is a static method, hence
// the null target.
void ScreenLoader::EnsureSubscribed()
{
    if (subscribed)
        return;
    subscribed = true;
    EventSubscription::Connect(
        SessionClock::LateTicked,
        System::MulticastDelegate::New(corvane::ClassOf<GameClockTick>(), nullptr,
                                       *corvane::ClassOf<ScreenLoader>().FindMethod("ProcessPendingRequests", 1)));
}

void ScreenLoader::Open(corvane::String* sceneName, ScreenArgs* args)
{
    if (corvane::String::IsNullOrEmpty(sceneName))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kEmptyOpenMessage));
        return;
    }
    ScreenEntry* entry = GetEntry(sceneName, true);
    // Stored before the screen is looked at, so a load under way, a new load and a live screen all
    // take the arguments from the entry.
    entry->pendingArgs = args;
    KestrumEngine::CorvaneBehaviour* screen = entry->screen;
    if (!KestrumEngine::Object::op_Implicit(screen))
    {
        // A load under way hands the newest arguments over when its screen registers.
        if (entry->loading)
            return;
        StartLoad(entry);
        return;
    }
    entry->currentArgs = entry->pendingArgs;
    // Whether the screen was open is asked before Show runs, so it describes the state before this
    // request.
    ScreenCalls::Show(screen, IsOpen(screen), entry->currentArgs);
}

void ScreenLoader::StartLoad(ScreenEntry* entry)
{
    using KestrumEngine::SceneManagement::SceneManager;
    // The additive load that completes during the next frame, as LoadScene starts it, with its answer.
    constexpr int32_t kByName = -1;
    // Raised before the load starts, so HandleBack and the request queue count the scene as
    // loading; it stays raised when the start succeeds.
    entry->loading = true;
    if (SceneManager::LoadSceneAsyncNameIndexInternal(entry->sceneName, kByName, true, true) != nullptr)
        return;
    // No screen will ever register for a scene that did not start loading: the opener hears false
    // now, and the registry is not left loading for good (which would swallow every back request).
    entry->loading = false;
    KestrumEngine::Debug::LogError(
        corvane::String::New((std::string(kNotLoadedBefore) + entry->sceneName->ToUtf8() + kNotLoadedAfter).c_str()));
    // The arguments are taken off the entry before the callback runs. A callback that opens the
    // same scene again then starts a fresh load, and its new arguments are not wiped afterwards.
    ScreenArgs* args = entry->pendingArgs;
    entry->pendingArgs = nullptr;
    if (args != nullptr)
        args->TellClosed(false);
}

void ScreenLoader::Enqueue(corvane::String* sceneName, ScreenArgs* args, int32_t priority)
{
    Enqueue(ScreenRequest::New(sceneName, args, priority));
}

void ScreenLoader::Enqueue(ScreenRequest* request)
{
    // Keeps null requests and empty names out of the queue, which ProcessPendingRequests reads
    // without checking.
    if (request == nullptr || corvane::String::IsNullOrEmpty(request->sceneName))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kBadRequestMessage));
        return;
    }
    get_PendingRequests()->Add(request);
}

// With create false an unknown name gives null; with create true the result is never null, which
// Open and GetScreen rely on.
ScreenEntry* ScreenLoader::GetEntry(corvane::String* sceneName, bool create)
{
    // A null name is kept under the empty one (its entry logs the error), never a null key.
    if (sceneName == nullptr)
        sceneName = corvane::String::New("");
    ScreenEntry* entry = nullptr;
    if (get_Entries()->TryGetValue(sceneName, &entry) || !create)
        return entry;
    entry = ScreenEntry::New(sceneName);
    entries->Add(sceneName, entry);
    return entry;
}

// Asking adds an entry for an unknown name; its screen is null until one registers.
KestrumEngine::CorvaneBehaviour* ScreenLoader::GetScreen(corvane::String* sceneName)
{
    return GetEntry(sceneName, true)->screen;
}

bool ScreenLoader::IsOpen(KestrumEngine::CorvaneBehaviour* screen)
{
    return get_OpenScreens()->Find(screen) != nullptr;
}

bool ScreenLoader::IsScreenOfClassOpen(const corvane::Class& screenClass)
{
    for (KestrumEngine::CorvaneBehaviour* screen : *get_OpenScreens())
    {
        // The class must match exactly, so a screen of a derived class does not count, and screens
        // that fail the engine's test are skipped.
        if (KestrumEngine::Object::op_Implicit(screen) && &screen->GetClass() == &screenClass)
            return true;
    }
    return false;
}

bool ScreenLoader::IsAnyScreenOpen()
{
    return get_OpenScreens()->get_Count() > 0;
}

bool ScreenLoader::IsAnySceneLoading()
{
    for (ScreenEntry* entry : get_Entries()->get_Values())
    {
        if (entry->loading)
            return true;
    }
    return false;
}

// True means the request is used up, even when a load is under way and nothing is done; false
// means no screen was there to take it.
bool ScreenLoader::HandleBack()
{
    if (IsAnySceneLoading())
        return true;
    if (!IsAnyScreenOpen())
        return false;
    // The field can be read directly because IsAnyScreenOpen has just created the list through its
    // getter.
    ScreenCalls::OnBack(openScreens->get_Last()->get_Value());
    return true;
}

// Closes from the topmost screen down and stops at the first refusal. With A, B and C open and B
// refusing, C is closed while B and A stay, and the answer is false.
bool ScreenLoader::CloseAll()
{
    auto* node = get_OpenScreens()->get_Last();
    while (node != nullptr)
    {
        // The predecessor is taken first: closing removes the screen's own node.
        auto* previous = node->get_Previous();
        if (!ScreenCalls::TryClose(node->get_Value()))
            return false;
        node = previous;
    }
    return true;
}

// Serves at most one request for each tick and drops the rest. While a screen is open or a scene
// is loading, the whole queue is dropped unopened, so requests do not pile up behind a screen.
void ScreenLoader::ProcessPendingRequests(float seconds)
{
    (void)seconds;
    Requests* requests = get_PendingRequests();
    if (requests->get_Count() == 0)
        return;
    // The queue is emptied even when the open raises, so a failing request is not served again.
    struct ClearOnExit
    {
        Requests* requests;
        ~ClearOnExit() { requests->Clear(); }
    } clearOnExit{requests};
    if (!IsAnyScreenOpen() && !IsAnySceneLoading())
    {
        int32_t chosen = 0;
        int32_t best = std::numeric_limits<int32_t>::min();
        for (int32_t i = 0; i < requests->get_Count(); ++i)
        {
            // The strict comparison lets the earliest of equal priorities win: 1, 5, 5 chooses
            // index 1. If all have the lowest possible value, none passes and index 0 stays
            // chosen.
            if (requests->get_Item(i)->priority > best)
            {
                best = requests->get_Item(i)->priority;
                chosen = i;
            }
        }
        Open(requests->get_Item(chosen)->sceneName, requests->get_Item(chosen)->args);
    }
}

// ProcessPendingRequests must stay registered under this name, since EnsureSubscribed looks it up
// to join the tick.
CORVANE_DEFINE_CLASS(ScreenLoader, GameAssembly, "", "ScreenLoader",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pendingRequests, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(openScreens, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(subscribed, corvane::kFieldPrivate), CORVANE_METHOD(ProcessPendingRequests),
                     CORVANE_METHOD(HandleBack), CORVANE_METHOD(CloseAll), CORVANE_METHOD(IsAnyScreenOpen),
                     CORVANE_METHOD(IsAnySceneLoading))
