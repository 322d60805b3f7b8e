#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EffectList;
class NamedWorldView;
namespace KestrumEngine
{
class Behaviour;
class ParticleSystem;
class Transform;
}

// An int32 that may be absent.
struct OptionalInt
{
    CORVANE_VALUE_TYPE(OptionalInt)
    int32_t value;
    bool hasValue;
};

// Puts a spawned effect (a reward burst, a pointer, a floating amount) at its anchor: a world view
// found by name, an object registered under a name, or a transform it is parented to, in that
// order. Then it shows or hides its moved behaviour, takes the current coin look when asked, emits
// its particles once and starts its effect list over.
class AttachToAnchor : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AttachToAnchor, KestrumEngine::CorvaneBehaviour)

public:
    // The name the view and anchor name could not be found under, and the missing moved behaviour,
    // are logged once per component and count as no anchor.
    static constexpr char kNoMovedMessage[] = "An anchored effect has nothing to move; it stays where it is: ";
    static constexpr char kUnknownAnchorMessage[] = "No object is registered under the anchor name ";

    void Refresh(OptionalInt emitCount);
    // The view registered under viewName, or none.
    void FindView();
    void Awake() { FindView(); }
    void set_Anchor(KestrumEngine::Transform* value) { anchor = value; }

    corvane::String* viewName = nullptr;
    bool applyViewOffsets = true;
    // The first view offset; readers also wait this many seconds for the effect to arrive.
    float delay = 0.0f;
    float viewOffsetB = 1.0f;
    KestrumEngine::Transform* anchor = nullptr;
    corvane::String* anchorName = nullptr;
    KestrumEngine::Behaviour* moved = nullptr;
    EffectList* effects = nullptr;
    KestrumEngine::ParticleSystem* particles = nullptr;
    bool useCoinLook = false;
    NamedWorldView* view = nullptr;
    bool hideWithoutAnchor = true;
    // Whether it was refreshed since it was made, and the last count it was given.
    bool shown = false;
    int32_t shownCount = 0;
    bool setupErrorLogged = false;

private:
    bool Place(KestrumEngine::Transform* placed);
    void LogSetupErrorOnce(const char* message, corvane::String* name);
};
