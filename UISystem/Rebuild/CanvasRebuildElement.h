#pragma once

#include <cstdint>

namespace corvane
{
class Object;
}
namespace KestrumEngine
{
class Transform;
}

// The stage an element is asked to rebuild for: three layout stages, then two render stages.
enum class CanvasRebuildStage : int32_t
{
    BeforeLayout = 0,
    Layout = 1,
    AfterLayout = 2,
    BeforeRender = 3,
    LateBeforeRender = 4,
};

// What the canvas rebuild registry holds. Implemented by script classes next to their script base,
// so the registry can keep the script object (which the collector sees) and reach this interface
// from it.
class CanvasRebuildElement
{
public:
    // The work of one stage.
    virtual void RunStage(CanvasRebuildStage stage) = 0;
    // The element's transform: the context of a logged failure.
    virtual KestrumEngine::Transform* get_transform() = 0;
    // The element has left the layout queue.
    virtual void LayoutFinished() = 0;
    // The element has left the graphic queue.
    virtual void GraphicsFinished() = 0;
    // The engine object behind the element is gone.
    virtual bool IsGone() = 0;

protected:
    ~CanvasRebuildElement() = default;
};

// The script object of an element and back; null stays null.
corvane::Object* ScriptObjectOf(CanvasRebuildElement* element);
CanvasRebuildElement* RebuildElementOf(corvane::Object* object);
