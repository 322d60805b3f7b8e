#pragma once

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

class Transform;

namespace UI
{
// Fades a part of a UI hierarchy and switches its interaction off together. The engine uses the
// alpha (multiplied into every element below); interactable and blocks-raycasts are kept for
// script code. Every change is announced to the hierarchy below with "OnCanvasGroupChanged".
class CanvasGroup : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 225;
    static constexpr char kClassName[] = "CanvasGroup";

    CanvasGroup(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasGroup() override;

    static void InitializeClass();

    int32_t GetDynamicClassID() const override;
    void Reset() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    DECLARE_OBJECT_TRANSFER()

    float GetAlpha() const { return m_Alpha; }
    // Compares with the value as given, so 2 on a group at 1 still announces the change.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable != 0; }
    void SetInteractable(bool interactable);
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts != 0; }
    void SetBlocksRaycasts(bool blocksRaycasts);
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups != 0; }
    void SetIgnoreParentGroups(bool ignore) { m_IgnoreParentGroups = ignore ? 1 : 0; }

    // Sends "OnCanvasGroupChanged" to the game object and every descendant while it is active.
    void NotifyGroupChanged();

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    float m_Alpha = 1.0f;
    uint8_t m_Interactable = 1;
    uint8_t m_BlocksRaycasts = 1;
    uint8_t m_IgnoreParentGroups = 0;
};
}

// The product of the enabled groups' alpha from `from` up to (not including) `stop`, or to the top
// when stop is null, times factor; a group that ignores its parents ends the walk at once (without
// the factor).
float GetGroupAlpha(const Transform* from, const Transform* stop, float factor);
