/*
 * Gives script access to four borders that live in an engine record, with each read and write
 * going through an internal call. The record is either made by Init and freed by Cleanup, or
 * borrowed from a style, in which case m_SourceStyle is set and finalization leaves it alone. The
 * address in m_Ptr must be in place before a border is read or written.
 */
#include "ScriptAPI/IMGUI/RectOffset.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
RectOffset* RectOffset::New()
{
    auto* offset = static_cast<RectOffset*>(corvane::NewObject(CorvaneStaticClass()));
    offset->Init();
    return offset;
}

// Init is not run, because the source already is a record. The style must not be null, since a
// null m_SourceStyle marks an owner and would have the finalizer clean up the borrowed record.
RectOffset* RectOffset::New(GUIStyle* sourceStyle, void* source)
{
    auto* offset = static_cast<RectOffset*>(corvane::NewObject(CorvaneStaticClass()));
    offset->m_Ptr = source;
    offset->m_SourceStyle = sourceStyle;
    return offset;
}

corvane::String* RectOffset::ToString()
{
    // Format takes objects, so each border is boxed first; the address of the lambda's own
    // parameter is good for the length of the Box call.
    auto box = [](int32_t value) { return corvane::Box(corvane::ClassOf<int32_t>(), &value); };
    return corvane::String::Format(corvane::String::New(GUIScriptTexts::kRectOffsetFormat), box(get_left()),
                                   box(get_right()), box(get_top()), box(get_bottom()));
}

// No border is cached on this side, so a value changed in the style's record is seen at the next
// read. The same holds for the other getters.
int32_t RectOffset::get_left()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_left", int32_t(RectOffset*))(this);
}
void RectOffset::set_left(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::set_left", void(RectOffset*, int32_t))(this, value);
}
int32_t RectOffset::get_right()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_right", int32_t(RectOffset*))(this);
}
void RectOffset::set_right(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::set_right", void(RectOffset*, int32_t))(this, value);
}
int32_t RectOffset::get_top()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_top", int32_t(RectOffset*))(this);
}
void RectOffset::set_top(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::set_top", void(RectOffset*, int32_t))(this, value);
}
int32_t RectOffset::get_bottom()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_bottom", int32_t(RectOffset*))(this);
}
void RectOffset::set_bottom(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::set_bottom", void(RectOffset*, int32_t))(this, value);
}
int32_t RectOffset::get_horizontal()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_horizontal", int32_t(RectOffset*))(this);
}
int32_t RectOffset::get_vertical()
{
    return KS_INTERNAL_CALL("KestrumEngine.RectOffset::get_vertical", int32_t(RectOffset*))(this);
}

void RectOffset::Init()
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::Init", void(RectOffset*))(this);
}

void RectOffset::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::Cleanup", void(RectOffset*))(this);
}

Rect RectOffset::Remove(Rect rect)
{
    // The engine writes the answer through the last pointer. With borders left 4, right 6, top 2
    // and bottom 3, a rectangle at (0, 0) of 100 by 50 becomes one at (4, 2) of 90 by 45.
    Rect result{};
    KS_INTERNAL_CALL("KestrumEngine.RectOffset::INTERNAL_CALL_Remove", void(RectOffset*, Rect*, Rect*))
    (this, &rect, &result);
    return result;
}

void RectOffset::Finalize()
{
    // An offset read from a style points into the style's record, which the style frees.
    FinalizeThenBase(*this, [this] {
        if (m_SourceStyle == nullptr)
            Cleanup();
    });
}
}

// This stands outside the namespace, so the names are written in full. The cast picks the New
// without arguments, and the one that borrows from a style is not registered.
CORVANE_DEFINE_CLASS(
    KestrumEngine::RectOffset, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "RectOffset",
    corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
    CORVANE_FIELD(m_SourceStyle, corvane::kFieldPrivate | corvane::kFieldNotSerialized), corvane::WithFinalizer(),
    CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::RectOffset::Construct),
    CORVANE_METHOD_NAMED("New", static_cast<KestrumEngine::RectOffset* (*)()>(&KestrumEngine::RectOffset::New)),
    CORVANE_METHOD(ToString), CORVANE_METHOD(get_left), CORVANE_METHOD(set_left), CORVANE_METHOD(get_right),
    CORVANE_METHOD(set_right), CORVANE_METHOD(get_top), CORVANE_METHOD(set_top), CORVANE_METHOD(get_bottom),
    CORVANE_METHOD(set_bottom), CORVANE_METHOD(get_horizontal), CORVANE_METHOD(get_vertical), CORVANE_METHOD(Remove))
