/*
 * Loads the intro scene and passes it the arguments through a static, because the screen object
 * does not exist yet when Open is called. Start leads to Show, which moves the arguments into the
 * instance and fills in the texts and the picture. Close then reports to the opener's own callback
 * and after it to the static Closed event.
 */
#include "Game/Views/Screens/StageEvents/ZoneIntroScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

void ZoneIntroClosed::Invoke(ZoneIntroScreen* screen)
{
    // The base call takes an array of argument pointers, one for each parameter; here that is the
    // screen itself.
    void* arguments[] = {screen};
    MulticastDelegate::Invoke(arguments);
}

ZoneIntroArgs* ZoneIntroArgs::New(StageEventEntry* entry, ZoneIntroClosed* onClosed)
{
    auto* args = static_cast<ZoneIntroArgs*>(corvane::NewObject(corvane::ClassOf<ZoneIntroArgs>()));
    args->entry = entry;
    args->onClosed = onClosed;
    return args;
}

void ZoneIntroScreen::Open(ZoneIntroArgs* args)
{
    // Stored before the load is requested, so the arguments are already waiting when the new
    // screen starts.
    pendingArgs = args;
    // Additive loading keeps the scenes that are already open.
    KestrumEngine::SceneManagement::SceneManager::LoadScene(corvane::String::New(kSceneName),
                                                            KestrumEngine::SceneManagement::LoadSceneMode::Additive);
}

void ZoneIntroScreen::Start()
{
    // A component assigned beforehand is kept; the object's own transform is just the fallback.
    if (!KestrumEngine::Object::op_Implicit(ownComponent))
        ownComponent = GetComponent<KestrumEngine::Transform>();
    Show();
}

void ZoneIntroScreen::Show()
{
    // Taking the arguments over empties the static, so a later screen cannot pick up old ones.
    // Calling Show again with nothing pending redraws from the arguments this screen already
    // holds.
    if (pendingArgs != nullptr)
    {
        args = pendingArgs;
        pendingArgs = nullptr;
    }
    // Without arguments, an entry or a zone nothing is written, so the texts never mix two events.
    if (args == nullptr || args->entry == nullptr)
        return;
    ZoneDefinition* zone = args->entry->get_Zone();
    if (zone == nullptr)
        return;
    if (KestrumEngine::Object::op_Implicit(zoneNameText))
        zoneNameText->set_text(zone->get_DisplayName());
    if (KestrumEngine::Object::op_Implicit(titleText))
        titleText->set_text(Localization::Get(args->entry->titleKey));
    if (KestrumEngine::Object::op_Implicit(bodyText))
        bodyText->set_text(Localization::Get(args->entry->textKey));
    if (KestrumEngine::Object::op_Implicit(picture))
        picture->set_sprite(args->entry->sprite);
}

void ZoneIntroScreen::Close()
{
    if (args != nullptr && args->onClosed != nullptr)
    {
        // Cleared before the call, so a callback that closes the screen again is not run a second
        // time.
        ZoneIntroClosed* callback = args->onClosed;
        args->onClosed = nullptr;
        callback->Invoke(this);
    }
    // Read after the opener's callback, so a listener which that callback adds or removes already
    // counts. It is raised even when the screen had no arguments.
    if (Closed != nullptr)
        Closed->Invoke(this);
}

CORVANE_DEFINE_CLASS(ZoneIntroClosed, GameAssembly, "", "ZoneIntroClosed",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ZoneIntroScreen*)>("Invoke"))
CORVANE_DEFINE_CLASS(ZoneIntroArgs, GameAssembly, "", "ZoneIntroArgs", corvane::kClassPublic,
                     CORVANE_FIELD(entry, corvane::kFieldPublic), CORVANE_FIELD(onClosed, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ZoneIntroScreen, GameAssembly, "", "ZoneIntroScreen", corvane::kClassPublic,
                     CORVANE_FIELD(ownComponent, corvane::kFieldPublic),
                     CORVANE_FIELD(zoneNameText, corvane::kFieldPublic),
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(bodyText, corvane::kFieldPublic),
                     CORVANE_FIELD(picture, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Closed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(pendingArgs, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Show), CORVANE_METHOD(Close))
