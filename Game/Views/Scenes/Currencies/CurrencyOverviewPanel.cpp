/*
 * Builds the currency overview from a prefab and keeps its rows in step with the running game.
 * Create copies the panel and calls Fill, which spawns a row per catalogue definition; from then
 * on Refresh only rewrites amounts in those rows and never adds or removes any. Balance and reset
 * events lead to Refresh while the panel is enabled, and Show refreshes before it enables the
 * panel. The grant count is static, so the panel sets it and the rows read it without holding a
 * pointer to each other.
 */
#include "Game/Views/Scenes/Currencies/CurrencyOverviewPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/BalanceEntry.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

namespace
{
// An engine object can be destroyed while a pointer to it remains, so a plain null test would not
// be enough for the parts and rows held here.
bool OverviewPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Null without a progress. AmountsOf accepts that and gives zeros, whereas Fill stops at it.
CurrencyBalances* RunningBalances()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr ? progress->get_CurrencyBalances() : nullptr;
}

// The balance and the spent total of the definition's currency; 0 and 0 without an entry.
void AmountsOf(CurrencyBalances* balances, CurrencyDefinition* definition, double& amount, double& spent)
{
    // Both results are set before the lookup, so each early miss (no balances, no definition, no
    // entry) still leaves the caller with 0 and 0.
    amount = 0.0;
    spent = 0.0;
    BalanceEntry* entry = nullptr;
    if (balances != nullptr && definition != nullptr &&
        balances->get_Entries()->TryGetValue(definition->currencyId, &entry) && entry != nullptr)
    {
        amount = entry->amount;
        spent = entry->spent;
    }
}

// A copy of the prefab's object at the position; null when the prefab is gone.
KestrumEngine::GameObject* CopyOf(KestrumEngine::Component* prefab, const KestrumEngine::Vector3& position)
{
    // The prefab is tested first because its game object is read in the call below.
    if (!OverviewPartAlive(prefab))
        return nullptr;
    return dynamic_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(
        prefab->get_gameObject(), position, KestrumEngine::Quaternion::get_identity()));
}

// The copy's part of type T; null without a copy or a live part.
template<class T>
T* PartOf(KestrumEngine::GameObject* copy)
{
    // Takes the null that CopyOf returns, so callers can chain the two calls and test only the
    // final result.
    T* made = copy != nullptr ? copy->template GetComponent<T>() : nullptr;
    return OverviewPartAlive(made) ? made : nullptr;
}
}

// Copies the row, hangs it under the parent and fills it at once, so a returned row already shows
// its currency. A null result ends up as an empty slot in the panel's rows.
CurrencyOverviewRow* CurrencyOverviewRow::Spawn(CurrencyOverviewRow* prefab, CurrencyDefinition* shown,
                                                KestrumEngine::Transform* parent, double amount, double spent)
{
    // A row without a live parent stands at the origin on its own.
    const bool parented = OverviewPartAlive(parent);
    // The liveness of the parent is decided once, so the position and the parenting below cannot
    // disagree about it.
    KestrumEngine::GameObject* copy = CopyOf(prefab, parented ? parent->get_position() : KestrumEngine::Vector3{});
    if (copy != nullptr && parented)
        copy->get_transform()->SetParent(parent, false);
    CurrencyOverviewRow* row = PartOf<CurrencyOverviewRow>(copy);
    if (row != nullptr)
        row->Set(shown, amount, spent);
    return row;
}

// Binds the row to a definition and then writes the amounts. A null definition hides both the icon
// and the label, and a definition that is an item keeps its icon but hides the label.
void CurrencyOverviewRow::Set(CurrencyDefinition* shown, double amountValue, double spentValue)
{
    definition = shown;
    if (OverviewPartAlive(icon))
    {
        if (definition != nullptr)
            icon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(definition->Icon));
        // The object is switched in both directions, so a row that is set again with a real
        // definition gets back an icon hidden earlier.
        icon->get_gameObject()->SetActive(definition != nullptr);
    }
    if (OverviewPartAlive(amountLabel))
        amountLabel->get_gameObject()->SetActive(definition != nullptr && !definition->IsItem);
    // Runs for items too: the numbers are stored and the text is written even though the label is
    // hidden.
    SetAmounts(amountValue, spentValue);
}

// Changes numbers only and leaves the definition, icon and visibility alone, which lets the
// panel's Refresh call it repeatedly on a row already set.
void CurrencyOverviewRow::SetAmounts(double amountValue, double spentValue)
{
    // Not-a-number counts as 0 too.
    amount = amountValue > 0.0 ? amountValue : 0.0;
    // Negative totals become 0 as well, for example -5 gives 0, and the spent part is then left
    // out of the text.
    spent = spentValue > 0.0 ? spentValue : 0.0;
    // The fields are already stored here, so a row without a label still holds the right amounts.
    if (!OverviewPartAlive(amountLabel))
        return;
    // With an amount text of 250 and a spent text of 40 the label reads "250 (spent 40)"; with
    // nothing spent it reads just "250".
    corvane::String* text = NumberFormat::ToInvariantText(amount);
    if (spent > 0.0)
        text = corvane::String::Concat(text, corvane::String::Concat(corvane::String::New(kSpentBefore),
                                                                     NumberFormat::ToInvariantText(spent),
                                                                     corvane::String::New(kSpentAfter)));
    amountLabel->set_text(text);
}

// Grants the row's definition in the panel's current count. The label is not touched here; it
// changes when the panel's Refresh calls SetAmounts.
void CurrencyOverviewRow::OnAdd()
{
    PlayerProgress* progress = Game::progress;
    // Without a running progress there is no wallet, and the press does nothing.
    Wallet* wallet = progress != nullptr ? progress->get_Wallet() : nullptr;
    if (wallet != nullptr)
        wallet->AddByDefinition(definition, corvane::String::New(kAddSource), CurrencyOverviewPanel::get_Count());
}

// Values outside the range are pulled to the nearest end: 0 and -3 become 1, 5000 becomes 1000.
// The value is shared by every row and panel.
void CurrencyOverviewPanel::set_Count(int32_t value)
{
    count = std::clamp(value, 1, kMaxCount);
}

// The panel is filled only when the copy really carries a live panel part; otherwise the result is
// null.
CurrencyOverviewPanel* CurrencyOverviewPanel::Create(CurrencyOverviewPanel* prefab)
{
    CurrencyOverviewPanel* panel = PartOf<CurrencyOverviewPanel>(CopyOf(prefab, KestrumEngine::Vector3{}));
    if (panel != nullptr)
        panel->Fill();
    return panel;
}

// Needs both the catalogue and the balances. When either is missing it returns before rows is
// assigned, and Refresh does nothing as long as rows is null.
void CurrencyOverviewPanel::Fill()
{
    CurrencyDefinition::DefinitionList* definitions = CurrencyDefinition::GetAll();
    CurrencyBalances* balances = RunningBalances();
    if (definitions == nullptr || balances == nullptr)
        return;
    // Without a live row parent the rows are still made, each standing on its own.
    KestrumEngine::Transform* parent = OverviewPartAlive(rowParent) ? rowParent->get_transform() : nullptr;
    // One slot per definition, in catalogue order. A slot stays null when its row could not be
    // spawned, so readers of the array must test each entry.
    rows = corvane::Array<CurrencyOverviewRow*>::New(definitions->get_Count());
    for (int32_t i = 0; i < definitions->get_Count(); ++i)
    {
        CurrencyDefinition* definition = definitions->get_Item(i);
        double amount = 0.0;
        double spent = 0.0;
        AmountsOf(balances, definition, amount, spent);
        (*rows)[static_cast<size_t>(i)] = CurrencyOverviewRow::Spawn(rowPrefab, definition, parent, amount, spent);
    }
}

// Reads every balance again through the definition each row holds. Without balances all live rows
// fall to 0.
void CurrencyOverviewPanel::Refresh()
{
    if (rows == nullptr)
        return;
    CurrencyBalances* balances = RunningBalances();
    for (CurrencyOverviewRow* row : *rows)
    {
        if (!OverviewPartAlive(row))
            continue;
        double amount = 0.0;
        double spent = 0.0;
        AmountsOf(balances, row->get_Definition(), amount, spent);
        row->SetAmounts(amount, spent);
    }
}

// Makes the panel visible with current numbers. A panel that is already active is not refreshed
// again, but the count and the close control are reset on every call.
void CurrencyOverviewPanel::Show()
{
    if (!get_gameObject()->get_activeSelf())
    {
        // Balance events do not reach a disabled panel, so the amounts are caught up before it
        // appears.
        Refresh();
        get_gameObject()->SetActive(true);
    }
    // Each showing starts from a grant of 1, whatever count was chosen before.
    count = 1;
    if (OverviewPartAlive(closeControl))
        closeControl->set_interactable(true);
}

void CurrencyOverviewPanel::Hide()
{
    get_gameObject()->SetActive(false);
}

// Connects the two events that can change the shown amounts. The null tests keep a second call
// from connecting the same panel twice.
void CurrencyOverviewPanel::OnEnable()
{
    // A handler is kept only while it is connected.
    if (addedHandler == nullptr)
    {
        // The method is named by a string and its argument count, so renaming it or changing its
        // parameters must be matched here; 3 stands for the definition, the new flag and the
        // amount.
        addedHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<CurrencyBalanceAdded>(), this, "OnBalanceAdded", 3);
        EventSubscription::Connect(CurrencyBalances::Added, addedHandler);
    }
    if (resetHandler == nullptr)
    {
        resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnProgressReset", 0);
        EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
    }
}

// Ends the updates for the time the panel is disabled; the next Show makes up for what was missed.
void CurrencyOverviewPanel::OnDisable()
{
    EventSubscription::Disconnect(CurrencyBalances::Added, addedHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

// The arguments are ignored: all rows are read again, not just the one whose balance grew.
void CurrencyOverviewPanel::OnBalanceAdded(CurrencyDefinition*, bool, double)
{
    Refresh();
}

void CurrencyOverviewPanel::OnProgressReset()
{
    Refresh();
}

// Both event handler methods are listed below under the same names that OnEnable passes as
// strings.
CORVANE_DEFINE_CLASS(CurrencyOverviewRow, GameAssembly, "", "CurrencyOverviewRow", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(amount, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(spent, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(OnAdd))
CORVANE_DEFINE_CLASS(CurrencyOverviewPanel, GameAssembly, "", "CurrencyOverviewPanel", corvane::kClassPublic,
                     CORVANE_FIELD(rowParent, corvane::kFieldPublic), CORVANE_FIELD(rowPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(closeControl, corvane::kFieldPublic),
                     CORVANE_FIELD(rows, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Show), CORVANE_METHOD(Hide), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnBalanceAdded), CORVANE_METHOD(OnProgressReset), CORVANE_METHOD(get_Count),
                     CORVANE_METHOD(set_Count))
