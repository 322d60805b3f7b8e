#pragma once

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <vector>

namespace kestrum::test
{
// A system on a new "Emitter" object (kept in roots for the fixture to destroy) that does not play
// on awake, so that a case starts from an idle system; its object is active unless asked otherwise.
inline ParticleSystem& NewIdleParticleSystem(std::vector<Kestrum::GameObject*>& roots, bool active = true)
{
    Kestrum::GameObject* host = NewGameObject("Emitter", false);
    roots.push_back(host);
    ParticleSystem& system = *AddNewComponent<ParticleSystem>(*host);
    system.GetReadOnlyState().playOnAwake = 0;
    host->SetActive(active);
    return system;
}
}
