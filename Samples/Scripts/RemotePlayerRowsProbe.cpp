/*
 * Builds a saved-data dictionary, an account and a session for each player in a small table, then
 * binds the session to the row of the same position. The progress models write the dictionary and
 * the session reads it back, so the two sides must agree on keys and formats. The walk ends when
 * the players or the rows run out, and the number of rows bound is logged.
 */
#include "Samples/Scripts/RemotePlayerRowsProbe.h"

#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Views/Scenes/Session/RemotePlayerRow.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace Showcase
{
namespace remote_player_rows_probe
{
// One sample player: bestTime and highest go into the record of the probed zone, purchase adds a
// timed purchase, and pictured gives the account the probe's picture.
struct Player
{
    const char* id;
    const char* name;
    int32_t stage;
    float bestTime;
    int32_t highest;
    bool purchase;
    bool pictured;
};

// The zone shown is stages 11 to 20, so stages 25 and 22 lie past it and 14 inside it.
constexpr Player kPlayers[] = {{"p-ada", "Ada", 25, 0.0f, 7, true, true},
                               {"p-bo", "Bo", 22, 95.0f, 0, false, false},
                               {"p-cy", "Cy", 14, 0.0f, 0, false, false}};

// The player's saved data as their own models write it.
DictionaryBackend* DownloadOf(const Player& player)
{
    // The store is laid over this dictionary, so what the models write through the store is what
    // the caller gets back.
    DictionaryBackend* download = DictionaryBackend::New(DictionaryBackend::Entries::New());
    KeyValueStore* theirs = KeyValueStore::New(download);
    StageProgressModel* stage = StageProgressModel::New(theirs, true);
    stage->highestStage = player.stage;
    stage->currentStage = player.stage;
    // The stages above are set straight on the model; Write is what puts them in the store.
    stage->Write();
    ZoneTimeRecord* record = ZoneTimeRecord::New();
    record->bestTime = player.bestTime;
    record->highest = player.highest;
    ZoneBestTimes::New(theirs, true)->records->Set(static_cast<ZoneId>(RemotePlayerRowsProbe::kZone), record);
    // The time is an hour ahead of the run itself, so the purchase is still running whenever the
    // sample is played.
    if (player.purchase)
        theirs->Set<System::DateTime>(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId),
                                      System::DateTime::get_UtcNow().AddHours(1));
    return download;
}
}

void RemotePlayerRowsProbe::Start()
{
    using namespace remote_player_rows_probe;
    int32_t bound = 0;
    for (const Player& player : kPlayers)
    {
        // Two rows would take Ada and Bo and log 2; no array at all logs 0.
        if (rows == nullptr || bound >= rows->get_Length())
            break;
        BackendProfile* account =
            BackendProfile::New(corvane::String::New(player.id), corvane::String::New(player.name));
        if (player.pictured)
            account->picture = picture;
        RemotePlayerSession* session = RemotePlayerSession::New(account);
        DictionaryBackend* download = DownloadOf(player);
        // The session is filled from the download before Bind, so the row is given a session that
        // already has its stage, record and purchase.
        session->LoadStageFrom(download);
        session->get_Progress()->LoadRecordFrom(download, kZone);
        session->get_Progress()->LoadPurchaseFrom(download, SessionBase::kTimedPurchaseId);
        RemotePlayerRow* row = (*rows)[bound];
        row->Bind(session, kZone);
        // The increment comes first, so the row at position 0 shows 1, and the same step moves on
        // to the next row.
        row->ShowIndex(++bound);
    }
    KestrumEngine::Debug::Log(
        corvane::String::New(("RemotePlayerRowsProbe: rows bound " + std::to_string(bound)).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::RemotePlayerRowsProbe, SamplesAssembly, "Showcase", "RemotePlayerRowsProbe",
                     corvane::kClassPublic, CORVANE_FIELD(rows, corvane::kFieldPublic),
                     CORVANE_FIELD(picture, corvane::kFieldPublic), CORVANE_METHOD(Start))
