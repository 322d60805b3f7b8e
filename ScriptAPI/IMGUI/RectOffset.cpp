#include "ScriptAPI/IMGUI/RectOffset.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
RectOffset* RectOffset::New()
{
    auto* offset = static_cast<RectOffset*>(corvane::NewObject(CorvaneStaticClass()));
    offset->Init();
    return offset;
}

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

void RectOffset::Finalize()
{
    FinalizeThenBase(*this, [this] { Cleanup(); });
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::RectOffset, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "RectOffset",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     corvane::WithFinalizer(), CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::RectOffset::Construct),
                     CORVANE_METHOD(New), CORVANE_METHOD(get_left), CORVANE_METHOD(set_left), CORVANE_METHOD(get_right),
                     CORVANE_METHOD(set_right), CORVANE_METHOD(get_top), CORVANE_METHOD(set_top),
                     CORVANE_METHOD(get_bottom), CORVANE_METHOD(set_bottom), CORVANE_METHOD(get_horizontal),
                     CORVANE_METHOD(get_vertical))
