/*
 * Two sources feed the log: Update samples the camera and zoom at intervals, and a delegate on the
 * static ZoneNode::Selected reports selections as they are raised. The subscription lasts from
 * OnEnable to OnDisable, with the handler kept in a field between them.
 */
#include "Samples/Scripts/MapProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <cstdio>
#include <string>

namespace Showcase
{
void MapProbe::OnEnable()
{
    // The handler is bound by method name and argument count, so renaming OnSelected or changing
    // its parameters means changing this call and the class registration too.
    selectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetEvent>(), this, "OnSelected", 1);
    EventSubscription::Connect(ZoneNode::Selected, selectedHandler);
}

void MapProbe::OnDisable()
{
    // Uses the stored handler, so what is disconnected is the very delegate that was connected.
    EventSubscription::Disconnect(ZoneNode::Selected, selectedHandler);
}

void MapProbe::Update()
{
    // The increment stands first, so frames are counted even while the camera or zoom is missing.
    // Lines come at frames 10, 20, 30; a tenth frame without either object is skipped, not made up
    // later.
    if (++frame % 10 != 0 || !KestrumEngine::Object::op_Implicit(mapCamera) ||
        !KestrumEngine::Object::op_Implicit(zoom))
        return;
    const KestrumEngine::Vector3 offset = mapCamera->get_Offset();
    char line[160];
    std::snprintf(line, sizeof line, "MapProbe: frame %d offset %.3f %.3f zoom %.3f", frame,
                  static_cast<double>(offset.x), static_cast<double>(offset.z),
                  static_cast<double>(zoom->get_TargetZoom()));
    KestrumEngine::Debug::Log(corvane::String::New(line));
}

void MapProbe::OnSelected(corvane::Object* target)
{
    // A null target, or one that is not a component, casts to null and is logged as "none".
    auto* node = dynamic_cast<KestrumEngine::Component*>(target);
    const std::string name =
        KestrumEngine::Object::op_Implicit(node) ? node->get_gameObject()->get_name()->ToUtf8() : std::string("none");
    KestrumEngine::Debug::Log(corvane::String::New(("MapProbe: selected " + name).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::MapProbe, SamplesAssembly, "Showcase", "MapProbe", corvane::kClassPublic,
                     CORVANE_FIELD(mapCamera, corvane::kFieldPublic), CORVANE_FIELD(zoom, corvane::kFieldPublic),
                     CORVANE_FIELD(frame, corvane::kFieldPrivate),
                     CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(OnSelected))
