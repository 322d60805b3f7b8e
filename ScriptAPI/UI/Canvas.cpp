#include "ScriptAPI/UI/Canvas.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
WillRenderCanvases* Canvas::s_WillRenderCanvases = nullptr;

namespace
{
WillRenderCanvases* AsWillRenderCanvases(System::MulticastDelegate* chain)
{
    if (chain != nullptr && &chain->GetClass() != &corvane::ClassOf<WillRenderCanvases>())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "Specified cast is not valid.");
    return static_cast<WillRenderCanvases*>(chain);
}
}

void Canvas::add_willRenderCanvases(System::MulticastDelegate* handler)
{
    s_WillRenderCanvases = AsWillRenderCanvases(System::MulticastDelegate::Combine(s_WillRenderCanvases, handler));
}

void Canvas::remove_willRenderCanvases(System::MulticastDelegate* handler)
{
    s_WillRenderCanvases = AsWillRenderCanvases(System::MulticastDelegate::Remove(s_WillRenderCanvases, handler));
}

void Canvas::SendWillRenderCanvases()
{
    // The chain is read once: handlers added while it runs take part from the next frame on.
    if (WillRenderCanvases* handlers = s_WillRenderCanvases)
        handlers->Invoke(nullptr);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::WillRenderCanvases, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "WillRenderCanvases", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<KestrumEngine::Canvas>(), corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::Canvas, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Canvas",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_WillRenderCanvases, corvane::kFieldPrivate),
                     CORVANE_METHOD(add_willRenderCanvases), CORVANE_METHOD(remove_willRenderCanvases),
                     CORVANE_METHOD(SendWillRenderCanvases), CORVANE_METHOD(RefreshAllCanvases))
