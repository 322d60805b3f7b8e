/*
 * Update waits for the player's progress, then counts its own frames: the first one sets up the
 * icons, balances and bar, and a later one adds a third currency. Both loggers run at the end of
 * each of those frames and read the bar that the first one made. They rebuild their text every
 * time and compare it with the last one logged, so unchanged frames stay silent.
 */
#include "Samples/Scripts/CurrencyBarProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Views/Scenes/Currencies/CurrencyBar.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace
{
constexpr char kBarProbe[] = "CurrencyBarProbe";
}

namespace Showcase
{
void CurrencyBarProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    // Returning before the counter moves makes frame 0 the first frame with progress, not the
    // first of the scene.
    if (progress == nullptr)
        return;
    CurrencyBalances* balances = progress->get_CurrencyBalances();
    if (frames == 0)
    {
        // The icons go into the shared definitions before the bar is created, so they are in place
        // when it is built.
        CurrencyDefinition::GetById(CurrencyId::EffectBurn)->Icon = gemIcon;
        CurrencyDefinition::GetById(CurrencyId::EffectFreeze)->Icon = coinIcon;
        CurrencyDefinition::GetById(CurrencyId::EffectGlow)->Icon = gemIcon;
        balances->Add(CurrencyDefinition::GetById(CurrencyId::EffectBurn), 3.0);
        balances->Add(CurrencyDefinition::GetById(CurrencyId::EffectFreeze), 1.0);
        bar = CurrencyBar::GetOrCreate(barPrefab);
    }
    else if (frames == kGlowFrame)
        balances->Add(CurrencyDefinition::GetById(CurrencyId::EffectGlow), 12.0);
    // Setup runs at count 0, so the test against kGlowFrame succeeds on the tenth update after it.
    ++frames;
    LogItems();
    LogPopup();
}

void CurrencyBarProbe::LogItems()
{
    if (!KestrumEngine::Object::op_Implicit(bar) || bar->items == nullptr)
        return;
    std::string line;
    for (CurrencyBarItem* item : *bar->items)
    {
        if (!KestrumEngine::Object::op_Implicit(item) || item->definition == nullptr)
            continue;
        // A missing or inactive label is logged as "-", so hiding or showing an amount counts as a
        // change even when its text stays the same.
        const bool amountShown = KestrumEngine::Object::op_Implicit(item->amountLabel) &&
                                 item->amountLabel->get_gameObject()->get_activeSelf();
        // The separator is added only once the line has content: keys A and B, with a label
        // reading 3 and a hidden one, give "A 3, B -".
        line += (line.empty() ? "" : ", ") + probe_log::TextOf(item->definition->Key) + " " +
                (amountShown ? probe_log::TextOf(item->amountLabel->get_text()) : "-");
    }
    corvane::String* items = corvane::String::New(line.c_str());
    if (corvane::String::op_Equality(items, shownItems))
        return;
    shownItems = items;
    probe_log::Log(kBarProbe, "items " + line);
}

void CurrencyBarProbe::LogPopup()
{
    // Without a bar the popup is taken as null, which the next test turns away.
    CurrencyInfoPopup* popup = KestrumEngine::Object::op_Implicit(bar) ? bar->popup : nullptr;
    if (!KestrumEngine::Object::op_Implicit(popup) || !popup->get_IsVisible())
        return;
    // Header and name are joined before the comparison, so a change in either one logs a new line.
    corvane::String* named = corvane::String::New(
        (probe_log::TextOf(popup->headerText->get_text()) + ": " + probe_log::TextOf(popup->nameText->get_text()))
            .c_str());
    if (corvane::String::op_Equality(named, shownPopup))
        return;
    shownPopup = named;
    probe_log::Log(kBarProbe, "popup " + probe_log::TextOf(named));
}
}

CORVANE_DEFINE_CLASS(Showcase::CurrencyBarProbe, SamplesAssembly, "Showcase", "CurrencyBarProbe", corvane::kClassPublic,
                     CORVANE_FIELD(barPrefab, corvane::kFieldPublic), CORVANE_FIELD(gemIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(coinIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(bar, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(frames, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownItems, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownPopup, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Update))
