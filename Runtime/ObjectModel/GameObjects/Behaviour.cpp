/*
 * Keeps manager membership in step with the enabled flag and the game object's active state.
 * AwakeFromLoad and SetEnabled both end in ApplyEnabledState, which calls a hook only when
 * m_InManager has to change, while Deactivate leaves directly. A behaviour without a game object
 * counts as inactive.
 */
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_InManager(0)
{
}

Behaviour::~Behaviour() = default;

int32_t Behaviour::GetDynamicClassID() const
{
    return kClassID;
}

void Behaviour::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    ApplyEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(int32_t reason)
{
    Component::Deactivate(reason);
    if (!m_InManager)
        return;
    // Cleared before the hook, so a nested call finds the membership gone and does not remove it
    // twice.
    m_InManager = 0;
    RemoveFromManager();
}

void Behaviour::Update() {}

void Behaviour::FixedUpdate() {}

void Behaviour::LateUpdate() {}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    ApplyEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::ApplyEnabledState(bool active)
{
    if (active)
    {
        if (m_InManager == m_Enabled)
            return;
        if (m_Enabled)
        {
            m_InManager = 1;
            AddToManager();
        }
        else
        {
            m_InManager = 0;
            RemoveFromManager();
        }
        return;
    }
    // Inactive means out whatever the enabled flag says; the flag is kept for the next activation.
    if (!m_InManager)
        return;
    m_InManager = 0;
    RemoveFromManager();
}
