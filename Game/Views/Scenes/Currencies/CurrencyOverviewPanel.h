#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyDefinition;
class CurrencyOverviewRow;
class Selectable;
class Text;
namespace KestrumEngine
{
class Component;
class Transform;
}
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class MulticastDelegate;
}

// One definition of the currency catalogue on the overview: its icon, its balance and what was
// spent of it; its add button grants the panel's count of it through the wallet.
class CurrencyOverviewRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyOverviewRow, KestrumEngine::CorvaneBehaviour)

public:
    // A copy of the prefab at the parent's position (the origin without one), parented without
    // keeping its world position; none without a prefab or for a prefab without a row.
    static CurrencyOverviewRow* Spawn(CurrencyOverviewRow* prefab, CurrencyDefinition* definition,
                                      KestrumEngine::Transform* parent, double amount, double spent);
    void Set(CurrencyDefinition* shown, double amount, double spent);
    void SetAmounts(double amount, double spent);
    CurrencyDefinition* get_Definition() { return definition; }
    void OnAdd();

    static constexpr char kSpentBefore[] = " (spent ";
    static constexpr char kSpentAfter[] = ")";
    static constexpr char kAddSource[] = "currency_overview";

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* amountLabel = nullptr;
    CurrencyDefinition* definition = nullptr;
    double amount = 0.0;
    double spent = 0.0;
};

// Every definition of the catalogue, currencies and items alike, with its balance and what was
// spent; refreshed while the panel is enabled whenever a balance grows, and after a progress reset,
// which takes balances back to 0 without telling each.
class CurrencyOverviewPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyOverviewPanel, KestrumEngine::CorvaneBehaviour)

public:
    static CurrencyOverviewPanel* Create(CurrencyOverviewPanel* prefab);
    void Fill();
    void Refresh();
    void Show();
    void Hide();
    void OnEnable();
    void OnDisable();
    void OnBalanceAdded(CurrencyDefinition* definition, bool isNew, double amount);
    void OnProgressReset();

    // What an add grants: 1 to 1000.
    static int32_t get_Count() { return count; }
    static void set_Count(int32_t value);

    KestrumEngine::Component* rowParent = nullptr;
    CurrencyOverviewRow* rowPrefab = nullptr;
    Selectable* closeControl = nullptr;
    corvane::Array<CurrencyOverviewRow*>* rows = nullptr;

    static constexpr int32_t kMaxCount = 1000;
    static inline int32_t count = 1;

private:
    System::MulticastDelegate* addedHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};
