/*
 * Writes "owned / total" into a text label. The total is the length of the catalogue's definition
 * array, and the owned figure counts roster heroes above level 0. Enabling subscribes to the
 * unlock event and recounts at once, which covers unlocks made while the label was disabled.
 */
#include "Game/Views/Creatures/HeroViews/HeroCountLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

void HeroCountLabel::OnEnable()
{
    // Kept in a field because OnDisable must hand the same delegate to Disconnect.
    unlockedHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroUnlockedEvent>(), this, "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
    Refresh();
}

void HeroCountLabel::OnDisable()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
}

void HeroCountLabel::Refresh()
{
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    // A missing catalogue or definition array gives 0, so the label then reads "0 / 0".
    const int32_t total = KestrumEngine::Object::op_Implicit(catalog) && catalog->definitions != nullptr
                              ? static_cast<int32_t>(catalog->definitions->GetLength())
                              : 0;
    // Roster entries at level 0 are not owned and do not count.
    int32_t owned = 0;
    for (HeroState* hero : *Game::get_Progress()->get_Heroes()->get_Heroes())
        if (hero != nullptr && hero->get_Level() > 0)
            ++owned;
    // With 12 owned and 10 in the catalogue, min gives "10 / 10".
    const std::string text = std::to_string(std::min(owned, total)) + kSeparator + std::to_string(total);
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(corvane::String::New(text.c_str()));
}

CORVANE_DEFINE_CLASS(HeroCountLabel, GameAssembly, "", "HeroCountLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnHeroUnlocked))
