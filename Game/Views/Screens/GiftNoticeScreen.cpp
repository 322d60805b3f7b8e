/*
 * Opens a notice with the gift's amount and writes that amount to a label. The arguments object
 * made by New travels through the screen loader as the general argument type, and SetArgs turns it
 * back into its own class.
 */
#include "Game/Views/Screens/GiftNoticeScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Text/Text.h"

#include <string>

GiftNoticeArgs* GiftNoticeArgs::New(int32_t amount, ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<GiftNoticeArgs*>(corvane::NewObject(corvane::ClassOf<GiftNoticeArgs>()));
    args->amount = amount;
    args->onClosed = onClosed;
    return args;
}

void GiftNoticeScreen::Open(GiftNoticeArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* GiftNoticeScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void GiftNoticeScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null both for missing arguments and for those of another class, so one check
    // covers both.
    args = dynamic_cast<GiftNoticeArgs*>(received);
    if (args == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kForeignArgsMessage));
        // Returning right after the close keeps the label code below from reading the null
        // arguments.
        CloseNow(false);
        return;
    }
    // An amount of 50 is shown as "+50"; without a label the screen stays open and shows no
    // amount.
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(corvane::String::New((kAmountPrefix + std::to_string(args->amount)).c_str()));
}

CORVANE_DEFINE_CLASS(GiftNoticeArgs, GameAssembly, "", "GiftNoticeArgs", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GiftNoticeScreen, GameAssembly, "", "GiftNoticeScreen", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs))
