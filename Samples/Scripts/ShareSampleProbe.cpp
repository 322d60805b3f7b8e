/*
 * Hands the stage to the share buttons at the start and then waits for the share screen to show a
 * picture. Update polls through screen, image and sprite, giving up for the frame at the first one
 * missing, until a picture has been logged once.
 */
#include "Samples/Scripts/ShareSampleProbe.h"

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Game/Views/Screens/Sharing/ShareScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"

#include <string>

namespace Showcase
{
void ShareSampleProbe::Start()
{
    if (buttons == nullptr)
        return;
    for (ShareButton* button : *buttons)
    {
        // An empty slot in the array is skipped and the remaining buttons are still filled.
        if (!KestrumEngine::Object::op_Implicit(button))
            continue;
        // Each button gets a table of its own, so a later change to one button's arguments does
        // not reach the others.
        auto* values = Localization::Texts::New();
        values->Add(corvane::String::New(ShareArgKeys::kStage), stage);
        button->SetFormatArgs(values);
        // Refreshed after the arguments are set, so that the refresh can use them.
        button->Refresh();
    }
}

void ShareSampleProbe::Update()
{
    if (pictureLogged)
        return;
    auto* screen = dynamic_cast<ShareScreen*>(ScreenLoader::GetScreen(ShareScreen::get_StaticSceneName()));
    if (!KestrumEngine::Object::op_Implicit(screen) || !KestrumEngine::Object::op_Implicit(screen->image))
        return;
    KestrumEngine::Sprite* sprite = screen->image->get_sprite();
    if (!KestrumEngine::Object::op_Implicit(sprite))
        return;
    // Set for good at the first picture: another one shown later is not logged.
    pictureLogged = true;
    KestrumEngine::Texture2D* picture = sprite->get_texture();

    KestrumEngine::Debug::Log(
        corvane::String::New(("ShareSampleProbe: picture " + std::to_string(picture->get_width()) + " x " +
                              std::to_string(picture->get_height()))
                                 .c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ShareSampleProbe, SamplesAssembly, "Showcase", "ShareSampleProbe", corvane::kClassPublic,
                     CORVANE_FIELD(buttons, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic),
                     CORVANE_FIELD(pictureLogged, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update))
