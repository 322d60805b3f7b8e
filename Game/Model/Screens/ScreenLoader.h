#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericLinkedList.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/Object.h"

class ScreenArgs;
class ScreenEntry;
class ScreenRequest;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// The registry of the game's screens: opens a screen by its scene name, loading the scene
// additively when the screen is not loaded, hands it the opener's arguments, keeps the open
// screens in the order they were shown (the last is the topmost), serves queued open requests by
// priority once per frame and answers the back request through the topmost screen. The screens
// are kept as behaviours and asked through ScreenCalls.
class ScreenLoader : public corvane::Object
{
    CORVANE_CLASS(ScreenLoader, corvane::Object)

public:
    using Entries = System::Collections::Generic::Dictionary<corvane::String*, ScreenEntry*>;
    using Requests = System::Collections::Generic::List<ScreenRequest*>;
    using OpenScreens = System::Collections::Generic::LinkedList<KestrumEngine::CorvaneBehaviour*>;

    static void Open(corvane::String* sceneName, ScreenArgs* args);
    // Queues an open for the end of the frame; dropped unless nothing is open or loading then.
    static void Enqueue(corvane::String* sceneName, ScreenArgs* args, int32_t priority);
    static void Enqueue(ScreenRequest* request);
    // The entry of the name, made when asked to; null otherwise.
    static ScreenEntry* GetEntry(corvane::String* sceneName, bool create);
    static KestrumEngine::CorvaneBehaviour* GetScreen(corvane::String* sceneName);
    static bool IsOpen(KestrumEngine::CorvaneBehaviour* screen);
    static bool IsAnyScreenOpen();
    static bool IsAnySceneLoading();
    // True when the back request was consumed: while a screen loads, or by the topmost screen.
    static bool HandleBack();
    // Tries to close the open screens from the topmost down; false at the first that refuses.
    static bool CloseAll();
    // The per-frame handler (the frame's seconds are not used).
    static void ProcessPendingRequests(float seconds);

    static Entries* get_Entries();
    static Requests* get_PendingRequests();
    static OpenScreens* get_OpenScreens();
    // Joins the game clock's late tick once; the registry serves requests from then on.
    static void EnsureSubscribed();
    // Starts the additive load of the entry's scene; a load that cannot start tells the opener false.
    static void StartLoad(ScreenEntry* entry);

    static constexpr char kNotLoadedBefore[] = "The screen scene '";
    static constexpr char kNotLoadedAfter[] = "' could not be loaded (is it in the build?); its opener is told false";
    static constexpr char kEmptyOpenMessage[] = "A screen was opened without a scene name";
    static constexpr char kBadRequestMessage[] = "A screen request without a scene name was not queued";

    static inline Entries* entries = nullptr;
    static inline Requests* pendingRequests = nullptr;
    static inline OpenScreens* openScreens = nullptr;
    static inline bool subscribed = false;

    // Whether an open screen is of exactly the class T (a subclass does not count); destroyed
    // screens still listed are skipped. The guided steps wait on screens so.
    template<class T>
    static bool IsSceneObjectOfTypeLoaded()
    {
        return IsScreenOfClassOpen(corvane::ClassOf<T>());
    }
    // The walk behind it: the open screens first to last, a change during the walk raises.
    static bool IsScreenOfClassOpen(const corvane::Class& screenClass);
};
