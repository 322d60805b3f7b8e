/*
 * Moves an effect to its anchor and starts it. Refresh looks the view up again, lets Place try the
 * anchor sources and uses its result to decide visibility, then applies the coin look, the
 * particles and the effect list. These later steps run even when no anchor was found, and each is
 * skipped when its own object is not set. Setup errors are logged through one shared flag and do
 * not stop a refresh.
 */
#include "Game/Views/Scenes/Views/AttachToAnchor.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Views/Presentation/EffectList.h"
#include "Game/Views/TapLoop/CoinTypeLook.h"
#include "Game/Views/TapLoop/NamedWorldView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

using KestrumEngine::Object;

namespace
{
bool IsEmpty(corvane::String* text)
{
    return text == nullptr || text->get_Length() == 0;
}
}

void AttachToAnchor::FindView()
{
    // With an empty name the view is left as it was; with a name each lookup replaces it, so a
    // refresh picks up a view registered after Awake.
    if (!IsEmpty(viewName))
        view = NamedObjectRegistry::Find<NamedWorldView>(viewName);
}

void AttachToAnchor::Refresh(OptionalInt emitCount)
{
    shown = true;
    FindView();
    const bool hasMoved = Object::op_Implicit(moved);
    if (!hasMoved)
        LogSetupErrorOnce(kNoMovedMessage, get_gameObject()->get_name());
    // Place runs only when there is something to move. If it finds no anchor, the result is false
    // with hideWithoutAnchor set and true without it, in which case the behaviour shows at its
    // present position.
    const bool visible = (hasMoved && Place(moved->get_transform())) || !hideWithoutAnchor;
    if (hasMoved && moved->get_enabled() != visible)
        moved->set_enabled(visible);
    if (useCoinLook)
    {
        auto* look = GetComponent<CoinTypeLook>();
        if (Object::op_Implicit(look))
            look->Apply(CoinTypes::GetCurrent(CoinTypes::get_Table()));
    }
    // The count is kept even when there are no particles; a refresh without a count leaves the
    // earlier one in place.
    if (emitCount.hasValue)
        shownCount = emitCount.value;
    // A count of 5 emits 5 particles here, and switching emission off afterwards keeps the system
    // from adding its own. Without a count the particle system is not touched.
    if (emitCount.hasValue && Object::op_Implicit(particles))
    {
        particles->Emit(emitCount.value);
        particles->set_enableEmission(false);
    }
    if (Object::op_Implicit(effects))
        effects->Restart();
}

bool AttachToAnchor::Place(KestrumEngine::Transform* placed)
{
    // A view wins over both other sources. It gets its offsets before Show is called, and only
    // this branch calls back into the anchor's owner.
    if (Object::op_Implicit(view))
    {
        placed->set_position(view->get_Anchor()->get_position());
        if (applyViewOffsets)
        {
            view->SetOffsetA(delay);
            view->SetOffsetB(viewOffsetB);
        }
        view->Show();
        return true;
    }
    // An unknown name is not final: after the log the code falls through to the transform below,
    // so that can serve as a fallback.
    if (!IsEmpty(anchorName))
    {
        KestrumEngine::Transform* named = NamedObjectRegistry::FindTransform(anchorName);
        if (named != nullptr)
        {
            placed->set_position(named->get_position());
            return true;
        }
        LogSetupErrorOnce(kUnknownAnchorMessage, anchorName);
    }
    if (Object::op_Implicit(anchor))
    {
        // Here the effect becomes a child and follows the anchor from then on, while the two
        // branches above copy a position once. The local position is zeroed after parenting
        // because it is relative to the parent.
        placed->SetParent(anchor, true);
        placed->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
        return true;
    }
    return false;
}

void AttachToAnchor::LogSetupErrorOnce(const char* message, corvane::String* name)
{
    // Both messages share the flag: once a missing moved behaviour was logged, an unknown anchor
    // name on the same component is no longer reported.
    if (setupErrorLogged)
        return;
    setupErrorLogged = true;
    KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(message), name));
}

CORVANE_DEFINE_VALUE_TYPE(OptionalInt, 8, GameAssembly, "", "OptionalInt", corvane::kClassPublic,
                          CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(hasValue, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AttachToAnchor, GameAssembly, "", "AttachToAnchor", corvane::kClassPublic,
                     CORVANE_FIELD(viewName, corvane::kFieldPublic),
                     CORVANE_FIELD(applyViewOffsets, corvane::kFieldPublic),
                     CORVANE_FIELD(delay, corvane::kFieldPublic), CORVANE_FIELD(viewOffsetB, corvane::kFieldPublic),
                     CORVANE_FIELD(anchor, corvane::kFieldPublic), CORVANE_FIELD(anchorName, corvane::kFieldPublic),
                     CORVANE_FIELD(moved, corvane::kFieldPublic), CORVANE_FIELD(effects, corvane::kFieldPublic),
                     CORVANE_FIELD(particles, corvane::kFieldPublic), CORVANE_FIELD(useCoinLook, corvane::kFieldPublic),
                     CORVANE_FIELD(view, corvane::kFieldPrivate),
                     CORVANE_FIELD(hideWithoutAnchor, corvane::kFieldPublic),
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_FIELD(shownCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(setupErrorLogged, corvane::kFieldPrivate), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(FindView), CORVANE_METHOD(Awake), CORVANE_METHOD(set_Anchor))
