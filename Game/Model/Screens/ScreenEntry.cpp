/*
 * Builds the two records the screen loader works with: a lasting entry for each scene name and a
 * short-lived open request. Both only store what they are given; the loader changes the entry's
 * state later.
 */
#include "Game/Model/Screens/ScreenEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

ScreenEntry* ScreenEntry::New(corvane::String* sceneName)
{
    auto* entry = static_cast<ScreenEntry*>(corvane::NewObject(corvane::ClassOf<ScreenEntry>()));
    entry->sceneName = sceneName;
    // The name is only reported, not refused, so callers always get an entry and need no null
    // check.
    if (corvane::String::IsNullOrEmpty(sceneName))
        KestrumEngine::Debug::LogError(corvane::String::New(kEmptyNameMessage));
    return entry;
}

// Does not check the name; the loader refuses null or empty ones when the request is queued.
ScreenRequest* ScreenRequest::New(corvane::String* sceneName, ScreenArgs* args, int32_t priority)
{
    auto* request = static_cast<ScreenRequest*>(corvane::NewObject(corvane::ClassOf<ScreenRequest>()));
    request->sceneName = sceneName;
    request->args = args;
    request->priority = priority;
    return request;
}

CORVANE_DEFINE_CLASS(ScreenEntry, GameAssembly, "", "ScreenEntry", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(screen, corvane::kFieldPublic), CORVANE_FIELD(loading, corvane::kFieldPublic),
                     CORVANE_FIELD(pendingArgs, corvane::kFieldPublic),
                     CORVANE_FIELD(currentArgs, corvane::kFieldPublic), CORVANE_FIELD(sceneName, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ScreenRequest, GameAssembly, "", "ScreenRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPublic),
                     CORVANE_FIELD(priority, corvane::kFieldPublic))
