/*
 * Keeps a table of routes under lower-case words and sends commands to them. Links enter through
 * HandleUrl, which parses and bounds them before Execute; game code calls Execute, OpenRoute or
 * NavigateTo directly. All of these end in OpenRoute, which builds the word list and runs the
 * matching route. The table is created on first use, so registration and lookup both have to reach
 * it through Routes().
 */
#include "Game/Model/Creatures/Routes/RouteRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/MapRouteHandler.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/Uri.h"

#include <string>

namespace
{
using corvane::String;

void LogError(const std::string& text)
{
    GameLog::Error(String::New(text.c_str()));
}

std::string Utf8(String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

corvane::Array<char16_t>* Slash()
{
    auto* slash = corvane::Array<char16_t>::New(1);
    (*slash)[0] = u'/';
    return slash;
}
}

RouteRegistry::RouteTable* RouteRegistry::Routes()
{
    if (routes == nullptr)
    {
        routes = RouteTable::New();
        // The table is assigned before this point because Register calls Routes() again; with
        // routes still null that call would recurse without end.
        if (builtInRoute != nullptr)
            Register(builtInRoute());
        Register(MapRouteHandler::get_Instance());
    }
    return routes;
}

void RouteRegistry::Register(Route* route)
{
    if (route == nullptr)
    {
        LogError(kNullRouteError);
        return;
    }
    // The key is lower-cased just as OpenRoute lower-cases the words it looks up; the two must
    // stay alike or a route can't be found.
    String* name = corvane::Required(route->GetName()).ToLowerInvariant();
    if (Routes()->ContainsKey(name))
    {
        LogError(kDuplicateBefore + Utf8(name) + kDuplicateAfter);
        return;
    }
    Routes()->Add(name, route);
}

void RouteRegistry::Execute(String* command, corvane::Array<String*>* arguments)
{
    OpenRoute(command, arguments);
}

bool RouteRegistry::NavigateTo(String* command, corvane::Array<String*>* arguments)
{
    if (!OpenRoute(command, arguments))
        return false;
    // Raised after the route has executed, and not at all for a refused command.
    if (Navigated != nullptr)
        Navigated->Invoke();
    return true;
}

bool RouteRegistry::OpenRoute(String* command, corvane::Array<String*>* arguments)
{
    auto* parts = System::Collections::Generic::List<String*>::New();
    // With a null or empty command the first non-empty argument lands in position 0 and is taken
    // as the route's word.
    if (command != nullptr && command->get_Length() > 0)
        parts->Add(command->ToLowerInvariant());
    if (arguments != nullptr)
    {
        corvane::Array<char16_t>* slash = Slash();
        for (String* argument : *arguments)
        {
            if (argument == nullptr)
                continue;
            // An argument "/" trims to nothing and is skipped, while "Gems/" becomes "gems".
            String* trimmed = argument->Trim(slash);
            if (trimmed->get_Length() > 0)
                parts->Add(trimmed->ToLowerInvariant());
        }
    }
    if (parts->get_Count() == 0)
    {
        LogError(kEmptyPathError);
        return false;
    }
    Route* route = nullptr;
    if (!Routes()->TryGetValue(parts->get_Item(0), &route))
    {
        LogError(kUnknownBefore + Utf8(parts->get_Item(0)) + kUnknownAfter);
        return false;
    }
    route->Execute(parts->ToArray());
    return true;
}

void RouteRegistry::HandleUrl(String* url)
{
    System::Uri* parsed = nullptr;
    try
    {
        parsed = System::Uri::New(url);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only a format error becomes a log line; any other exception goes on to the caller.
        auto* format = dynamic_cast<System::FormatException*>(thrown.GetException());
        if (format == nullptr)
            throw;
        LogError(kMalformedBefore + Utf8(url) + kMalformedAfter + Utf8(format->get_Message()));
        return;
    }
    // The link comes from outside the game: only a bounded path reaches the routes.
    corvane::Array<String*>* segments = parsed->get_Segments();
    // Sixteen segments pass and seventeen do not. Lengths are measured before slashes are trimmed,
    // so a slash within a segment counts toward its 64 characters.
    bool bounded = segments->get_Length() <= kMaxSegments;
    for (int32_t i = 0; bounded && i < segments->get_Length(); ++i)
        bounded = (*segments)[i]->get_Length() <= kMaxSegmentLength;
    if (!bounded)
    {
        LogError(kTooLongBefore + Utf8(url) + kTooLongAfter);
        return;
    }
    Execute(parsed->get_Host(), segments);
}

void RouteRegistry::Clear()
{
    // An empty table rather than null: null would make the next Routes() call register the
    // built-in routes again.
    routes = RouteTable::New();
}

CORVANE_DEFINE_CLASS(Route, GameAssembly, "", "Route", corvane::kClassPublic | corvane::kClassAbstract)
CORVANE_DEFINE_CLASS(RouteRegistry, GameAssembly, "", "RouteRegistry", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(routes, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Navigated, corvane::kFieldPublic), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Execute), CORVANE_METHOD(OpenRoute), CORVANE_METHOD(HandleUrl))
