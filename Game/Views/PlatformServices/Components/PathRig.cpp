/*
 * Turns the nodes under a root object into a timed path for a player component on the same object.
 * Start and SetRoot both lead to Initialise, which gathers the nodes, then destroys or hides the
 * root as its flags say and, with autoStart, calls Follow. Follow finds or adds the player,
 * refills its keys and starts it, handing over a callback that comes back to SendEndMessage. Apart
 * from this, a small component places random copies of a prefab once, when it starts.
 */
#include "Game/Views/PlatformServices/Components/PathRig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/PlatformServices/Components/PathPlayer.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
// Uses the engine's own equality instead of comparing the pointer, so the engine decides what
// counts as null. Plain arrays such as nodes are tested by pointer.
bool PathObjectAlive(KestrumEngine::Object* object)
{
    return !KestrumEngine::Object::op_Equality(object, nullptr);
}
}

void PathRig::Start()
{
    player = get_gameObject()->GetComponent<PathPlayer>();
    // Without a root nothing happens yet; a later SetRoot does the same work.
    if (PathObjectAlive(root))
        Initialise();
}

void PathRig::SetRoot(KestrumEngine::GameObject* value)
{
    root = value;
    Initialise();
}

void PathRig::Initialise()
{
    // Must come first: the nodes are reached through root, which the branch below may destroy and
    // clear.
    CollectNodes();
    if (destroyRoot)
    {
        if (PathObjectAlive(root))
            KestrumEngine::Object::Destroy(root);
        // Cleared so that a Start that runs after SetRoot finds no root and does not initialise a
        // second time.
        root = nullptr;
    }
    else if (hideRoot && PathObjectAlive(root))
    {
        root->SetActive(false);
    }
    if (autoStart)
        Follow(useRotations, useScale);
}

void PathRig::CollectNodes()
{
    // A dead root leaves nodes null, which Follow takes as nothing to play.
    nodes = nullptr;
    if (!PathObjectAlive(root))
        return;
    auto* list = root->GetComponent<PathNodeList>();
    if (PathObjectAlive(list))
    {
        // The list's own array is used, not a copy, and its order is kept: only children collected
        // below are sorted.
        nodes = list->nodes;
        return;
    }
    Transform* rootTransform = root->get_transform();
    const int32_t count = rootTransform->get_childCount();
    nodes = corvane::Array<Transform*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*nodes)[static_cast<size_t>(i)] = rootTransform->GetChild(i);
    // By object name, with the default text comparison; node lists are short.
    for (int32_t i = 1; i < count; ++i)
    {
        // Insertion sort. The strict comparison keeps children of equal name in child order. As
        // names compare as text, "Node10" comes before "Node2"; pad the numbers to keep them in
        // sequence.
        Transform* moving = (*nodes)[static_cast<size_t>(i)];
        int32_t j = i - 1;
        while (j >= 0 && corvane::String::Compare((*nodes)[static_cast<size_t>(j)]->get_name(), moving->get_name()) > 0)
        {
            (*nodes)[static_cast<size_t>(j + 1)] = (*nodes)[static_cast<size_t>(j)];
            --j;
        }
        (*nodes)[static_cast<size_t>(j + 1)] = moving;
    }
}

void PathRig::Follow(bool rotations, bool scale)
{
    if (nodes == nullptr || nodes->get_Length() == 0)
        return;
    // SetRoot can run before Start has looked the player up, so the search is repeated here, and a
    // player is added only when the object has none.
    if (!PathObjectAlive(player))
        player = get_gameObject()->GetComponent<PathPlayer>();
    if (!PathObjectAlive(player))
        player = get_gameObject()->AddComponent<PathPlayer>();
    System::Action* onEnd = nullptr;
    // The callback is bound by method name and parameter count, so a rename of SendEndMessage has
    // to change this string too.
    if (endMessage != nullptr && endMessage->get_Length() > 0)
        onEnd = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<PathRig>().FindMethod("SendEndMessage", 0)));
    BuildKeys();
    player->StartPlayback(onEnd, rotations, scale, wrapMode != 0);
}

void PathRig::BuildKeys()
{
    // The player accepts changes to its path only while idle, so a path still playing is reset
    // before keys are added.
    player->Reset();
    const int32_t n = nodes->get_Length();
    // A closed path has one more segment, from the last node back to the first. With a duration of
    // 10 and 5 nodes, closed gives a step of 2 (keys at 0 to 8, join at 10); open gives 2.5, with
    // the last key at 10.
    const float step = duration / static_cast<float>(n - 1 + (autoClose ? 1 : 0));
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* node = (*nodes)[static_cast<size_t>(i)];
        Quaternion rotation;
        if (orientation == kOrientationFromNodes)
        {
            rotation = node->get_rotation();
        }
        else if (orientation == kOrientationAlongPath)
        {
            // Each node looks toward the next one. The last looks at the first on a closed path
            // and keeps its own rotation on an open one.
            Transform* next = nullptr;
            if (i + 1 < n)
                next = (*nodes)[static_cast<size_t>(i + 1)];
            else if (autoClose)
                next = (*nodes)[0];
            rotation = next != nullptr
                           ? Quaternion::LookRotation(next->get_position() - node->get_position(), node->get_up())
                           : node->get_rotation();
        }
        else
        {
            continue;
        }
        player->AddKey(node->get_position(), rotation, node->get_lossyScale(), step * static_cast<float>(i), 0.0f,
                       1.0f);
    }
    if (autoClose)
        player->SetAutoClose(step * static_cast<float>(n));
}

// Reads endMessage when the path ends, not when Follow binds the callback, so a text changed
// during the motion is the one sent.
void PathRig::SendEndMessage()
{
    KestrumEngine::GameObject* receiver = PathObjectAlive(endReceiver) ? endReceiver : get_gameObject();
    receiver->SendMessage(endMessage, this, KestrumEngine::SendMessageOptions::RequireReceiver);
}

void PrefabScatter::Start()
{
    if (!PathObjectAlive(prefab))
        return;
    // Each copy takes the prefab's own rotation; only x and y vary, while the depth is fixed.
    const Quaternion rotation = prefab->get_transform()->get_rotation();
    for (int32_t i = 0; i < count; ++i)
    {
        // Drawn one after the other: the order of a call's arguments is unspecified, so two draws
        // in one argument list could scatter differently from one build to another.
        const float x = KestrumEngine::Random::Range(-kHalfWidth, kHalfWidth);
        const float y = KestrumEngine::Random::Range(-kHalfHeight, kHalfHeight);
        KestrumEngine::Object::Instantiate(prefab, Vector3(x, y, kDepth), rotation);
    }
}

// The method entries make methods available by name; Follow depends on the one for SendEndMessage.
CORVANE_DEFINE_CLASS(PathNodeList, GameAssembly, "", "PathNodeList", corvane::kClassPublic,
                     CORVANE_FIELD(nodes, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PathRig, GameAssembly, "", "PathRig", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(duration, corvane::kFieldPublic),
                     CORVANE_FIELD(orientation, corvane::kFieldPublic), CORVANE_FIELD(wrapMode, corvane::kFieldPublic),
                     CORVANE_FIELD(useRotations, corvane::kFieldPublic), CORVANE_FIELD(useScale, corvane::kFieldPublic),
                     CORVANE_FIELD(autoStart, corvane::kFieldPublic), CORVANE_FIELD(autoClose, corvane::kFieldPublic),
                     CORVANE_FIELD(hideRoot, corvane::kFieldPublic), CORVANE_FIELD(destroyRoot, corvane::kFieldPublic),
                     CORVANE_FIELD(endMessage, corvane::kFieldPublic),
                     CORVANE_FIELD(endReceiver, corvane::kFieldPublic), CORVANE_FIELD(player, corvane::kFieldPrivate),
                     CORVANE_FIELD(nodes, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(SetRoot),
                     CORVANE_METHOD(Follow), CORVANE_METHOD(SendEndMessage))
CORVANE_DEFINE_CLASS(PrefabScatter, GameAssembly, "", "PrefabScatter", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
