#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// Handlers run once per frame before the canvases render: script code rebuilds layouts and meshes
// there.
class WillRenderCanvases : public System::MulticastDelegate
{
    CORVANE_CLASS(WillRenderCanvases, System::MulticastDelegate)
};

// The twin of a canvas, and the static event the engine raises before it renders the canvases.
class Canvas : public Behaviour
{
    CORVANE_CLASS(Canvas, Behaviour)
    // A combination that is no WillRenderCanvases raises the invalid-cast exception and leaves the
    // event unchanged.
    static void add_willRenderCanvases(System::MulticastDelegate* handler);
    static void remove_willRenderCanvases(System::MulticastDelegate* handler);
    // Called by the engine by name: the handlers in the order they were added, or nothing.
    static void SendWillRenderCanvases();
    static void RefreshAllCanvases() { SendWillRenderCanvases(); }

    static WillRenderCanvases* s_WillRenderCanvases;
};
}
