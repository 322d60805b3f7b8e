/*
 * Holds a command and its arguments exactly as given; lower-casing, matching and error logging
 * wait until Run passes them to the registry.
 */
#include "Game/Model/Creatures/Routes/RouteCall.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"

RouteCall* RouteCall::New(corvane::String* command, corvane::Array<corvane::String*>* arguments)
{
    auto* call = static_cast<RouteCall*>(corvane::NewObject(corvane::ClassOf<RouteCall>()));
    call->command = command;
    call->arguments = arguments;
    return call;
}

void RouteCall::Run()
{
    // Goes through Execute rather than NavigateTo, so Navigated is not raised here.
    RouteRegistry::Execute(command, arguments);
}

CORVANE_DEFINE_CLASS(RouteCall, GameAssembly, "", "RouteCall", corvane::kClassPublic,
                     CORVANE_FIELD(command, corvane::kFieldPublic), CORVANE_FIELD(arguments, corvane::kFieldPublic),
                     CORVANE_METHOD(Run))
