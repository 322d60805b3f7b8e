/*
 * Answers the session questions about another player: highest stage, timed purchase and records by
 * zone. A session joins a backend profile, which supplies the identifier and picture, with a
 * progress object of its own that the other queries read. New creates both links, and
 * LoadStageFrom then fills the stage part from a backend. The queries use account and progress
 * unchecked, so a session has to come from New.
 */
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <algorithm>

// Gives null, with an error logged, when there is no account, so callers must check the result
// before using it.
RemotePlayerSession* RemotePlayerSession::New(BackendProfile* account)
{
    if (account == nullptr)
    {
        GameLog::Error(corvane::String::New(kMissingAccountError));
        return nullptr;
    }
    auto* session = static_cast<RemotePlayerSession*>(corvane::NewObject(corvane::ClassOf<RemotePlayerSession>()));
    session->Construct(account, false);
    session->progress = RemoteProgress::New();
    return session;
}

corvane::String* RemotePlayerSession::get_AccountId()
{
    return account->get_Identifier();
}

void RemotePlayerSession::LoadStageFrom(IKeyValueBackend* backend)
{
    progress->LoadStageFrom(backend);
}

// The sprite is made from the profile's picture on first need and kept for later calls. The
// fallback is returned but not stored, so a picture that turns up later is still used.
KestrumEngine::Sprite* RemotePlayerSession::GetAvatarSprite(KestrumEngine::Sprite* fallback)
{
    if (KestrumEngine::Object::op_Implicit(avatarSprite))
        return avatarSprite;
    auto* picture = dynamic_cast<KestrumEngine::Texture2D*>(account->get_Picture());
    if (!KestrumEngine::Object::op_Implicit(picture))
        return fallback;
    avatarSprite = WholeTextureSprite(picture);
    return avatarSprite;
}

// A stored -3 is reported as 0, while 12 stays 12.
int32_t RemotePlayerSession::GetHighestStage()
{
    // Another player's data is outside input: a stage below the first is none.
    return std::max(progress->get_Stage()->get_HighestStage(), 0);
}

bool RemotePlayerSession::HasPurchase()
{
    return progress->get_PurchaseState()->IsProductActive(kTimedPurchaseId);
}

// The zone number is cast to ZoneId unchanged here and in the two methods below, so callers pass
// the enumeration's own values.
bool RemotePlayerSession::HasRecord(int32_t zone)
{
    return progress->get_ExtraRecords()->HasBestTime(static_cast<ZoneId>(zone));
}

float RemotePlayerSession::GetRecordValue(int32_t zone)
{
    return progress->get_ExtraRecords()->GetBestTime(static_cast<ZoneId>(zone));
}

int32_t RemotePlayerSession::GetRecordCount(int32_t zone)
{
    return progress->get_ExtraRecords()->GetHighest(static_cast<ZoneId>(zone));
}

CORVANE_DEFINE_CLASS(RemotePlayerSession, GameAssembly, "", "RemotePlayerSession", corvane::kClassPublic,
                     CORVANE_FIELD(avatarSprite, corvane::kFieldPrivate),
                     CORVANE_FIELD(progress, corvane::kFieldPrivate), CORVANE_METHOD(GetHighestStage),
                     CORVANE_METHOD(IsTimedPurchaseActive), CORVANE_METHOD(HasZoneBestTime),
                     CORVANE_METHOD(GetZoneBestTime), CORVANE_METHOD(GetZoneHighest), CORVANE_METHOD(HasRecord),
                     CORVANE_METHOD(GetRecordValue), CORVANE_METHOD(GetRecordCount))
