/*
 * Ties the script-side look of a style, a background and a text colour, to its engine record
 * through internal calls. A state either gets a record of its own through Init or is laid over a
 * slot that a style already holds. m_SourceStyle tells the two kinds apart and decides at
 * finalization whether Cleanup runs. The background texture is also held in a field, filled when a
 * state is wrapped and renewed by set_background.
 */
#include "ScriptAPI/IMGUI/GUIStyleState.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Textures/Texture2D.h"

namespace KestrumEngine
{
namespace
{
GUIStyleState* AllocateStyleState()
{
    return static_cast<GUIStyleState*>(corvane::NewObject(GUIStyleState::CorvaneStaticClass()));
}

GUIStyleState* Wrap(GUIStyle* style, void* state, Texture2D* background)
{
    // Init is not run here, because the record already exists and m_Native just takes its address.
    GUIStyleState* wrapper = AllocateStyleState();
    wrapper->m_Native = state;
    wrapper->m_SourceStyle = style;
    wrapper->m_BackgroundCache = background;
    return wrapper;
}
}

GUIStyleState* GUIStyleState::New()
{
    GUIStyleState* state = AllocateStyleState();
    state->Init();
    return state;
}

GUIStyleState* GUIStyleState::WrapState(GUIStyle* style, void* state)
{
    GUIStyleState* wrapper = Wrap(style, state, nullptr);
    // The call receives the wrapper rather than the raw address, so Wrap fills the fields first
    // and the cache starts as null.
    wrapper->m_BackgroundCache =
        KS_INTERNAL_CALL("KestrumEngine.GUIStyleState::GetBackgroundInternal", Texture2D * (GUIStyleState*))(wrapper);
    return wrapper;
}

GUIStyleState* GUIStyleState::WrapStateAfterLoad(GUIStyle* style, void* state)
{
    GUIStyleState* wrapper = Wrap(style, state, nullptr);
    wrapper->m_BackgroundCache = KS_INTERNAL_CALL(
        "KestrumEngine.GUIStyleState::GetBackgroundInternalFromDeserialization", Texture2D * (GUIStyleState*))(wrapper);
    return wrapper;
}

void GUIStyleState::set_background(Texture2D* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyleState::SetBackgroundInternal", void(GUIStyleState*, Texture2D*))
    (this, texture);
    // Keeps the field equal to what the engine was just given.
    m_BackgroundCache = texture;
}

void GUIStyleState::set_textColor(Color color)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyleState::INTERNAL_set_textColor", void(GUIStyleState*, Color*))
    (this, &color);
}

void GUIStyleState::Init()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyleState::Init", void(GUIStyleState*))(this);
}

void GUIStyleState::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyleState::Cleanup", void(GUIStyleState*))(this);
}

void GUIStyleState::Finalize()
{
    // A state read from a style points into the style's record, which the style frees.
    FinalizeThenBase(*this, [this] {
        // Wrapping with a null style would make the wrapper count as an owner, and Cleanup would
        // run on a borrowed slot.
        if (m_SourceStyle == nullptr)
            Cleanup();
    });
}

using corvane::kFieldPrivate;

CORVANE_DEFINE_CLASS(GUIStyleState, KestrumEngineAssembly, "KestrumEngine", "GUIStyleState",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Native, kFieldPrivate),
                     CORVANE_FIELD(m_SourceStyle, kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(m_BackgroundCache, kFieldPrivate | corvane::kFieldNotSerialized),
                     corvane::WithFinalizer(), CORVANE_METHOD_NAMED(".ctor", &GUIStyleState::Construct),
                     CORVANE_METHOD(set_background), CORVANE_METHOD(set_textColor))
}
