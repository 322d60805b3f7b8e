/*
 * Shows a link target and, when the player confirms, runs it as a route of the game. Open packs
 * the tag and target into LinkScreenArgs and gives them to the screen loader; SetArgs receives
 * them on the screen, and Follow splits the target into a command and its arguments for
 * RouteRegistry. The tag is only carried along here and has no effect on the route.
 */
#include "Game/Views/Screens/LinkScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Text/Text.h"

LinkScreenArgs* LinkScreenArgs::New(corvane::String* tag, corvane::String* target)
{
    auto* args = static_cast<LinkScreenArgs*>(corvane::NewObject(corvane::ClassOf<LinkScreenArgs>()));
    args->tag = tag;
    args->target = target;
    return args;
}

void LinkScreen::Open(corvane::String* tag, corvane::String* target)
{
    Open(LinkScreenArgs::New(tag, target));
}

void LinkScreen::Open(LinkScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* LinkScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void LinkScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null both for missing arguments and for those of another class, so one check
    // covers both. In either case args stays null, which Follow tests for as well.
    args = dynamic_cast<LinkScreenArgs*>(received);
    if (args == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kForeignArgsMessage));
        CloseNow(false);
        return;
    }
    if (KestrumEngine::Object::op_Implicit(targetText))
        targetText->set_text(args->target);
}

// The first segment is the command and the rest are its arguments: "shop/item/7" opens the route
// "shop" with "item" and "7".
void LinkScreen::Follow()
{
    corvane::Array<corvane::String*>* segments = nullptr;
    if (args != nullptr && args->target != nullptr)
    {
        auto* separators = corvane::Array<char16_t>::New(1);
        (*separators)[0] = u'/';
        // Dropping empty parts makes leading, trailing and doubled slashes harmless:
        // "/shop//item/" gives "shop" and "item", while "/" gives no segments and ends in the
        // logged error.
        segments = args->target->Split(separators, corvane::StringSplitOptions::RemoveEmptyEntries);
    }
    if (segments == nullptr || segments->get_Length() == 0)
        KestrumEngine::Debug::LogError(corvane::String::New(kEmptyTargetMessage));
    else
    {
        // A command on its own gets an empty array, not null.
        auto* arguments = corvane::Array<corvane::String*>::New(segments->get_Length() - 1);
        for (int32_t i = 1; i < segments->get_Length(); ++i)
            (*arguments)[static_cast<size_t>(i - 1)] = (*segments)[static_cast<size_t>(i)];
        RouteRegistry::OpenRoute((*segments)[0], arguments);
    }
    // Reached after a logged error too, so a result of true means the player confirmed, not that a
    // route was opened.
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(LinkScreenArgs, GameAssembly, "", "LinkScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(tag, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LinkScreen, GameAssembly, "", "LinkScreen", corvane::kClassPublic,
                     CORVANE_FIELD(targetText, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(Follow))
