#pragma once

#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The navigation handler of the world-map route: a link naming the route brings up the main scene
// when it is not loaded, then hands the world map the action the link names (its second segment,
// with all the segments as arguments). The route registry registers it under its route, so links
// and commands naming the route reach it.
class MapRouteHandler : public Route
{
    CORVANE_CLASS(MapRouteHandler, Route)

public:
    static MapRouteHandler* get_Instance();
    corvane::String* get_Route();
    corvane::String* GetName() override { return get_Route(); }
    // A command of the route: its parts are the link's segments, the route first.
    void Execute(corvane::Array<corvane::String*>* parts) override { Handle(parts); }
    // Always true: the link is taken, and runs once the main scene is there.
    bool Handle(corvane::Array<corvane::String*>* segments);
    // Hands the action to the world map when the segments name one (two or more); always true.
    static bool Dispatch(corvane::Array<corvane::String*>* segments);

    static constexpr char kRoute[] = "map";

    static inline MapRouteHandler* instance = nullptr;
};
