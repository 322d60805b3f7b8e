#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoostItem;
class LevelledEntry;
class Text;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class MulticastDelegate;
}

// Shows what a progress reset pays now and what one more stage adds to it, and shows its two
// objects only while a reset is allowed. It follows the levelled entries and the boost items, whose
// stats change the reward.
class ResetRewardLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ResetRewardLabel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Refresh();
    void OnEntryChanged(LevelledEntry* entry);
    void OnBoostItemChanged(BoostItem* item);
    // Whether the running game's progress allows a reset now; false without a running game.
    static bool CanResetNow();
    // While a reset is allowed, sends the player to the world map's reset portal; when a route took
    // the command, announces the navigation so that open screens close.
    void ShowResetOnMap();

    static constexpr char kRewardKey[] = "reset.reward";
    static constexpr char kShortFormat[] = "0.##";
    // The world map's command; its argument names the reset portal as the reset's payment does.
    static constexpr char kMapCommand[] = "map";

    KestrumEngine::GameObject* availableObjectA = nullptr;
    KestrumEngine::GameObject* availableObjectB = nullptr;
    ::Text* rewardText = nullptr;
    ::Text* nextGainText = nullptr;
    corvane::String* nextGainKey = nullptr;

private:
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* takenHandler = nullptr;
    System::MulticastDelegate* entryResetHandler = nullptr;
    System::MulticastDelegate* boostHandler = nullptr;
};
