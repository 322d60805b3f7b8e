/*
 * Turns a link's segments into an action for the world map. Handle dispatches at once when the
 * first scene is loaded; otherwise it opens that scene and leaves the segments with a small
 * callback object, whose OnLoaded calls the same Dispatch later. Both paths therefore end in one
 * place, and the caller gets true before a deferred action has run.
 */
#include "Game/Model/Screens/MapRouteHandler.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"

namespace
{
// The link's segments, dispatched once the main scene has come up, whether it loaded or not.
class MapRouteAfterLoad : public corvane::Object
{
    CORVANE_CLASS(MapRouteAfterLoad, corvane::Object)

    static SceneLoadCompleted* CallbackFor(corvane::Array<corvane::String*>* segments)
    {
        // The object carries the segments across the scene load, because the delegate's own
        // argument is only the load result. OnLoaded is looked up by name and parameter count, so
        // renaming it means changing the string and the class definition below as well.
        auto* after = static_cast<MapRouteAfterLoad*>(corvane::NewObject(corvane::ClassOf<MapRouteAfterLoad>()));
        after->segments = segments;
        return static_cast<SceneLoadCompleted*>(
            System::MulticastDelegate::New(corvane::ClassOf<SceneLoadCompleted>(), after,
                                           *corvane::ClassOf<MapRouteAfterLoad>().FindMethod("OnLoaded", 1)));
    }

    void OnLoaded(bool) { MapRouteHandler::Dispatch(segments); }

    corvane::Array<corvane::String*>* segments = nullptr;
};
}

MapRouteHandler* MapRouteHandler::get_Instance()
{
    if (instance == nullptr)
        instance = static_cast<MapRouteHandler*>(corvane::NewObject(corvane::ClassOf<MapRouteHandler>()));
    return instance;
}

corvane::String* MapRouteHandler::get_Route()
{
    return corvane::String::New(kRoute);
}

bool MapRouteHandler::Handle(corvane::Array<corvane::String*>* segments)
{
    if (ViewRequests::IsFirstSceneLoaded())
        return Dispatch(segments);
    ViewRequests::OpenFirstScene(MapRouteAfterLoad::CallbackFor(segments));
    return true;
}

bool MapRouteHandler::Dispatch(corvane::Array<corvane::String*>* segments)
{
    // Segment 0 is the route and segment 1 the action, so two are the minimum. A link with the
    // route alone, or a null array, requests no action.
    if (segments != nullptr && segments->get_Length() >= 2)
        ViewRequests::RequestMapAction((*segments)[1], segments);
    return true;
}

CORVANE_DEFINE_CLASS(MapRouteAfterLoad, GameAssembly, "", "MapRouteAfterLoad", corvane::kClassSealed,
                     CORVANE_FIELD(segments, corvane::kFieldPrivate), CORVANE_METHOD(OnLoaded))
CORVANE_DEFINE_CLASS(MapRouteHandler, GameAssembly, "", "MapRouteHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_Route), CORVANE_METHOD(Handle), CORVANE_METHOD(Dispatch))
