#pragma once

#include "Game/Model/Scenes/Session/SessionBase.h"

class IKeyValueBackend;
class RemoteProgress;
namespace KestrumEngine
{
class Sprite;
}

// Another player beside the player's own progress: their account and a private copy of three of
// their models, filled from their downloaded saved data.
class RemotePlayerSession : public SessionBase
{
    CORVANE_CLASS(RemotePlayerSession, SessionBase)

public:
    // A missing account is logged and gives no session, so that a list of players skips it.
    static RemotePlayerSession* New(BackendProfile* account);

    RemoteProgress* get_Progress() { return progress; }
    void set_Progress(RemoteProgress* value) { progress = value; }
    corvane::String* get_AccountId();
    void LoadStageFrom(IKeyValueBackend* backend);
    // The account's picture as a sprite, made once; the fallback (never kept) while it has none.
    KestrumEngine::Sprite* GetAvatarSprite(KestrumEngine::Sprite* fallback);
    int32_t GetHighestStage() override;
    bool HasPurchase();
    // The zone's best time; a stored time below 0.1 is none (0), one below 1 counts as 1, and the
    // record keeps the repaired time.
    bool HasRecord(int32_t zone);
    float GetRecordValue(int32_t zone);
    // The zone's highest mark; 0 without a record.
    int32_t GetRecordCount(int32_t zone);

    // The session queries the rows ask.
    bool IsTimedPurchaseActive() override { return HasPurchase(); }
    bool HasZoneBestTime(int32_t zone) override { return HasRecord(zone); }
    float GetZoneBestTime(int32_t zone) override { return GetRecordValue(zone); }
    int32_t GetZoneHighest(int32_t zone) override { return GetRecordCount(zone); }

    static constexpr char kMissingAccountError[] = "A remote player without an account is skipped";

    KestrumEngine::Sprite* avatarSprite = nullptr;
    RemoteProgress* progress = nullptr;
};
