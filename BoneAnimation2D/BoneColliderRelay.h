#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class BoxCollider;
class Collider;
class Collision;
class Rigidbody;
class SphereCollider;
}

class BoneAnimationPlayer;
class BoneNode;

// Owns the colliders on a bone's object and hands their contacts to the player. The tag is the
// relay's: enabling either collider replaces it, disabling keeps it.
class BoneColliderRelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneColliderRelay, KestrumEngine::CorvaneBehaviour)

public:
    // Takes the rigidbody and colliders the object has.
    void Bind(BoneAnimationPlayer* owner, BoneNode* node);
    // An added rigidbody is kinematic without gravity, an added collider a disabled trigger;
    // present ones are left as they are.
    void EnsureBox();
    void EnsureSphere();
    void EnableBox(corvane::String* colliderTag, KestrumEngine::Vector3 center, KestrumEngine::Vector3 size);
    // A disabled collider has no extent either.
    void DisableBox();
    void EnableSphere(corvane::String* colliderTag, KestrumEngine::Vector3 center, float radius);
    void DisableSphere();
    void SetTrigger(bool isTrigger);
    corvane::String* get_tag() { return tag; }
    void set_tag(corvane::String* value) { tag = value; }

    void OnTriggerEnter(KestrumEngine::Collider* other);
    void OnTriggerStay(KestrumEngine::Collider* other);
    void OnTriggerExit(KestrumEngine::Collider* other);
    void OnCollisionEnter(KestrumEngine::Collision* collision);
    void OnCollisionStay(KestrumEngine::Collision* collision);
    void OnCollisionExit(KestrumEngine::Collision* collision);

    BoneAnimationPlayer* player = nullptr;
    BoneNode* bone = nullptr;
    KestrumEngine::Rigidbody* body = nullptr;
    KestrumEngine::BoxCollider* box = nullptr;
    KestrumEngine::SphereCollider* sphere = nullptr;
    corvane::String* tag = nullptr;

private:
    void EnsureBody();
    void ReportTrigger(int32_t type, KestrumEngine::Collider* other);
    void ReportCollision(int32_t type, KestrumEngine::Collision* collision);
};
