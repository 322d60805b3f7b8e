#include "ScriptAPI/IMGUI/Event.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Event* Event::New(int32_t displayIndex)
{
    auto* made = static_cast<Event*>(corvane::NewObject(corvane::ClassOf<Event>()));
    made->Init(displayIndex);
    return made;
}

int32_t Event::get_rawType()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_rawType", int32_t(Event*))(this);
}

int32_t Event::get_type()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_type", int32_t(Event*))(this);
}

void Event::set_type(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_type", void(Event*, int32_t))(this, value);
}

int32_t Event::get_modifiers()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_modifiers", int32_t(Event*))(this);
}

void Event::set_modifiers(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_modifiers", void(Event*, int32_t))(this, value);
}

bool Event::get_isKey()
{
    const int32_t type = get_type();
    return type == kKeyDown || type == kKeyUp;
}

char16_t Event::get_character()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_character", char16_t(Event*))(this);
}

void Event::set_character(char16_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_character", void(Event*, char16_t))(this, value);
}

int32_t Event::get_keyCode()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_keyCode", int32_t(Event*))(this);
}

void Event::set_keyCode(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_keyCode", void(Event*, int32_t))(this, value);
}

corvane::String* Event::get_commandName()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_commandName", corvane::String * (Event*))(this);
}

void Event::Use()
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Use", void(Event*))(this);
}

bool Event::PopEvent(Event* outEvent)
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::PopEvent", bool(Event*))(outEvent);
}

void Event::Init(int32_t displayIndex)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Init", void(Event*, int32_t))(this, displayIndex);
}

void Event::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Cleanup", void(Event*))(this);
}

void Event::Finalize()
{
    FinalizeThenBase(*this, [this] { Cleanup(); });
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::Event, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Event",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Native, corvane::kFieldPrivate),
                     corvane::WithFinalizer(), CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::Event::Construct),
                     CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::Event::ConstructForDisplay),
                     CORVANE_METHOD(get_rawType), CORVANE_METHOD(get_type), CORVANE_METHOD(set_type),
                     CORVANE_METHOD(get_modifiers), CORVANE_METHOD(set_modifiers), CORVANE_METHOD(get_shift),
                     CORVANE_METHOD(get_alt), CORVANE_METHOD(get_isKey), CORVANE_METHOD(get_character),
                     CORVANE_METHOD(set_character), CORVANE_METHOD(get_keyCode), CORVANE_METHOD(set_keyCode),
                     CORVANE_METHOD(get_commandName), CORVANE_METHOD(Use), CORVANE_METHOD(PopEvent))
