#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CameraZoom;
class MapCamera;
namespace System
{
class MulticastDelegate;
}

namespace Showcase
{
// The world-map sample's witness: every tenth frame it logs "MapProbe: frame <n> offset <x> <z>
// zoom <zoom>" (the map camera's offset and the zoom's target), and "MapProbe: selected <name>" or
// "MapProbe: selected none" for each selection the map's targets raise.
class MapProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapProbe, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void Update();
    void OnSelected(corvane::Object* target);

    MapCamera* mapCamera = nullptr;
    CameraZoom* zoom = nullptr;
    int32_t frame = 0;
    System::MulticastDelegate* selectedHandler = nullptr;
};
}
