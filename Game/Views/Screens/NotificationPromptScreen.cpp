/*
 * Asks for notification permission and evens out the font sizes of its texts. A static registrar
 * hooks the screen into ViewRequests, so a request made there builds the Args and opens the scene.
 * SetArgs then shows the panel, while Update retries UnifyFontSizes until the sizes are known and
 * fontsUnified ends the work. Allow tells the listeners, requests permission and closes with true.
 */
#include "Game/Views/Screens/NotificationPromptScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "UISystem/Layout/CanvasScaler.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <limits>

using KestrumEngine::Object;

NotificationPromptScreen::Args* NotificationPromptScreen::Args::New(ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->onClosed = onClosed;
    return args;
}

void NotificationPromptScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* NotificationPromptScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void NotificationPromptScreen::SetArgs(ScreenArgs* received)
{
    // Arguments of another class leave args null, yet the panel is shown all the same.
    args = dynamic_cast<Args*>(received);
    if (Object::op_Implicit(panelAnimator))
        panelAnimator->SetBool(corvane::String::New(kPanelShownParameter), true);
}

void NotificationPromptScreen::UnifyFontSizes()
{
    if (fontsUnified || texts == nullptr || texts->get_Length() == 0)
        return;
    // Stays at this maximum when no live text is found, which the check below treats as not ready.
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (Text* text : *texts)
    {
        if (Object::op_Implicit(text))
            smallest = std::min(smallest, text->get_cachedTextGenerator()->get_fontSizeUsedForBestFit());
    }
    const int32_t screenHeight = KestrumEngine::Screen::get_height();
    // The layout has not run yet (or there is no screen to scale to): try again next frame.
    if (smallest == std::numeric_limits<int32_t>::max() || smallest < 1 || screenHeight <= 0)
        return;
    const float referenceHeight =
        Object::op_Implicit(scaler) ? scaler->get_referenceResolution().y : static_cast<float>(screenHeight);
    fontsUnified = true;
    // Converts the size from the screen's height to the reference height: 20 on a 1280 high screen
    // with a reference height of 1920 gives 20 * 1920 / 1280 = 30. Without a scaler the ratio is 1
    // and the size stays.
    const double scaled = static_cast<double>(smallest) * referenceHeight / screenHeight;
    // The cast drops the fraction, so 35.5 becomes 35. The range test comes first because
    // converting a double that int32_t cannot hold is undefined; such a value gives 0.
    const int32_t size =
        scaled > 0.0 && scaled < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(scaled) : 0;
    for (Text* text : *texts)
    {
        if (!Object::op_Implicit(text))
            continue;
        // Best fit goes off so that the common size below decides, not each text's box.
        text->set_resizeTextForBestFit(false);
        text->set_fontSize(size);
    }
}

void NotificationPromptScreen::Allow()
{
    // Listeners hear of the acceptance before the permission request starts, and closing comes
    // last.
    if (System::Action* accepted = GameNotifications::PromptAccepted)
        accepted->Invoke();
    GameNotifications::RequestPermission();
    CloseNow(true);
}

namespace
{
// The game's prompts ask for notifications through this screen. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct NotificationPromptRequestsRegistrar
{
    NotificationPromptRequestsRegistrar()
    {
        ViewRequests::answers.openNotificationPrompt = [](ScreenClosedCallback* onClosed) {
            NotificationPromptScreen::Open(NotificationPromptScreen::Args::New(onClosed));
        };
    }
} s_NotificationPromptRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(NotificationPromptScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<NotificationPromptScreen>())
CORVANE_DEFINE_CLASS(NotificationPromptScreen, GameAssembly, "", "NotificationPromptScreen", corvane::kClassPublic,
                     CORVANE_FIELD(panelAnimator, corvane::kFieldPublic), CORVANE_FIELD(scaler, corvane::kFieldPublic),
                     CORVANE_FIELD(texts, corvane::kFieldPublic), CORVANE_FIELD(fontsUnified, corvane::kFieldPrivate),
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(Update), CORVANE_METHOD(UnifyFontSizes),
                     CORVANE_METHOD(Allow))
