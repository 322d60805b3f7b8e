#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/Array.h"

class ScrollSnap;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class MulticastDelegate;
}

// How the upgrade screen opens: on a page of its own choosing, or the page given, once.
class UpgradeScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(UpgradeScreenArgs, ScreenArgs)

    static UpgradeScreenArgs* New(bool jumpToPage, int32_t page);

    bool jumpToPage = false;
    int32_t page = 0;
};

// The paged screen of upgrades: one page holds the slot feature, the others the upgrade items of
// the hero kinds. It closes itself when a navigation command sends the player elsewhere.
class UpgradeScreen : public SceneScreen
{
    CORVANE_CLASS(UpgradeScreen, SceneScreen)

public:
    static void Open(UpgradeScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // The registered screen is alive and shown.
    static bool IsVisible();

    void Awake();
    void OnDestroy() override;
    // Arguments of another class count as none; a jump happens once per arguments.
    void SetArgs(ScreenArgs* args) override;
    void DestroyPlaceholders();
    void CloseOnNavigation() { CloseNow(false); }

    static constexpr char kSceneName[] = "UpgradeScreen";

    ScrollSnap* pager = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* placeholders = nullptr;
    UpgradeScreenArgs* arguments = nullptr;

private:
    System::MulticastDelegate* navigationHandler = nullptr;
};
