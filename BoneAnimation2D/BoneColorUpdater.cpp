/*
 * Drives the colour step of the registered players from one shared component. Register creates
 * that component through Instance when needed, while Unregister and Count only look at one that
 * exists. Update then calls UpdateColors on each listed player that is still a valid object.
 */
#include "BoneAnimation2D/BoneColorUpdater.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

// Uses the engine's own object test rather than a plain null compare. The other static methods
// rely on it before they touch s_Instance.
bool BoneColorUpdater::Exists()
{
    return KestrumEngine::Object::op_Implicit(s_Instance);
}

// Tries the stored instance, then a game object of the expected name, and only then makes a new
// one, so an existing host is reused rather than doubled.
BoneColorUpdater* BoneColorUpdater::Instance()
{
    if (Exists())
        return s_Instance;
    auto* name = corvane::String::New(kGameObjectName);
    KestrumEngine::GameObject* host = KestrumEngine::GameObject::Find(name);
    if (host == nullptr)
    {
        host = KestrumEngine::GameObject::New(name);
        KestrumEngine::Transform* place = host->get_transform();
        place->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
        place->set_localRotation(KestrumEngine::Quaternion::get_identity());
        place->set_localScale(KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
    }
    BoneColorUpdater* updater = host->GetComponent<BoneColorUpdater>();
    if (updater == nullptr)
        updater = host->AddComponent<BoneColorUpdater>();
    // A component found on an existing host gets a new list as well, so any players it held must
    // register again.
    updater->players = PlayerList::New();
    s_Instance = updater;
    return updater;
}

// The list order is the update order, and a player registered again keeps its first place.
void BoneColorUpdater::Register(BoneAnimationPlayer* player)
{
    PlayerList* players = Instance()->players;
    if (!players->Contains(player))
        players->Add(player);
}

// Asks Exists instead of calling Instance, so that removing a player never creates the updater.
void BoneColorUpdater::Unregister(BoneAnimationPlayer* player)
{
    if (Exists())
        s_Instance->players->Remove(player);
}

int32_t BoneColorUpdater::Count()
{
    return Exists() ? s_Instance->players->get_Count() : 0;
}

// Over a copy: a player's step may disable another.
void BoneColorUpdater::Update()
{
    // A player registered during the loop waits for the next update. One unregistered during it is
    // still visited if its object is valid.
    for (BoneAnimationPlayer* player : *players->ToArray())
        if (KestrumEngine::Object::op_Implicit(player))
            player->UpdateColors();
}

CORVANE_DEFINE_CLASS(BoneColorUpdater, BoneAnimation2DAssembly, "", "BoneColorUpdater", corvane::kClassPublic,
                     CORVANE_FIELD(players, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Instance),
                     CORVANE_METHOD(Exists), CORVANE_METHOD(Register), CORVANE_METHOD(Unregister),
                     CORVANE_METHOD(Count), CORVANE_METHOD(Update))
