/*
 * Shows one levelled entry and carries out the player's action on it. Open passes a request to the
 * screen loader; OnOpen takes the entry from it, fills the texts and ends in RefreshActions, which
 * sets the groups, prices and button that depend on whether the entry is taken. While the screen
 * is enabled, the model's three entry events run RefreshActions again. OnAction levels up a taken
 * entry or takes an untaken one, and OnReset asks through a message screen whose answer comes back
 * to OnResetAnswered.
 */
#include "Game/Views/TapLoop/LevelledEntryScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
corvane::String* EntryText(const char* text)
{
    return corvane::String::New(text);
}

// Labels, parts and the icon are optional on this screen: these helpers skip one that is not set,
// so callers need no check of their own.
void SetEntryText(::Text* label, corvane::String* text)
{
    if (Object::op_Implicit(label))
        label->set_text(text);
}

void ShowEntryPart(KestrumEngine::GameObject* part, bool shown)
{
    if (Object::op_Implicit(part))
        part->SetActive(shown);
}

void ShowEntryLabel(::Text* label, bool shown)
{
    if (Object::op_Implicit(label))
        label->get_gameObject()->SetActive(shown);
}

corvane::String* FormatWith(const char* key, corvane::Object* argument)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = argument;
    return Localization::Format(EntryText(key), arguments);
}

// The argument array holds objects, so the number is boxed before it is passed on.
corvane::String* FormatWithNumber(const char* key, int32_t number)
{
    return FormatWith(key, corvane::Box(corvane::ClassOf<int32_t>(), &number));
}

// Goes through Required at both steps, so callers get a reference to the model and never handle a
// null one.
LevelledEntriesModel& Entries()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_LevelledEntries());
}
}

// The entry is stored unchecked; OnOpen is where a null one is refused.
LevelledEntryRequest* LevelledEntryRequest::New(LevelledEntry* entry)
{
    auto* request = static_cast<LevelledEntryRequest*>(corvane::NewObject(corvane::ClassOf<LevelledEntryRequest>()));
    request->entry = entry;
    return request;
}

void LevelledEntryScreen::Open(LevelledEntryRequest* request)
{
    ScreenLoader::Open(get_StaticSceneName(), request);
}

corvane::String* LevelledEntryScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void LevelledEntryScreen::OnEnable()
{
    // The three events share one method, OnEntryChanged, found by its name and its one parameter,
    // so a rename must change the string too. A handler field that is already set skips its event,
    // which keeps a repeated enable from connecting it twice.
    for (auto [event, handler] : {std::pair{&LevelledEntriesModel::EntryLevelled, &levelledHandler},
                                  std::pair{&LevelledEntriesModel::EntryTaken, &takenHandler},
                                  std::pair{&LevelledEntriesModel::EntryReset, &resetHandler}})
    {
        if (*handler != nullptr)
            continue;
        *handler = EventSubscription::HandlerOf(corvane::ClassOf<LevelledEntryEvent>(), this, "OnEntryChanged", 1);
        EventSubscription::Connect(*event, *handler);
    }
    // Told only after the handlers are connected, so a listener that changes an entry in response
    // already finds this screen listening.
    if (Shown != nullptr)
        Shown->Invoke();
}

void LevelledEntryScreen::OnDisable()
{
    Unregister();
    EventSubscription::Disconnect(LevelledEntriesModel::EntryLevelled, levelledHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryTaken, takenHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::EntryReset, resetHandler);
    if (ScreenEvents::EntriesScreenHidden != nullptr)
        ScreenEvents::EntriesScreenHidden->Invoke();
}

void LevelledEntryScreen::OnOpen(ScreenArgs* args)
{
    // The cast gives null for null arguments as well as for arguments of another type, so both are
    // raised before any label is touched.
    request = dynamic_cast<LevelledEntryRequest*>(args);
    if (request == nullptr)
        corvane::Raise(nullptr);
    entry = request->entry;
    LevelledEntry& shown = corvane::Required(entry);
    // The definition may be missing: the icon is then cleared, and the maximum level and the
    // second stat are hidden.
    LevelledEntryDefinition* definition = shown.definition;
    SetEntryText(nameLabel, shown.get_Name());
    SetEntryText(descriptionLabel, shown.get_Description());
    SetEntryText(statLabel, shown.GetStatText());
    if (Object::op_Implicit(icon))
        icon->set_sprite(definition != nullptr ? definition->icon : nullptr);
    SetEntryText(statValueLabel, shown.GetValueText(false));
    SetEntryText(levelLabel, FormatWithNumber(kLevelKey, shown.level));
    SetEntryText(maxLevelLabel, FormatWithNumber(kMaxLevelKey, shown.MaxLevel()));
    ShowEntryLabel(maxLevelLabel, definition != nullptr && definition->hasMaximum);
    const bool second = definition != nullptr && definition->hasSecondStat;
    // The second stat is read only when the definition has one. Otherwise its labels keep their
    // old text, which does not show because both are switched off below.
    if (second)
    {
        StatBonusRow* row = shown.GetStatRow(true);
        SetEntryText(secondStatLabel, row != nullptr ? row->get_Name() : corvane::String::Empty());
        SetEntryText(secondStatValueLabel, shown.GetValueText(true));
    }
    ShowEntryLabel(secondStatLabel, second);
    ShowEntryLabel(secondStatValueLabel, second);
    const bool timeCapped = shown.get_Id() == kTimeCapEntry;
    ShowEntryLabel(timeCapLabel, timeCapped);
    // Only the entry whose id is kTimeCapEntry shows the time cap. The cap is in seconds: 108000
    // is 30 hours and reads as one day and six hours.
    if (timeCapped)
    {
        const double cap = Progression::GetElapsedTimeCap(Game::get_Progress());
        SetEntryText(timeCapLabel,
                     FormatWith(kTimeCapKey, TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(cap),
                                                                        TimeFormat::kHoursUnit, kTimeCapParts, false)));
    }
    // Comes last because it works from the entry field set above, not from the arguments.
    RefreshActions();
}

// Reads everything again from the entry and the progress, so it can run at any time after OnOpen.
// The entry an event names is not compared with this one, so a change to another entry also
// updates the prices and the button here.
void LevelledEntryScreen::RefreshActions()
{
    LevelledEntry& shown = corvane::Required(entry);
    // An entry backed by a purchase has no action here: both groups are hidden, and the labels and
    // button are left as they are.
    if (shown.IsPurchaseBacked())
    {
        ShowEntryPart(takenGroup, false);
        ShowEntryPart(untakenGroup, false);
        return;
    }
    const bool taken = shown.IsActive();
    ShowEntryPart(takenGroup, taken);
    ShowEntryPart(takenOnlyA, taken);
    ShowEntryPart(takenOnlyB, taken);
    ShowEntryPart(untakenGroup, !taken);
    SetEntryText(actionLabel, Localization::Get(EntryText(taken ? kLevelUpKey : kTakeKey)));
    LevelledEntriesModel& entries = Entries();
    // A taken entry costs its next level; an untaken one is priced at the slot after those already
    // there, so with 2 slots the price is UnlockCost(3).
    const double price = taken ? shown.NextCost() : LevelledEntriesModel::UnlockCost(entries.get_Slots() + 1);
    SetEntryText(costLabel, NumberFormat::FormatShort(EntryText(kPriceFormat), price));
    // Entries has already required the progress, so it is used here without another check.
    CurrencyAccount* account = corvane::Required(Game::get_Progress()->get_Wallet()).get_CurrencyKind1();
    // A balance equal to the price is enough: 50 pays for 50. Without an account the button is
    // disabled.
    if (Object::op_Implicit(actionButton))
        actionButton->set_interactable(account != nullptr && price <= account->get_Balance());
    SetEntryText(resetPriceLabel, NumberFormat::FormatShort(EntryText(kPriceFormat), shown.ResetPrice()));
    const bool canLevelUp = shown.CanLevelUp();
    // The level-up group and the maxed marker are opposites, so exactly one of them is switched
    // on, whether the entry is taken or not.
    ShowEntryPart(levelUpGroup, canLevelUp);
    ShowEntryPart(maxedMarker, !canLevelUp);
}

// Decides by the entry's state at the press, not by what the labels last showed.
void LevelledEntryScreen::OnAction()
{
    LevelledEntry& shown = corvane::Required(entry);
    LevelledEntriesModel& entries = Entries();
    if (shown.IsActive())
    {
        // The screen stays open after this, and nothing is redrawn here: the refresh comes through
        // OnEntryChanged.
        entries.LevelUp(&shown);
        return;
    }
    // The screen prices an untaken entry at the next slot, and the game offers slots nowhere else:
    // without a free one the press buys it first, or nothing happens when it cannot be paid.
    if (!entries.HasFreeSlot() && !entries.UnlockSlot())
        return;
    // Closes only when the entry was really taken; a refused take leaves the screen open.
    if (entries.Take(&shown))
        CloseNow(true);
}

// Only asks the question; nothing is reset until OnResetAnswered receives true. The handler finds
// that method by name and its one parameter, so the string must follow a rename.
void LevelledEntryScreen::OnReset()
{
    LevelledEntry& shown = corvane::Required(entry);
    auto* answered = static_cast<ScreenClosedCallback*>(
        EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnResetAnswered", 1));
    MessageScreen::Args* args = MessageScreen::Args::New(Localization::Get(EntryText(kResetTitleKey)),
                                                         FormatWith(kResetBodyKey, shown.get_Name()), answered);
    args->confirmLabel = Localization::Get(EntryText(kResetConfirmKey));
    args->tint = priceColour;
    args->hasTint = true;
    MessageScreen::Open(args);
}

// Runs later, when the message screen is answered, so the entry is checked again instead of being
// assumed. A refusal leaves both the entry and this screen as they were.
void LevelledEntryScreen::OnResetAnswered(bool confirmed)
{
    if (!confirmed || entry == nullptr)
        return;
    Entries().ResetEntry(entry);
    CloseNow(true);
}

// OnEntryChanged and OnResetAnswered are listed here as methods; the handlers above refer to them
// by these names.
CORVANE_DEFINE_CLASS(LevelledEntryRequest, GameAssembly, "", "LevelledEntryRequest", corvane::kClassPublic,
                     CORVANE_FIELD(entry, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    LevelledEntryScreen, GameAssembly, "", "LevelledEntryScreen", corvane::kClassPublic,
    CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(descriptionLabel, corvane::kFieldPublic),
    CORVANE_FIELD(statLabel, corvane::kFieldPublic), CORVANE_FIELD(secondStatLabel, corvane::kFieldPublic),
    CORVANE_FIELD(actionLabel, corvane::kFieldPublic), CORVANE_FIELD(costLabel, corvane::kFieldPublic),
    CORVANE_FIELD(resetPriceLabel, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
    CORVANE_FIELD(actionButton, corvane::kFieldPublic), CORVANE_FIELD(levelUpGroup, corvane::kFieldPublic),
    CORVANE_FIELD(takenOnlyA, corvane::kFieldPublic), CORVANE_FIELD(takenOnlyB, corvane::kFieldPublic),
    CORVANE_FIELD(statValueLabel, corvane::kFieldPublic), CORVANE_FIELD(secondStatValueLabel, corvane::kFieldPublic),
    CORVANE_FIELD(priceColour, corvane::kFieldPublic), CORVANE_FIELD(levelLabel, corvane::kFieldPublic),
    CORVANE_FIELD(maxLevelLabel, corvane::kFieldPublic), CORVANE_FIELD(takenGroup, corvane::kFieldPublic),
    CORVANE_FIELD(untakenGroup, corvane::kFieldPublic), CORVANE_FIELD(timeCapLabel, corvane::kFieldPublic),
    CORVANE_FIELD(maxedMarker, corvane::kFieldPublic), CORVANE_FIELD(request, corvane::kFieldPrivate),
    CORVANE_FIELD(entry, corvane::kFieldPrivate), CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(takenHandler, corvane::kFieldPrivate), CORVANE_FIELD(resetHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Shown, corvane::kFieldPublic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(OnOpen), CORVANE_METHOD(RefreshActions), CORVANE_METHOD(OnEntryChanged), CORVANE_METHOD(OnAction),
    CORVANE_METHOD(OnReset), CORVANE_METHOD(OnResetAnswered), CORVANE_METHOD(OnCloseButton),
    CORVANE_METHOD(get_SceneName))
