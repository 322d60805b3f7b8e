#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The load-methods sample's witness: the data lists its two static methods to run when the player
// loads its first scene, one before the scene's objects awake and one after. Each logs
// "LoadMethodsProbe: " with its moment and how many probes have woken by then; the probe in the
// scene logs its own Awake between them.
class LoadMethodsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LoadMethodsProbe, KestrumEngine::CorvaneBehaviour)

    void Awake();

    static void BeforeSceneLoad();
    static void AfterSceneLoad();

private:
    static inline int32_t s_Awake = 0;
};
}
