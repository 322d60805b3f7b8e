#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace System
{
class Action;
}

// A command that links and game code can run by its word: element 0 of what it is given is the
// word itself, the others are its arguments.
class Route : public corvane::Object
{
    CORVANE_CLASS(Route, corvane::Object)

public:
    virtual corvane::String* GetName() = 0;
    virtual void Execute(corvane::Array<corvane::String*>* parts) = 0;
};

// Turns a command path into a call on a registered route: from a link that opened the game (its
// host is the command, its path segments the arguments) or straight from game code. Words are
// matched without regard to case. Every failure is a logged error and the command is dropped.
class RouteRegistry : public corvane::Object
{
    CORVANE_CLASS(RouteRegistry, corvane::Object)

public:
    using RouteTable = System::Collections::Generic::Dictionary<corvane::String*, Route*>;

    // A null route, or one whose word is taken already, is refused; the first stays.
    static void Register(Route* route);
    // The lower-case command and arguments, each trimmed of slashes, empty ones left out.
    static void Execute(corvane::String* command, corvane::Array<corvane::String*>* arguments);
    // Execute, answering whether a route took the command (false after the logged error).
    static bool OpenRoute(corvane::String* command, corvane::Array<corvane::String*>* arguments);
    // OpenRoute for game code that sends the player elsewhere: once a route took the command,
    // Navigated is raised so that open screens close.
    static bool NavigateTo(corvane::String* command, corvane::Array<corvane::String*>* arguments);
    // Runs the link's host with its path segments. A malformed link, one with more than
    // kMaxSegments segments or a segment longer than kMaxSegmentLength is dropped.
    static void HandleUrl(corvane::String* url);
    // Forgets every route, the built-in ones too, leaving an empty table (for tests that register
    // their own routes).
    static void Clear();

    static constexpr int32_t kMaxSegments = 16;
    static constexpr int32_t kMaxSegmentLength = 64;
    static constexpr char kNullRouteError[] = "Routes: a null route cannot be registered";
    static constexpr char kDuplicateBefore[] = "Routes: the command \"";
    static constexpr char kDuplicateAfter[] = "\" has a route already; the first one stays";
    static constexpr char kEmptyPathError[] = "Routes: the command path is empty";
    static constexpr char kUnknownBefore[] = "Routes: no route answers the command \"";
    static constexpr char kUnknownAfter[] = "\"";
    static constexpr char kMalformedBefore[] = "Routes: malformed URL \"";
    static constexpr char kMalformedAfter[] = "\": ";
    static constexpr char kTooLongBefore[] = "Routes: the URL \"";
    static constexpr char kTooLongAfter[] = "\" has too many or too long path segments; it is dropped";

    static inline RouteTable* routes = nullptr;
    // The built-in route, registered when the registry is first used with the world map's route:
    // the shop's link command, which the shop's views fill in before main.
    static inline Route* (*builtInRoute)() = nullptr;
    // Raised by game code whose command sent the player elsewhere; open screens close on it.
    static inline System::Action* Navigated = nullptr;

private:
    static RouteTable* Routes();
};
