#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}
class CharacterAccessories;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// The decoration sets an enemy body can wear: each set is a child object of the sets root, named
// by the set, whose children are its pieces. No set selected is the body's default look. Pieces of
// the selected set come off as health falls below half, and the rest when the body breaks apart.
// A bone character's body wears its accessory sets instead: bones of its animation, which fly off.
class DecorationSet : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DecorationSet, KestrumEngine::CorvaneBehaviour)

public:
    using NameList = System::Collections::Generic::List<corvane::String*>;
    using ObjectList = System::Collections::Generic::List<KestrumEngine::GameObject*>;

    // Binds the body's bone accessories when it has them, else gathers the sets under the root
    // (this object when none is set); then shows the default look.
    void Prepare();
    // Marks every piece of every set detached (hidden) or attached (shown).
    void SetPieceFlag(bool detached);
    // A random set among the names this body has; the default look when it has none of them.
    void PickRandom(NameList* names);
    void ResetLook();
    // The default look when the body has no set of that name.
    void SelectByName(corvane::String* name);
    void SetProgressEnabled(bool enabled);
    // Below half health, the share of pieces that health has lost comes off; none come back.
    void ShowProgress(float healthFraction);
    bool HasSelection();
    // Detaches the selected set's remaining pieces, then runs the action (a null one is skipped).
    void PlayBreakApart(System::Action* onEnd);

    KestrumEngine::Transform* setsRoot = nullptr;
    ObjectList* sets = nullptr;
    CharacterAccessories* accessories = nullptr;
    KestrumEngine::GameObject* selected = nullptr;
    bool progressEnabled = false;
    int32_t detachedPieces = 0;

    // Pieces start coming off at this share of health.
    static constexpr float kProgressStart = 0.5f;

private:
    bool Bound();
    void Select(KestrumEngine::GameObject* set);
    void DetachUpTo(int32_t count);
};
