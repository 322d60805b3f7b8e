#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "ScriptAPI/Math/Color.h"

class LevelledEntry;
class Selectable;
class Text;
namespace KestrumEngine
{
class GameObject;
namespace UI
{
class Image;
}
}
namespace System
{
class Action;
class MulticastDelegate;
}

// What the levelled entry screen opens with: the entry to show.
class LevelledEntryRequest : public ScreenArgs
{
    CORVANE_CLASS(LevelledEntryRequest, ScreenArgs)

    static LevelledEntryRequest* New(LevelledEntry* entry);

    LevelledEntry* entry = nullptr;
};

// The detail screen of one levelled entry: its texts, level and stats, and the one action that
// fits its state: take a free slot, buy the next level, or reset it after a confirmation.
class LevelledEntryScreen : public SceneScreen
{
    CORVANE_CLASS(LevelledEntryScreen, SceneScreen)

public:
    static void Open(LevelledEntryRequest* request);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    void OnEnable();
    void OnDisable();
    // Arguments that are no entry request leave the screen without an entry: a null reference.
    void SetArgs(ScreenArgs* args) override { OnOpen(args); }
    void OnOpen(ScreenArgs* args);
    void RefreshActions();
    void OnEntryChanged(LevelledEntry*) { RefreshActions(); }
    void OnAction();
    void OnReset();
    void OnResetAnswered(bool confirmed);
    void OnCloseButton() { CloseAnimated(false); }

    static constexpr char kSceneName[] = "LevelledEntryScreen";
    static constexpr char kLevelKey[] = "entry.level";
    static constexpr char kMaxLevelKey[] = "entry.max_level";
    static constexpr char kTimeCapKey[] = "entry.time_cap";
    // The cap reads in whole hours and every larger unit: "30h" stays "1d 6h".
    static constexpr int32_t kTimeCapParts = 2147483647;
    static constexpr char kTakeKey[] = "entry.take";
    static constexpr char kLevelUpKey[] = "entry.level_up";
    static constexpr char kResetTitleKey[] = "entry.reset.title";
    static constexpr char kResetBodyKey[] = "entry.reset.body";
    static constexpr char kResetConfirmKey[] = "entry.reset.confirm";
    static constexpr char kPriceFormat[] = "0.#";
    static constexpr int32_t kTimeCapEntry = 3;

    static inline System::Action* Shown = nullptr;

    ::Text* nameLabel = nullptr;
    ::Text* descriptionLabel = nullptr;
    ::Text* statLabel = nullptr;
    ::Text* secondStatLabel = nullptr;
    ::Text* actionLabel = nullptr;
    ::Text* costLabel = nullptr;
    ::Text* resetPriceLabel = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    Selectable* actionButton = nullptr;
    KestrumEngine::GameObject* levelUpGroup = nullptr;
    KestrumEngine::GameObject* takenOnlyA = nullptr;
    KestrumEngine::GameObject* takenOnlyB = nullptr;
    ::Text* statValueLabel = nullptr;
    ::Text* secondStatValueLabel = nullptr;
    KestrumEngine::Color priceColour{1.0f, 1.0f, 1.0f, 1.0f};
    ::Text* levelLabel = nullptr;
    ::Text* maxLevelLabel = nullptr;
    KestrumEngine::GameObject* takenGroup = nullptr;
    KestrumEngine::GameObject* untakenGroup = nullptr;
    ::Text* timeCapLabel = nullptr;
    KestrumEngine::GameObject* maxedMarker = nullptr;
    LevelledEntryRequest* request = nullptr;
    LevelledEntry* entry = nullptr;

private:
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* takenHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};
