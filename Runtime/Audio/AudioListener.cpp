/*
 * Reports the listener's position, velocity and axes to the audio manager and hangs its game
 * object's script filters on the manager's effects group. Update and FixedUpdate both lead to
 * DoUpdate, but just the one that matches the velocity mode gets there. AddToManager links the
 * listener, attaches the filters and sends a first position; RemoveFromManager undoes the link and
 * the filters' back pointers but leaves their effects in place. m_LastPosition carries over from
 * one DoUpdate to the next and is what the velocity is measured against.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
constexpr char kListenerSource[] = "Runtime/Audio/AudioListener";

// Runs for any component type, since ApplyFilters collects all script filters again and can be
// repeated. The cast holds because the handler is registered for this class ID.
void HandleListenerComponentAdded(Object* receiver, int32_t, MessageData*)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

// The direction in world space with the transform's scale, normalised; (0, 0, 0) when the scale
// flattens it.
Vector3f WorldAxis(Transform& transform, const Vector3f& axis)
{
    const Matrix4x4f matrix = transform.GetLocalToWorldMatrix();
    // Only the upper 3x3 part is used, so the translation stays out of a direction. A z scale of
    // -2 turns (0, 0, 1) into (0, 0, -2), which is normalised to (0, 0, -1): a mirrored transform
    // flips the axis.
    const Vector3f world(matrix.Get(0, 0) * axis.x + matrix.Get(0, 1) * axis.y + matrix.Get(0, 2) * axis.z,
                         matrix.Get(1, 0) * axis.x + matrix.Get(1, 1) * axis.y + matrix.Get(1, 2) * axis.z,
                         matrix.Get(2, 0) * axis.x + matrix.Get(2, 1) * axis.y + matrix.Get(2, 2) * axis.z);
    const float length = Magnitude(world);
    return length > 0.00001f ? world / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Without a time manager the factor is 0, so DoUpdate reports no velocity.
float InverseDeltaTime()
{
    TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetInvDeltaTime() : 0.0f;
}
}

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode),
      m_ListenerLink(this),
      m_LastPosition(0.0f, 0.0f, 0.0f),
      m_VelocityUpdateMode(kVelocityUndecided)
{
    m_WorldToLocal.SetIdentity();
}

AudioListener::~AudioListener()
{
    // The link is a member, so the manager's list must not keep pointing at it once the listener
    // is gone.
    m_ListenerLink.RemoveFromList();
}

AudioListener::VelocityUpdateMode AudioListener::GetVelocityUpdateMode(const Kestrum::GameObject& gameObject)
{
    // The walk starts at the game object itself and goes up to the root; the first Rigidbody
    // settles it.
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const Kestrum::GameObject* holder = transform->GetGameObjectPtr();
        if (holder != nullptr && holder->QueryComponentExactClass(Rigidbody::kClassID) != nullptr)
            return kVelocityFixed;
    }
    return kVelocityDynamic;
}

// The mode is decided once and then kept, so a Rigidbody that joins the hierarchy later does not
// change it. Without a game object it stays undecided, and neither Update nor FixedUpdate sends
// anything.
void AudioListener::DecideVelocityUpdateMode()
{
    if (m_VelocityUpdateMode == kVelocityUndecided && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = GetVelocityUpdateMode(*GetGameObjectPtr());
}

Vector3f AudioListener::GetPosition() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void AudioListener::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityDynamic)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == kVelocityFixed)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocal = transform->GetWorldToLocalMatrix();
    // Distance since the last call times the inverse step: 0.5 units at 50 steps per second give
    // 25 units per second. m_LastPosition is overwritten only at the end, since this line still
    // needs the old value.
    const Vector3f velocity = (position - m_LastPosition) * InverseDeltaTime();
    const Vector3f up = WorldAxis(*transform, Vector3f(0.0f, 1.0f, 0.0f));
    const Vector3f forward = WorldAxis(*transform, Vector3f(0.0f, 0.0f, 1.0f));
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::AddToManager()
{
    // The first update after enabling reports no movement.
    m_LastPosition = GetPosition();
    // Without an audio manager (audio left out of the build's managers) nothing is heard anyway.
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddAudioListener(this);
    ApplyFilters();
    // Called directly, whatever the velocity mode, so the manager has a position before the first
    // regular update. With m_LastPosition just set, the velocity comes out as zero.
    DoUpdate();
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleListenerComponentAdded,
                           kOnDidAddComponent.parameterType);
}

void AudioListener::ApplyFilters()
{
    // Without a manager or its effects group, as while the kit is closed, nothing is created;
    // RestartAudioKit calls this again for the linked listeners.
    AudioManager* manager = GetAudioManagerIfExists();
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    akit::ChannelGroup* effects = manager != nullptr ? manager->GetChannelGroup_FX_IgnoreVolume() : nullptr;
    if (gameObject == nullptr || effects == nullptr)
        return;
    for (akit::DSP* dsp : AudioFilterChain::Collect(*gameObject, true))
    {
        AudioCustomFilter* filter = AudioFilterChain::FilterOf(dsp);
        // A filter a source plays stays with it.
        if (filter == nullptr || filter->source != nullptr)
            continue;
        filter->listener = this;
        // The effect leaves its present place first, so a repeated call moves it instead of
        // linking it a second time.
        LogAudioKitFailure(dsp->remove(), "dsp->remove()", kListenerSource, __LINE__);
        LogAudioKitFailure(effects->addDSP(dsp, nullptr),
                           "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)", kListenerSource,
                           __LINE__);
    }
}

void AudioListener::ReleaseFilters()
{
    if (const Kestrum::GameObject* gameObject = GetGameObjectPtr())
        AudioFilterChain::Release(*gameObject);
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveAudioListener(this);
    // Its filters stay where they are, no longer held by a listener that may be gone.
    if (const Kestrum::GameObject* gameObject = GetGameObjectPtr())
    {
        // Collects without creating, and clears only back pointers to this listener, so a filter
        // that another listener has claimed keeps its owner.
        for (akit::DSP* dsp : AudioFilterChain::Collect(*gameObject, false))
        {
            AudioCustomFilter* filter = AudioFilterChain::FilterOf(dsp);
            if (filter != nullptr && filter->listener == this)
                filter->listener = nullptr;
        }
    }
}

int32_t AudioListener::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
}

IMPLEMENT_OBJECT_TRANSFER(AudioListener)
