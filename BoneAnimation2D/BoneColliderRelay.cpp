/*
 * Sits on a bone's object and links its physics components to the animation player. Bind stores
 * the player, the bone and whatever components are already there, and the Ensure methods add the
 * missing ones. The Enable and Disable methods then switch and size the colliders. Contacts travel
 * the other way: a physics callback picks the event kind, a Report method adds the bone and the
 * current tag, and the player receives them all.
 */
#include "BoneAnimation2D/BoneColliderRelay.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneNode.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Physics/Rigidbody.h"

using KestrumEngine::Vector3;

// Any of the three lookups may find nothing and leave its pointer null, which the later methods
// test for. Binding again refreshes the pointers, so components added by the Ensure methods are
// found again.
void BoneColliderRelay::Bind(BoneAnimationPlayer* owner, BoneNode* node)
{
    player = owner;
    bone = node;
    body = get_gameObject()->GetComponent<KestrumEngine::Rigidbody>();
    box = get_gameObject()->GetComponent<KestrumEngine::BoxCollider>();
    sphere = get_gameObject()->GetComponent<KestrumEngine::SphereCollider>();
}

// Looks the body up afresh instead of relying on the stored pointer, so it works before Bind and
// adds nothing when called twice.
void BoneColliderRelay::EnsureBody()
{
    body = get_gameObject()->GetComponent<KestrumEngine::Rigidbody>();
    if (body != nullptr)
        return;
    body = get_gameObject()->AddComponent<KestrumEngine::Rigidbody>();
    // Kinematic and without gravity, so that the physics simulation does not push or drop the
    // bone's object away from where the animation puts it.
    body->set_isKinematic(true);
    body->set_useGravity(false);
}

namespace
{
// Shared by both collider kinds. An added collider stays disabled so that it makes no contacts
// until an Enable method gives it a place and an extent. A present one is returned with its own
// trigger and enabled settings.
template<class ColliderType>
ColliderType* PresentOrAddedTrigger(KestrumEngine::GameObject* host)
{
    if (auto* present = host->GetComponent<ColliderType>())
        return present;
    auto* added = host->AddComponent<ColliderType>();
    added->set_isTrigger(true);
    added->set_enabled(false);
    return added;
}
}

// The body comes first, so a collider added here never sits on the object without a rigidbody.
void BoneColliderRelay::EnsureBox()
{
    EnsureBody();
    box = PresentOrAddedTrigger<KestrumEngine::BoxCollider>(get_gameObject());
}

// Independent of EnsureBox: the object may hold a box and a sphere together, sharing one body and
// one tag.
void BoneColliderRelay::EnsureSphere()
{
    EnsureBody();
    sphere = PresentOrAddedTrigger<KestrumEngine::SphereCollider>(get_gameObject());
}

void BoneColliderRelay::EnableBox(corvane::String* colliderTag, Vector3 center, Vector3 size)
{
    // Stored before the null test, so the tag changes even when there is no box to enable.
    tag = colliderTag;
    if (box == nullptr)
        return;
    box->set_enabled(true);
    box->set_center(center);
    box->set_size(size);
}

// Leaves the tag alone, so a contact reported after this call still carries it.
void BoneColliderRelay::DisableBox()
{
    if (box == nullptr)
        return;
    box->set_enabled(false);
    box->set_center(Vector3{0.0f, 0.0f, 0.0f});
    box->set_size(Vector3{0.0f, 0.0f, 0.0f});
}

// Replaces the tag that EnableBox may have set, since the relay holds only one. Without a sphere,
// the tag is all that changes.
void BoneColliderRelay::EnableSphere(corvane::String* colliderTag, Vector3 center, float radius)
{
    tag = colliderTag;
    if (sphere == nullptr)
        return;
    sphere->set_enabled(true);
    sphere->set_center(center);
    sphere->set_radius(radius);
}

void BoneColliderRelay::DisableSphere()
{
    if (sphere == nullptr)
        return;
    sphere->set_enabled(false);
    sphere->set_center(Vector3{0.0f, 0.0f, 0.0f});
    sphere->set_radius(0.0f);
}

// Applies to whichever colliders exist, enabled or not. The setting decides whether contacts
// arrive through the trigger callbacks or the collision callbacks.
void BoneColliderRelay::SetTrigger(bool isTrigger)
{
    if (box != nullptr)
        box->set_isTrigger(isTrigger);
    if (sphere != nullptr)
        sphere->set_isTrigger(isTrigger);
}

// A relay not bound to a player yet has no one to tell.
void BoneColliderRelay::ReportTrigger(int32_t type, KestrumEngine::Collider* other)
{
    if (player != nullptr && bone != nullptr)
        player->OnBoneTrigger(type, bone, other, tag);
}

// The tag is read when the contact is reported, not when the collider was enabled, so a tag
// changed in between is the one the player gets.
void BoneColliderRelay::ReportCollision(int32_t type, KestrumEngine::Collision* collision)
{
    if (player != nullptr && bone != nullptr)
        player->OnBoneCollision(type, bone, collision, tag);
}

void BoneColliderRelay::OnTriggerEnter(KestrumEngine::Collider* other)
{
    ReportTrigger(BoneTriggerEvent::kEnter, other);
}

void BoneColliderRelay::OnTriggerStay(KestrumEngine::Collider* other)
{
    ReportTrigger(BoneTriggerEvent::kStay, other);
}

void BoneColliderRelay::OnTriggerExit(KestrumEngine::Collider* other)
{
    ReportTrigger(BoneTriggerEvent::kExit, other);
}

// The collision callbacks reuse the kind constants of BoneTriggerEvent, so one set of values
// covers both sorts of contact.
void BoneColliderRelay::OnCollisionEnter(KestrumEngine::Collision* collision)
{
    ReportCollision(BoneTriggerEvent::kEnter, collision);
}

void BoneColliderRelay::OnCollisionStay(KestrumEngine::Collision* collision)
{
    ReportCollision(BoneTriggerEvent::kStay, collision);
}

void BoneColliderRelay::OnCollisionExit(KestrumEngine::Collision* collision)
{
    ReportCollision(BoneTriggerEvent::kExit, collision);
}

CORVANE_DEFINE_CLASS(BoneColliderRelay, BoneAnimation2DAssembly, "", "BoneColliderRelay", corvane::kClassPublic,
                     CORVANE_FIELD(player, corvane::kFieldPublic), CORVANE_FIELD(bone, corvane::kFieldPublic),
                     CORVANE_FIELD(body, corvane::kFieldPublic), CORVANE_FIELD(box, corvane::kFieldPublic),
                     CORVANE_FIELD(sphere, corvane::kFieldPublic), CORVANE_FIELD(tag, corvane::kFieldPublic),
                     CORVANE_METHOD(Bind), CORVANE_METHOD(EnsureBox), CORVANE_METHOD(EnsureSphere),
                     CORVANE_METHOD(EnableBox), CORVANE_METHOD(DisableBox), CORVANE_METHOD(EnableSphere),
                     CORVANE_METHOD(DisableSphere), CORVANE_METHOD(SetTrigger), CORVANE_METHOD(get_tag),
                     CORVANE_METHOD(set_tag), CORVANE_METHOD(OnTriggerEnter), CORVANE_METHOD(OnTriggerStay),
                     CORVANE_METHOD(OnTriggerExit), CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnCollisionStay),
                     CORVANE_METHOD(OnCollisionExit))
