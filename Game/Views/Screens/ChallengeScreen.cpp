/*
 * The controller carries a challenge's content to the screen: New wraps it, Open passes it to the
 * screen loader with the scene's name, and SetArgs on the screen reads it back and fills the text
 * and the picture. Both classes take the scene name from the same function, so the name that is
 * opened and the name the screen reports can't drift apart.
 */
#include "Game/Views/Screens/ChallengeScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

ChallengeScreenController* ChallengeScreenController::New(ChallengeContent* content)
{
    auto* controller =
        static_cast<ChallengeScreenController*>(corvane::NewObject(corvane::ClassOf<ChallengeScreenController>()));
    controller->content = content;
    return controller;
}

void ChallengeScreenController::Open(ChallengeScreenController* controller)
{
    ScreenLoader::Open(get_StaticSceneName(), controller);
}

corvane::String* ChallengeScreenController::get_StaticSceneName()
{
    // Made on the first call and shared by all later ones.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ChallengeScreen::SetArgs(ScreenArgs* args)
{
    // Null arguments and arguments of another type both end up as a null controller, which also
    // replaces one kept from an earlier call.
    controller = dynamic_cast<ChallengeScreenController*>(args);
    if (controller == nullptr || controller->content == nullptr)
        return;
    ChallengeContent* content = controller->content;
    if (Object::op_Implicit(text))
    {
        // The localized announcement takes its values as an array of objects; the display name is
        // the single one, at index 0.
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = content->get_DisplayName();
        text->set_text(Localization::GetWithArgs(corvane::String::New(kAnnouncementKey), arguments));
    }
    // Handled apart from the text, so a missing text component does not keep the picture from
    // being set.
    KestrumEngine::Sprite* sprite = content->get_Sprite();
    if (Object::op_Implicit(image) && Object::op_Implicit(sprite))
        image->set_sprite(sprite);
}

CORVANE_DEFINE_CLASS(ChallengeScreenController, GameAssembly, "", "ChallengeScreenController", corvane::kClassPublic,
                     CORVANE_FIELD(content, corvane::kFieldPublic), CORVANE_METHOD(Open),
                     CORVANE_METHOD(get_StaticSceneName))
CORVANE_DEFINE_CLASS(ChallengeScreen, GameAssembly, "", "ChallengeScreen", corvane::kClassPublic,
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic),
                     CORVANE_FIELD(controller, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs))
