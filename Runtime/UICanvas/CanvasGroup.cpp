/*
 * Keeps a group's alpha and flags and tells the transform hierarchy when they may have changed.
 * Setters, loading, reparenting and manager registration all funnel into NotifyGroupChanged, which
 * sends a message without values. The alpha is not cached here: GetGroupAlpha walks up the parents
 * and multiplies it afresh on each call.
 */
#include "Runtime/UICanvas/CanvasGroup.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>

namespace
{
// Both bits: loaded from disk as part of a scene that announces its own changes.
constexpr int32_t kAwakeQuietModes = 0x1 | 0x4;

float ClampGroupAlpha(float alpha)
{
    // NaN fails the comparison and becomes 0, so the stored alpha stays within 0 to 1.
    return alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

void HandleGroupHierarchyChanged(Object* receiver, int32_t, MessageData*)
{
    // The cast relies on the handler being registered for this class's ID only.
    static_cast<UI::CanvasGroup*>(receiver)->NotifyGroupChanged();
}
}

namespace UI
{
CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformParentChanged, &HandleGroupHierarchyChanged, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnTransformChildrenChanged, &HandleGroupHierarchyChanged, kNoMessageParameter);
}

int32_t CanvasGroup::GetDynamicClassID() const
{
    return kClassID;
}

void CanvasGroup::Reset()
{
    Super::Reset();
    m_Alpha = 1.0f;
    m_Interactable = 1;
    m_BlocksRaycasts = 1;
    m_IgnoreParentGroups = 0;
}

void CanvasGroup::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Both bits must be set to stay silent: mode 0x1 still announces, 0x5 does not.
    if ((awakeMode & kAwakeQuietModes) != kAwakeQuietModes)
        NotifyGroupChanged();
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Transfer fills m_Alpha unclamped, so a loaded 1.5 is brought back to 1 here.
    m_Alpha = ClampGroupAlpha(m_Alpha);
}

template<class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_Interactable, "m_Interactable", boolType);
    transfer.TransferWithTypeString(m_BlocksRaycasts, "m_BlocksRaycasts", boolType);
    transfer.TransferWithTypeString(m_IgnoreParentGroups, "m_IgnoreParentGroups", boolType);
    // Three single-byte flags precede this, so the stream is realigned for whatever follows.
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(CanvasGroup)

void CanvasGroup::SetAlpha(float alpha)
{
    if (alpha == m_Alpha)
        return;
    m_Alpha = ClampGroupAlpha(alpha);
    NotifyGroupChanged();
}

void CanvasGroup::SetInteractable(bool interactable)
{
    // Compares through the getter, so any nonzero stored byte counts as true.
    if (interactable == GetInteractable())
        return;
    m_Interactable = interactable ? 1 : 0;
    NotifyGroupChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool blocksRaycasts)
{
    if (blocksRaycasts == GetBlocksRaycasts())
        return;
    m_BlocksRaycasts = blocksRaycasts ? 1 : 0;
    NotifyGroupChanged();
}

void CanvasGroup::NotifyGroupChanged()
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    // An inactive object sends nothing; changes made meanwhile are announced only by a later call.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Transform* transform = gameObject->GetTransform();
    if (transform == nullptr)
        return;
    MessageData data;
    transform->SendMessageToHierarchy(kOnCanvasGroupChanged, data);
}

void CanvasGroup::AddToManager()
{
    NotifyGroupChanged();
}

void CanvasGroup::RemoveFromManager()
{
    NotifyGroupChanged();
}
}

float GetGroupAlpha(const Transform* from, const Transform* stop, float factor)
{
    float result = 1.0f;
    for (const Transform* current = from; current != nullptr && current != stop; current = current->GetParent())
    {
        const Kestrum::GameObject* gameObject = current->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        const auto* group = gameObject->QueryComponent<UI::CanvasGroup>();
        // A disabled group is skipped entirely, so its ignore-parents flag does not end the walk
        // either.
        if (group == nullptr || !group->GetEnabled())
            continue;
        result *= group->GetAlpha();
        // With alphas 0.5 then 0.8 going up and factor 0.5, the result is 0.2; if the first group
        // ignores its parents, it is 0.5.
        if (group->GetIgnoreParentGroups())
            return result;
    }
    return result * factor;
}
