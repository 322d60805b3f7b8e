// Loading scores: the platform's top score of a leaderboard and the loads of GcLeaderboard objects,
// whose state outlives the object's Dispose while a load is on its way.

#include "Classes/Kestrum/GameCenterAchievements.h"
#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <cmath>
#include <ctime>

namespace
{
// Rises in NewLoadState and falls when the last reference to a state goes. Atomic because that
// last release may happen on a service thread.
std::atomic<int32_t> s_LiveStates{0};

// Creates script strings, so the calling thread must belong to the script runtime. The score load
// calls it inside its GameCenterThreadScope.
void FillScore(GcScoreData& record, const gamekit::Score& score)
{
    record.category = GameCenterScriptString(&score.leaderboardIdentifier);
    // The 64-bit score travels as two 32-bit halves. 5000000000 gives valueHigh 1 and valueLow
    // 705032704, since 4294967296 + 705032704 is the score. The unsigned casts keep the low bits
    // as they are, so -1 becomes -1 in both halves.
    record.valueLow = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score.value)));
    record.valueHigh = static_cast<int32_t>(score.value >> 32);
    record.date = GameCenterDateSeconds(score.date);
    record.formattedValue = GameCenterScriptString(&score.formattedValue);
    record.playerID = GameCenterScriptString(&score.playerId);
    record.rank = static_cast<int32_t>(score.rank);
}

// A method of the owner, found by name on its class, with exceptions logged; false when the
// method is missing or (checked) takes another number of arguments.
template<class AddArguments>
bool InvokeOwnerMethod(ScriptingObjectPtr owner, const char* name, bool checked, AddArguments addArguments)
{
    // The owner may have been collected: while the players of a load are fetched, the state holds
    // it by a weak handle alone.
    if (owner == nullptr)
        return false;
    ScriptingInvocation invocation(ScriptingObjectGetClass(owner), name);
    invocation.object = owner;
    addArguments(invocation.arguments);
    // The missing method is tested first, so Check runs on a method that was found. SetScores asks
    // for the check; the detail setters go by name alone.
    if (invocation.method.IsNull() || (checked && !invocation.Check()))
        return false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // True means that the call was made, even if the script method threw.
    return true;
}

// Hands over what comes beside the score list. Each call finishes before InvokeOwnerMethod
// returns, so the structs and the title may live in this frame and be passed by address.
void LeaderboardDetails(ScriptingObjectPtr owner, const gamekit::LeaderboardAnswer& answer)
{
    if (answer.localPlayerScore)
    {
        GcScoreData local;
        FillScore(local, *answer.localPlayerScore);
        InvokeOwnerMethod(owner, "SetLocalScore", false,
                          [&local](ScriptingArguments& arguments) { arguments.AddStruct(&local); });
    }
    uint32_t maxRange = answer.maxRange;
    InvokeOwnerMethod(owner, "SetMaxRange", false,
                      [&maxRange](ScriptingArguments& arguments) { arguments.AddStruct(&maxRange); });
    // A missing title, or one that is not valid UTF-8, becomes an empty string, so SetTitle still
    // gets a string.
    const std::string title = answer.title ? NSStringToStdString(&*answer.title) : std::string();
    InvokeOwnerMethod(owner, "SetTitle", false,
                      [&title](ScriptingArguments& arguments) { arguments.AddString(title.c_str()); });
}

// The shared step of every score load. With a state, the load belongs to that GcLeaderboard: the
// state is held until the answer, and the owner is kept alive by a strong handle meanwhile.
void LoadLeaderboardScores(std::shared_ptr<ServiceLeaderboard> leaderboard, LeaderboardLoadState* state,
                           bool fromGcLeaderboard)
{
    ScriptingGCHandle keepOwner = 0;
    if (state != nullptr)
    {
        // Taken before the request goes out, because the answer runs on another thread and Dispose
        // may drop the object's own reference first. The count goes from 1 to 2 here; whichever of
        // Dispose and the answer comes second frees the state.
        RetainLeaderboardLoadState(*state);
        // The state's own handle is weak and would let the object be collected during the load,
        // leaving SetScores without a target.
        keepOwner = ScriptingGCHandleNew(ScriptingGCHandleGetTarget(state->owner), GCHandleKind::kNormal);
    }
    // Set before the request. Set after it, a quick answer could clear the flag first and the
    // leaderboard would seem to load forever.
    leaderboard->loading = true;
    GameKitService().LoadScores(leaderboard->query, [leaderboard, state, keepOwner,
                                                     fromGcLeaderboard](const gamekit::LeaderboardAnswer* answer,
                                                                        const gamekit::Error& error) {
        // Cleared before script code is called, so a script that asks GcLeaderboardIsLoading from
        // SetScores gets false.
        leaderboard->loading = false;
        {
            // Attaches the service's thread to the script runtime for the arrays, strings and
            // calls below. If that fails, the one thing left to do is to queue a callback, which
            // touches native memory alone.
            GameCenterThreadScope scope;
            if (scope)
            {
                if (state != nullptr && state->disposed)
                {
                    // The object was disposed or loads again: nothing is written to it. The
                    // platform's callback still hears that this load came to nothing.
                    QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
                }
                else
                {
                    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
                    ScriptingClassPtr klass = classes != nullptr ? classes->gcScoreData : nullptr;
                    // An error counts as no scores. A load that succeeds with an empty list also
                    // has count 0, but it takes the success path below and reports 1.
                    const size_t count = answer != nullptr && !error ? answer->scores.size() : 0;
                    ScriptingArrayPtr array =
                        klass != nullptr ? ScriptingArrayNew(klass, static_cast<int64_t>(count)) : nullptr;
                    // The array is also null when the script class is not available; such a load
                    // ends like a failed one, logged as "unknown error" if the service gave no
                    // error.
                    if (error || answer == nullptr || array == nullptr)
                    {
                        LogStringF("Failed to load scores %s\n", error ? error->c_str() : "unknown error");
                        if (fromGcLeaderboard)
                            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
                    }
                    else
                    {
                        for (size_t i = 0; i < count; ++i)
                        {
                            const gamekit::Score& score = answer->scores[i];
                            LogStringF("Nr %d: %s - %s - %s\n", static_cast<int>(i), score.playerId.c_str(),
                                       score.formattedValue.c_str(), GameCenterDateText(score.date).c_str());
                            // The record is written straight into the array's memory, so
                            // sizeof(GcScoreData) must equal the element size on the script side.
                            FillScore(
                                *static_cast<GcScoreData*>(ScriptingArrayElementAddress(array, i, sizeof(GcScoreData))),
                                score);
                        }
                        if (fromGcLeaderboard)
                        {
                            ScriptingObjectPtr owner = ScriptingGCHandleGetTarget(keepOwner);
                            // Scores first, then the details, and the callback last. The callback
                            // waits in the queue for a later delivery, so the script object is
                            // filled by the time it hears of success.
                            InvokeOwnerMethod(owner, "SetScores", true,
                                              [array](ScriptingArguments& arguments) { arguments.AddArray(array); });
                            LeaderboardDetails(owner, *answer);
                            QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
                        }
                    }
                    // The top score skips the queue and goes to the platform class from this
                    // thread. After an error the array is empty; it is null if it could not be
                    // made.
                    if (!fromGcLeaderboard)
                        InvokeGameCenterPlatformMethod("ScoreLoaderCallbackWrapper", array);
                }
            }
            else if (fromGcLeaderboard)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        }
        // These two lines run on every path, including the one without a script thread, and undo
        // the handle and the reference taken before the request. A top-score load arrives here
        // with handle 0 and a null state.
        ScriptingGCHandleFree(keepOwner);
        ReleaseLeaderboardLoadState(state);
    });
}

// The object's state for a new load. A state the object already has is let go: a load still on
// its way with it drops its result.
LeaderboardLoadState* NewLoadState(ScriptingObjectPtr self)
{
    if (auto* previous = static_cast<LeaderboardLoadState*>(GetNativeRecord(self)))
    {
        // Marked before the reference is dropped, so a load that still holds the state sees the
        // flag. With one load on its way the count falls from 2 to 1 here, and that load's answer
        // frees the state.
        previous->disposed = true;
        SetNativeRecord(self, nullptr);
        ReleaseLeaderboardLoadState(previous);
    }
    // A new record and not the old one with its flag cleared: clearing it would let the earlier
    // load deliver its scores into the object again.
    auto* state = KS_NEW(LeaderboardLoadState, MemoryLabel::ScriptingNativeRuntime)();
    ++s_LiveStates;
    // Weak, because the object holds the state: a strong handle here would keep the object alive
    // for as long as its state.
    state->owner = ScriptingGCHandleNew(self, GCHandleKind::kWeak);
    SetNativeRecord(self, state);
    return state;
}

std::shared_ptr<ServiceLeaderboard> NewLeaderboard(const std::string& identifier)
{
    auto leaderboard = std::make_shared<ServiceLeaderboard>();
    leaderboard->query.identifier = identifier;
    return leaderboard;
}
}

// The caller must already hold a reference, or be sure that the object still holds its own; a
// count that reached zero cannot be revived.
void RetainLeaderboardLoadState(LeaderboardLoadState& state)
{
    state.references.fetch_add(1);
}

void ReleaseLeaderboardLoadState(LeaderboardLoadState* state)
{
    // fetch_sub returns the count before the subtraction, so exactly one caller sees 1 and goes on
    // to free. Null is accepted for loads without a state.
    if (state == nullptr || state->references.fetch_sub(1) != 1)
        return;
    ScriptingGCHandleFree(state->owner);
    KS_DELETE(state, MemoryLabel::ScriptingNativeRuntime);
    --s_LiveStates;
}

int32_t LiveLeaderboardLoadStateCount()
{
    return s_LiveStates;
}

void GameCenterLoadTopScore(const std::string& leaderboard)
{
    auto board = NewLeaderboard(leaderboard);
    board->query.timeScope = 2;
    board->query.rangeLocation = 1;
    board->query.rangeLength = 1;
    // Without a state no script object owns this load, so Dispose cannot cancel it and the result
    // goes to the platform class.
    LoadLeaderboardScores(board, nullptr, false);
}

void GcLeaderboardLoadScores(ScriptingObjectPtr self, const std::string& leaderboard, int32_t rangeStart,
                             int32_t rangeLength, int32_t playerScope, int32_t timeScope)
{
    LeaderboardLoadState* state = NewLoadState(self);
    auto board = NewLeaderboard(leaderboard);
    board->query.timeScope = static_cast<int64_t>(timeScope);
    board->query.playerScope = static_cast<int64_t>(playerScope);
    board->query.rangeLocation = static_cast<int64_t>(rangeStart);
    board->query.rangeLength = static_cast<int64_t>(rangeLength);
    {
        // The lock guards the pointer, which the main thread reads and resets while a service
        // thread may store it. It is stored before the load starts, so GcLeaderboardIsLoading can
        // follow the load from its beginning.
        std::lock_guard<std::mutex> lock(state->lock);
        state->leaderboard = board;
    }
    LoadLeaderboardScores(board, state, true);
}

void GcLeaderboardLoadScoresWithUsers(ScriptingObjectPtr self, const std::string& leaderboard, int32_t timeScope,
                                      ScriptingArrayPtr playerIds)
{
    LeaderboardLoadState* state = NewLoadState(self);
    // Copied to native strings now, on the calling thread, because the lists are used after this
    // native has returned.
    const std::vector<std::string> ids = ScriptStringArrayToIds(playerIds);
    // The same query for both systems: places 1 to 10 of the leaderboard. It captures by value
    // because on the newer system it runs in a later answer.
    auto configure = [leaderboard, timeScope](ServiceLeaderboard& board) {
        board.query.identifier = leaderboard;
        board.query.rangeLocation = 1;
        board.query.rangeLength = 10;
        board.query.playerScope = 0;
        board.query.timeScope = static_cast<int64_t>(timeScope);
    };
    if (!GameKitService().IsNewerSystem())
    {
        auto board = std::make_shared<ServiceLeaderboard>();
        board->query.playerIds = ids;
        configure(*board);
        {
            std::lock_guard<std::mutex> lock(state->lock);
            state->leaderboard = board;
        }
        LoadLeaderboardScores(board, state, true);
        return;
    }
    // The newer system makes the leaderboard from the players themselves, once they are loaded.
    RetainLeaderboardLoadState(*state);
    // Two requests in a row, each with its own reference. The object holds 1, this step makes it 2
    // and the score load 3; the release below and the score answer bring it back to 1.
    GameKitService().LoadPlayers(
        ids, [state, configure](const std::vector<gamekit::Player>* players, const gamekit::Error& error) {
            // A failed player load does not end the request. The board goes on without player IDs,
            // and the score load's answer gives the script its callback.
            auto board = std::make_shared<ServiceLeaderboard>();
            if (error || players == nullptr)
                LogStringF("Failed to init leaderboard with player ids %s\n", error ? error->c_str() : "unknown error");
            else
            {
                std::vector<std::string> loaded;
                for (const gamekit::Player& player : *players)
                    loaded.push_back(player.playerId);
                board->query.playerIds = std::move(loaded);
            }
            configure(*board);
            {
                // If Dispose ran in the meantime, the board lands in a state the object no longer
                // points to, and the score load drops its result on the disposed flag.
                std::lock_guard<std::mutex> lock(state->lock);
                state->leaderboard = board;
            }
            LoadLeaderboardScores(board, state, true);
            // Given back after LoadLeaderboardScores has taken its own reference, so the count
            // cannot reach zero between the two.
            ReleaseLeaderboardLoadState(state);
        });
}

bool GcLeaderboardIsLoading(ScriptingObjectPtr self)
{
    auto* state = static_cast<LeaderboardLoadState*>(GetNativeRecord(self));
    if (state == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(state->lock);
    // Both tests happen under the lock, so the leaderboard cannot be reset between them. No
    // leaderboard, as while the players are still being fetched, reads as not loading.
    return state->leaderboard != nullptr && state->leaderboard->loading;
}

void GcLeaderboardDispose(ScriptingObjectPtr self)
{
    auto* state = static_cast<LeaderboardLoadState*>(GetNativeRecord(self));
    if (state == nullptr)
        return;
    // Cleared first, so a second Dispose finds no record and returns, and the reference is not
    // dropped twice.
    SetNativeRecord(self, nullptr);
    state->disposed = true;
    {
        std::lock_guard<std::mutex> lock(state->lock);
        // A running load has its own shared pointer to the leaderboard and can still finish with
        // it.
        state->leaderboard.reset();
    }
    ReleaseLeaderboardLoadState(state);
}
