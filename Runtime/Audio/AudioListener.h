#pragma once

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

namespace Kestrum
{
class GameObject;
}

// The ears of the scene: while enabled on an active game object it is in the audio manager's
// listener list and sends its position, velocity and orientation to the audio kit as listener 0,
// every frame or, under a rigid body, every fixed step. Sources measure their distance to the
// listener linked last. The script audio filters of its game object process everything that passes
// the listener's branch of the group tree.
class AudioListener : public AudioBehaviour
{
public:
    typedef AudioBehaviour Super;
    static constexpr int32_t kClassID = 81;
    static constexpr char kClassName[] = "AudioListener";

    enum VelocityUpdateMode : int32_t
    {
        kVelocityUndecided = 0,
        kVelocityFixed = 1,   // moved by physics: updated in the fixed step
        kVelocityDynamic = 2, // updated every frame
    };

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;
    // Adding a component to the game object applies its script filters again.
    static void InitializeClass();
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    void Update() override;
    void FixedUpdate() override;

    // Fixed when the game object or an ancestor's carries a rigid body, else dynamic.
    static VelocityUpdateMode GetVelocityUpdateMode(const Kestrum::GameObject& gameObject);

    Vector3f GetPosition() const;
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    VelocityUpdateMode GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    // Moves the game object's script filters (those no source plays) to the head of the audio
    // manager's group of the listener's effects; again whenever a component is added.
    void ApplyFilters();
    // The game object's script filters let go of their effects.
    void ReleaseFilters();

    ListNode<AudioListener> m_ListenerLink;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void DoUpdate();
    void DecideVelocityUpdateMode();

    Vector3f m_LastPosition;
    VelocityUpdateMode m_VelocityUpdateMode;
    Matrix4x4f m_WorldToLocal;
};
