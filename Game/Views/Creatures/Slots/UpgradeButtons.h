#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroUnlockedArgs;
class ScrollSnap;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class MulticastDelegate;
}

// The main view's button of the upgrade screen, with a badge lit while something waits there: an
// owned upgrade item the coins can pay, or the slots' notice.
class UpgradeScreenButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UpgradeScreenButton, KestrumEngine::CorvaneBehaviour)

public:
    void OnClicked();
    void Update() { RefreshBadge(); }
    void RefreshBadge();

    KestrumEngine::GameObject* badge = nullptr;
    bool jumpToPage = false;
    int32_t page = 0;
};

// A page tab of the upgrade screen: the slot feature's tab opens once the slots were introduced, a
// hero kind's tab once a hero of the kind has a level; its badge shows what waits on the page.
class UpgradeTabButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UpgradeTabButton, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update() { RefreshBadge(); }
    void OnClicked();
    void RefreshLock();
    void OnHeroUnlocked(HeroUnlockedArgs*) { RefreshLock(); }
    void SetUnlocked(bool value);
    // A kind without an upgrade item leaves the badge off.
    void RefreshBadge();

    static constexpr int32_t kSlotsIntroducedFlag = 0;

    bool isSlotTab = false;
    int32_t kind = 0;
    ScrollSnap* pager = nullptr;
    int32_t page = 0;
    KestrumEngine::GameObject* unlockedObject = nullptr;
    KestrumEngine::GameObject* lockedObject = nullptr;
    KestrumEngine::GameObject* badge = nullptr;

private:
    System::MulticastDelegate* unlockedHandler = nullptr;
};
