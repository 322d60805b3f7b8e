#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Transform;
}
class KitPanel;
class KitWidget;

// The kit's tools over whole hierarchies of widgets and panels, for the components and screens
// above the widgets: UI roots, depth order, pixel snapping, parent-change notices and the text
// engine's colour codes. What the widgets and the folders below them call is in
// Core/ZindleTools.h.
class ZindleWidgetTools
{
public:
    // The panel of a UI root for the layer (-1: the UI layer): the root above the transform or the
    // first one of the layer, made with its event camera and panel when there is none or when its
    // camera is of the other kind (2D against 3D). A given transform's topmost object is placed
    // under that panel, or gets a panel of its own when the panel lies inside it.
    static KitPanel* CreateUiRoot(KestrumEngine::Transform* transform, bool advanced3D, int32_t layer);
    static KitPanel* CreateUiRoot(bool advanced3D, int32_t layer = -1)
    {
        return CreateUiRoot(nullptr, advanced3D, layer);
    }
    // Wakes, starts and lays out the widgets and panels of the hierarchy at once, parents first.
    static void RunLifecycleNow(KestrumEngine::GameObject* object);

    // Depths.
    // 0 for none; 1 after moving every panel in and below the object's panel; 2 after moving the
    // widgets in and below the object that belong to the panel above; 0 without either panel.
    static int32_t ShiftDepth(KestrumEngine::GameObject* object, int32_t amount);
    static void RaiseToFront(KestrumEngine::GameObject* object);
    static void SendToBack(KestrumEngine::GameObject* object);
    // Sorted by depth (stable), then numbered from 0 with equal depths kept equal.
    static void RenumberWidgetDepths(corvane::Array<KitWidget*>* widgets);
    static void RenumberWidgetDepths(KestrumEngine::GameObject* object);
    // Every active widget, every active panel, and both.
    static void RenumberWidgetDepths();
    static void RenumberPanelDepths();
    static void RenumberDepths();

    // Widgets snap to pixels; other objects without a root round their position and scale; then
    // every child the same way.
    static void SnapTreeToPixels(KestrumEngine::Transform* transform);
    // Every rect in and below the object learns that its parent moved.
    static void NotifyParentChanged(KestrumEngine::GameObject* object);
    // The text engine's colour and symbol operations, for older callers.
    static corvane::String* EncodeColor(KestrumEngine::Color colour);
    static KestrumEngine::Color ParseColor(corvane::String* text, int32_t offset);
    static corvane::String* StripSymbols(corvane::String* text);
};
