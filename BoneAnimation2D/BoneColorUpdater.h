#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoneAnimationPlayer;

// Runs the colour step of every registered bone animation player once a frame, in the order they
// registered. One instance, on a game object of its own made on first use.
class BoneColorUpdater : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneColorUpdater, KestrumEngine::CorvaneBehaviour)

public:
    using PlayerList = System::Collections::Generic::List<BoneAnimationPlayer*>;

    static constexpr char kGameObjectName[] = "BoneColorUpdater";

    static BoneColorUpdater* Instance();
    static bool Exists();
    // Registering twice keeps one entry.
    static void Register(BoneAnimationPlayer* player);
    static void Unregister(BoneAnimationPlayer* player);
    static int32_t Count();

    void Update();

    PlayerList* players = nullptr;
    static inline BoneColorUpdater* s_Instance = nullptr;
};
