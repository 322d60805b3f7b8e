/*
 * Opens a notice scene and puts the text from its arguments on a label. TextNoticeArgs::New packs
 * the text and an optional close callback, Open passes them to the screen loader under the scene's
 * name, and SetArgs receives them on the screen and fills the label.
 */
#include "Game/Views/Screens/Small/TextNoticeScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "WidgetKit/Text/UILabel.h"

TextNoticeArgs* TextNoticeArgs::New(corvane::String* text, ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<TextNoticeArgs*>(corvane::NewObject(corvane::ClassOf<TextNoticeArgs>()));
    args->text = text;
    // The callback goes into a field inherited from ScreenArgs; only the text is declared by this
    // class.
    args->onClosed = onClosed;
    return args;
}

void TextNoticeScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* TextNoticeScreen::get_StaticSceneName()
{
    // The string is made on the first call and the same object is returned from then on.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void TextNoticeScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null for null arguments as well as for another class, and that null replaces
    // any arguments kept before.
    arguments = dynamic_cast<TextNoticeArgs*>(received);
    if (arguments != nullptr && KestrumEngine::Object::op_Implicit(label))
        label->set_text(arguments->text);
}

corvane::String* ProgressNoticeScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(TextNoticeArgs, GameAssembly, "", "TextNoticeArgs", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TextNoticeScreen, GameAssembly, "", "TextNoticeScreen", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(arguments, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(Open))
CORVANE_DEFINE_CLASS(ProgressNoticeScreen, GameAssembly, "", "ProgressNoticeScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName))
