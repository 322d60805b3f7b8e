/*
 * Carries an integer id into a screen: Open wraps it in Args for the loader, and SetArgs unpacks
 * it and passes it to ShowId, which derived screens override.
 */
#include "Game/Views/SceneFlow/IdScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

IdScreen::Args* IdScreen::Args::New(int32_t id, ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->id = id;
    args->onClosed = onClosed;
    return args;
}

// The caller names the scene, so one method serves any screen built on this class.
void IdScreen::Open(corvane::String* sceneName, int32_t id, ScreenClosedCallback* onClosed)
{
    ScreenLoader::Open(sceneName, Args::New(id, onClosed));
}

void IdScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null both for missing arguments and for those of another class.
    auto* args = dynamic_cast<Args*>(received);
    if (args == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoIdMessage));
        CloseNow(false);
        return;
    }
    // Stored before ShowId, so an override can already rely on get_Id. Any integer is accepted,
    // zero and negatives included.
    id = args->id;
    ShowId(id);
}

CORVANE_DEFINE_CLASS(IdScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<IdScreen>(), CORVANE_FIELD(id, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(IdScreen, GameAssembly, "", "IdScreen", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_METHOD(Open), CORVANE_METHOD(get_Id),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(ShowId))
