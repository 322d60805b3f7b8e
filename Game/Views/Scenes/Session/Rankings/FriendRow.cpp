/*
 * Fills the rows and zone headers of the friend ranking from session and zone data. Bind does most
 * of the work and also stores the stage that FriendsPanel sorts by; position, striping and marker
 * are set through separate calls, because they depend on the list around the row. Labels and
 * images are tested for life before use, so a prefab may leave some of them out.
 */
#include "Game/Views/Scenes/Session/Rankings/FriendRow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace friend_row
{
// False for null and also for an engine object that was destroyed while a pointer to it remained.
bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

void SetText(::Text* label, corvane::String* text)
{
    if (Alive(label))
        label->set_text(text);
}
}

// Can be called again on a row that showed another player, as FriendsPanel does with pooled rows.
// Name, picture and markers are therefore written each time, even when they end up empty or
// hidden.
void FriendRow::Bind(SessionBase* bound)
{
    // Stored first because IsOfferActive, called at the end, reads the field and not the
    // parameter.
    session = bound;
    BackendProfile* profile = bound != nullptr ? bound->GetDisplayProfile() : nullptr;
    // The default picture stands unless a live texture is found below, so a reused row never keeps
    // the previous player's picture.
    KestrumEngine::Sprite* sprite = defaultPicture;
    corvane::String* name = corvane::String::Empty();
    if (profile != nullptr)
    {
        const int32_t highest = bound->GetHighestStage();
        // The zone comes from the highest stage reached; a stage that belongs to no zone leaves
        // the zone label empty.
        ZoneDefinition* zone = StageProgressModel::ZoneOf(StageRef::New(0, highest));
        friend_row::SetText(zoneLabel, zone != nullptr
                                           ? corvane::String::New(std::to_string(zone->get_Number()).c_str())
                                           : corvane::String::Empty());
        // A highest stage of 12 shows "12"; a player at 0 gets an empty label, and the stage group
        // is hidden with it.
        friend_row::SetText(stageLabel, highest >= 1 ? corvane::String::New(std::to_string(highest).c_str())
                                                     : corvane::String::Empty());
        ObjectActivation::SetActiveIfChanged(stageGroup, highest > 0);
        // FriendsPanel's Refresh orders the rows of a zone by this value, so Bind has to run
        // before that sort.
        sortStage = highest;
        name = bound->GetDisplayName();
        // Only a Texture2D can be turned into a sprite here; a picture of another kind gives null
        // from the cast and the default stays.
        auto* texture = dynamic_cast<KestrumEngine::Texture2D*>(profile->get_Picture());
        if (friend_row::Alive(texture))
            sprite = WholeTextureSprite(texture);
    }
    // The localized fallback is used only when the name is null or empty, and only for the local
    // player; a friend without a name keeps an empty label.
    if (corvane::String::IsNullOrEmpty(name) && bound != nullptr && bound->get_IsLocalPlayer())
        name = Localization::Get(corvane::String::New(kLocalPlayerKey));
    friend_row::SetText(nameLabel, name != nullptr ? name : corvane::String::Empty());
    if (friend_row::Alive(picture))
        picture->set_sprite(sprite);
    ObjectActivation::SetActiveIfChanged(localMarker, bound != nullptr && bound->get_IsLocalPlayer());
    ObjectActivation::SetActiveIfChanged(offerMarker, IsOfferActive());
}

// False for a row that has no session bound.
bool FriendRow::IsOfferActive()
{
    return session != nullptr && session->IsTimedPurchaseActive();
}

// The number is boxed because the formatter takes an array of objects; position 3 gives "3.".
void FriendRow::SetPosition(int32_t position)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    arguments->UncheckedAt(0) = corvane::Box(corvane::ClassOf<int32_t>(), &position);
    friend_row::SetText(positionLabel, StringUtil::SafeFormat(corvane::String::New(kPositionFormat), arguments));
}

void FriendRow::SetAlternate(bool on)
{
    if (friend_row::Alive(background))
        background->set_enabled(on);
}

// Switches the same marker that Bind sets, so a later Bind replaces what was chosen here.
void FriendRow::SetMarkerShown(bool shown)
{
    ObjectActivation::SetActiveIfChanged(localMarker, shown);
}

// The index is kept even when no zone is found for it; only the label is then empty.
void FriendZoneGroup::SetZone(int32_t index)
{
    zoneIndex = index;
    GameData* data = GameData::get_Instance();
    // The game data can be absent or have no zone table, and both cases count as no zone.
    ZoneDefinition* zone =
        friend_row::Alive(data) && data->zoneTable != nullptr ? data->zoneTable->Get(index) : nullptr;
    friend_row::SetText(label, zone != nullptr ? zone->get_DisplayName() : corvane::String::Empty());
}

CORVANE_DEFINE_CLASS(FriendRow, GameAssembly, "", "FriendRow", corvane::kClassPublic,
                     CORVANE_FIELD(picture, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultPicture, corvane::kFieldPublic),
                     CORVANE_FIELD(positionLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(zoneLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(stageLabel, corvane::kFieldPublic), CORVANE_FIELD(background, corvane::kFieldPublic),
                     CORVANE_FIELD(localMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(stageGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(offerMarker, corvane::kFieldPublic), CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_FIELD(sortStage, corvane::kFieldPrivate), CORVANE_METHOD(Bind),
                     CORVANE_METHOD(get_SortStage), CORVANE_METHOD(set_SortStage), CORVANE_METHOD(IsOfferActive),
                     CORVANE_METHOD(SetPosition), CORVANE_METHOD(SetAlternate), CORVANE_METHOD(SetMarkerShown))
CORVANE_DEFINE_CLASS(FriendZoneGroup, GameAssembly, "", "FriendZoneGroup", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(zoneIndex, corvane::kFieldPrivate),
                     CORVANE_METHOD(SetZone))
