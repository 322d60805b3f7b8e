/*
 * Carries a stage event from the opener to the screen that displays it. Open hands the loader both
 * the scene name and the arguments object, and SetArgs later takes such an object back and fills
 * in the texts.
 */
#include "Game/Views/Screens/StageEvents/StageEventScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

StageEventArgs* StageEventArgs::New(corvane::String* sceneName, StageEventEntry* entry, ScreenClosedCallback* done)
{
    auto* args = static_cast<StageEventArgs*>(corvane::NewObject(corvane::ClassOf<StageEventArgs>()));
    // The callback goes into a field inherited from ScreenArgs, not one of this class.
    args->onClosed = done;
    args->sceneName = sceneName;
    args->entry = entry;
    return args;
}

void StageEventScreen::Open(StageEventArgs* args)
{
    // Null arguments still reach the loader, with a null scene name, and are not dereferenced
    // here.
    ScreenLoader::Open(args != nullptr ? args->sceneName : nullptr, args);
}

void StageEventScreen::SetArgs(ScreenArgs* value)
{
    // Null or another class gives null here, which also drops any earlier arguments while the
    // texts stay as they are.
    args = dynamic_cast<StageEventArgs*>(value);
    StageEventEntry* entry = args != nullptr ? args->entry : nullptr;
    if (entry == nullptr)
        return;
    // An empty key leaves the text component's present content in place.
    if (KestrumEngine::Object::op_Implicit(titleText) && !corvane::String::IsNullOrEmpty(entry->titleKey))
        titleText->set_text(Localization::Get(entry->titleKey));
    if (KestrumEngine::Object::op_Implicit(bodyText) && !corvane::String::IsNullOrEmpty(entry->textKey))
        bodyText->set_text(Localization::Get(entry->textKey));
}

CORVANE_DEFINE_CLASS(StageEventArgs, GameAssembly, "", "StageEventArgs", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(entry, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StageEventScreen, GameAssembly, "", "StageEventScreen", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(titleText, corvane::kFieldPublic),
                     CORVANE_FIELD(bodyText, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs))
