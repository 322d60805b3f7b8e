/*
 * Shows one session's result in one zone. Bind stores the session and takes its picture anew, then
 * Refresh stores the zone and fills the labels; ShowIndex is called separately once the list's
 * order is known. The zone checks read the stored session and index, so they give the right answer
 * only after a Bind or Refresh for that zone.
 */
#include "Game/Views/Scenes/Session/RemotePlayerRow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

using corvane::Required;
using KestrumEngine::Object;

namespace
{
// Fills a localized text with one number; the value is boxed because the arguments travel as an
// array of objects.
corvane::String* Formatted(const char* key, int32_t value)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    arguments->UncheckedAt(0) = corvane::Box(corvane::ClassOf<int32_t>(), &value);
    return Localization::Format(corvane::String::New(key), arguments);
}
}

void RemotePlayerRow::Bind(SessionBase* bound, int32_t zone)
{
    session = bound;
    // Forced, so that a recycled row takes the new session's picture. The unforced call inside
    // Refresh then keeps that picture, or tries again if there was none.
    RefreshAvatar(true);
    Refresh(zone);
}

void RemotePlayerRow::Show(::Text& label, bool shown)
{
    ObjectActivation::SetActiveIfChanged(label.get_gameObject(), shown);
}

void RemotePlayerRow::Refresh(int32_t zone)
{
    // Set before anything else, since the marks, times and zone checks below all use it.
    index = zone;
    RefreshAvatar(false);
    ::Text& main = Required(mainLabel);
    ::Text& name = Required(nameLabel);
    if (session == nullptr)
    {
        Show(main, false);
        Show(name, false);
        ObjectActivation::SetActiveIfChanged(&Required(badgeObject), false);
        return;
    }
    Show(main, true);
    // Switched off first and on again only in the branch with a mark, so a row that had a mark in
    // the last zone does not keep its count.
    ObjectActivation::SetActiveIfChanged(&Required(countObject), false);
    const int32_t count = session->GetZoneHighest(index);
    // The first case that holds wins. With no mark and no best time, a player inside the zone
    // whose highest stage is 57 gets the stage text with 57; one who has not reached the zone, or
    // is already past it, gets no main label.
    if (count > 0)
    {
        main.set_text(Localization::Get(corvane::String::New(kHighestTitleKey)));
        Required(countLabel).set_text(Formatted(kHighestCountKey, count));
        ObjectActivation::SetActiveIfChanged(countObject, true);
    }
    else if (session->HasZoneBestTime(index))
        main.set_text(session->FormatZoneBestTime(index));
    else if (!IsSecondCheck() || IsFirstCheck())
        Show(main, false);
    else
        main.set_text(Formatted(kStageKey, session->GetHighestStage()));
    Show(name, true);
    name.set_text(Required(session->GetDisplayName()).ToUpperInvariant());
    ObjectActivation::SetActiveIfChanged(&Required(badgeObject), session->IsTimedPurchaseActive());
}

void RemotePlayerRow::RefreshAvatar(bool forced)
{
    // While no picture has been found, each Refresh looks again, so one that arrives late still
    // appears. Once held, it changes only through a forced call.
    if (!forced && Object::op_Implicit(avatarSprite))
        return;
    // A row bound anew never keeps the picture of the session it showed before.
    avatarSprite = nullptr;
    // A picture of another texture type casts to null and ends in the default avatar, as does a
    // missing session.
    auto* picture = session == nullptr ? nullptr : dynamic_cast<KestrumEngine::Texture2D*>(session->GetPicture());
    if (Object::op_Implicit(picture))
        avatarSprite = WholeTextureSprite(picture);
    Required(avatarImage).set_sprite(Object::op_Implicit(avatarSprite) ? avatarSprite : defaultAvatar);
}

void RemotePlayerRow::ShowIndex(int32_t rank)
{
    ::Text& label = Required(indexLabel);
    // Depends on the index set by Refresh, so the row must be refreshed for the zone first. Rank 3
    // is shown as "3.".
    const bool shown = IsSecondCheck();
    Show(label, shown);
    if (shown)
        label.set_text(corvane::String::New((std::to_string(rank) + kRankSuffix).c_str()));
}

StageRef* RemotePlayerRow::GetStage()
{
    // The stage is taken in group 0, unlike the side stages, which use group 1. A session is
    // required.
    return StageRef::New(0, Required(session).GetHighestStage());
}

bool RemotePlayerRow::CheckZone(bool past)
{
    GameData* data = GameData::get_Instance();
    ZoneDefinition* zone =
        Object::op_Implicit(data) && data->zoneTable != nullptr ? data->zoneTable->Get(index) : nullptr;
    // Without game data or a definition for the index both checks are false, and the session is
    // not touched. A panel sorting by such a zone hides all its rows.
    if (zone == nullptr)
        return false;
    const int32_t stage = GetStage()->get_Number();
    // Completed answers IsFirstCheck and unlocked answers IsSecondCheck, both judged by the
    // player's highest stage.
    return past ? zone->IsCompleted(stage) : zone->IsUnlocked(stage);
}

bool RemotePlayerRow::IsFirstCheck()
{
    return CheckZone(true);
}

bool RemotePlayerRow::IsSecondCheck()
{
    return CheckZone(false);
}

CORVANE_DEFINE_CLASS(RemotePlayerRow, GameAssembly, "", "RemotePlayerRow", corvane::kClassPublic,
                     CORVANE_FIELD(avatarImage, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultAvatar, corvane::kFieldPublic),
                     CORVANE_FIELD(mainLabel, corvane::kFieldPublic), CORVANE_FIELD(indexLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(countObject, corvane::kFieldPublic),
                     CORVANE_FIELD(countLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(badgeObject, corvane::kFieldPublic), CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_FIELD(index, corvane::kFieldPrivate), CORVANE_FIELD(avatarSprite, corvane::kFieldPrivate),
                     CORVANE_METHOD(Bind), CORVANE_METHOD(Refresh), CORVANE_METHOD(RefreshAvatar),
                     CORVANE_METHOD(ShowIndex))
