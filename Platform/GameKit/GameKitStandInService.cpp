// The game service of the stand-in: the local player, players with photos, achievements and their
// descriptions, scores and leaderboards, answered on worker threads.

#include "Platform/GameKit/GameKitStandIn.h"

#include <algorithm>
#include <utility>

namespace gamekit
{
namespace
{
constexpr int kAnswerWorkerCount = 2;

// The standard heap functions keep the largest element in front, so "later" is treated as smaller
// to bring the earliest answer there. With equal due times the lower sequence wins: 7 runs before
// 8.
bool AnswerAfter(const auto& left, const auto& right)
{
    return left.due != right.due ? left.due > right.due : left.sequence > right.sequence;
}
}

// Callers often hold m_Lock here, so the lock order is m_Lock, then m_AnswerLock. Code holding
// m_AnswerLock must not take m_Lock.
void GameKitStandIn::Post(std::chrono::milliseconds delay, std::function<void()> run)
{
    std::lock_guard<std::mutex> lock(m_AnswerLock);
    // An empty list means first use or a finished stop. The stop flag must be cleared before the
    // threads start, or they could leave as soon as the queue is empty. They block on m_AnswerLock
    // until this answer is queued.
    if (m_AnswerWorkers.empty())
    {
        m_Stopping = false;
        for (int i = 0; i < kAnswerWorkerCount; ++i)
            m_AnswerWorkers.emplace_back([this] { WorkerLoop(); });
    }
    m_Answers.push_back({std::chrono::steady_clock::now() + delay, m_NextSequence++, std::move(run)});
    std::push_heap(m_Answers.begin(), m_Answers.end(),
                   [](const Answer& a, const Answer& b) { return AnswerAfter(a, b); });
    // Workers may be sleeping until a later answer is due; waking them makes them look at the new
    // front, which may be due sooner.
    m_AnswerReady.notify_all();
}

// Each pass looks at the queue afresh after any wait, so spurious wake-ups and newly queued
// earlier answers need no special handling. The lock is held except while waiting and while an
// answer runs.
void GameKitStandIn::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_AnswerLock);
    for (;;)
    {
        // A stop does not discard queued answers: workers leave only once the queue is empty,
        // after waiting out the remaining delays.
        if (m_Stopping && m_Answers.empty())
            return;
        if (m_Answers.empty())
        {
            m_AnswerReady.wait(lock);
            continue;
        }
        // A copy is needed, since the wait releases the lock and another thread may then change
        // the vector that holds the front element.
        const auto due = m_Answers.front().due;
        if (std::chrono::steady_clock::now() < due)
        {
            m_AnswerReady.wait_until(lock, due);
            continue;
        }
        std::pop_heap(m_Answers.begin(), m_Answers.end(),
                      [](const Answer& a, const Answer& b) { return AnswerAfter(a, b); });
        std::function<void()> run = std::move(m_Answers.back().run);
        m_Answers.pop_back();
        // Counted before the lock is released, so that a popped but unfinished answer still holds
        // back WaitForAnswers.
        ++m_Running;
        // The handler runs unlocked so that it can make further requests, which take this lock in
        // Post.
        lock.unlock();
        run();
        // Destroys the handler and its captured data before the answer counts as done, and outside
        // the lock, as their destructors may run arbitrary code.
        run = nullptr;
        lock.lock();
        --m_Running;
        // An answer requested by the handler is already queued at this point, so a chain of
        // requests does not look finished between its links.
        if (m_Answers.empty() && m_Running == 0)
            m_AnswersDone.notify_all();
    }
}

// Must not be called from a handler: the answer that is running keeps m_Running above zero, so the
// wait would not end.
void GameKitStandIn::WaitForAnswers()
{
    std::unique_lock<std::mutex> lock(m_AnswerLock);
    m_AnswersDone.wait(lock, [this] { return m_Answers.empty() && m_Running == 0; });
}

// Leaves m_AnswerWorkers empty, which is what tells the next Post to start new threads. The joins
// happen after the lock is released because the workers need it to leave their loop.
void GameKitStandIn::StopAnswerWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_AnswerLock);
        m_Stopping = true;
        m_AnswerReady.notify_all();
        workers.swap(m_AnswerWorkers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Expects the caller to hold m_Lock and does not take it itself; the mutex is not recursive.
Error GameKitStandIn::FailureOf(Request request) const
{
    auto found = m_Failures.find(request);
    return found != m_Failures.end() ? Error(found->second) : Error();
}

// The caller must hold m_Lock for as long as it uses the pointer, which leads into m_Players and
// can dangle once a player is added. If an identifier was added twice, the first one is found.
const Player* GameKitStandIn::FindPlayer(const std::string& playerId) const
{
    for (const Player& player : m_Players)
        if (player.playerId == playerId)
            return &player;
    return nullptr;
}

void GameKitStandIn::SetInstalled(bool installed)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Installed = installed;
}

bool GameKitStandIn::IsInstalled() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Installed;
}

void GameKitStandIn::SetNewerSystem(bool newer)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_NewerSystem = newer;
}

bool GameKitStandIn::IsNewerSystem() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_NewerSystem;
}

void GameKitStandIn::SetLocalPlayerDetails(std::string alias, bool underage)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Alias = std::move(alias);
    m_Underage = underage;
}

std::string GameKitStandIn::LocalPlayerAlias() const
{
    // The service tells the alias only once the player is signed in.
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Authenticated ? m_Alias : std::string();
}

bool GameKitStandIn::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Underage;
}

void GameKitStandIn::SetSignIn(SignIn mode)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SignIn = mode;
}

void GameKitStandIn::SetAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AnswerDelay = delay;
}

// A second call for the same request replaces the text. An empty text still counts as a failure,
// because FailureOf tests for the entry and not its content.
void GameKitStandIn::SetFailure(Request request, std::string error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Failures[request] = std::move(error);
}

void GameKitStandIn::SetReportRaises(bool raises)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ReportRaises = raises;
}

void GameKitStandIn::AddPlayer(Player player)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Players.push_back(std::move(player));
}

void GameKitStandIn::AddAchievementDescription(AchievementDescription description)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Descriptions.push_back(std::move(description));
}

void GameKitStandIn::SetStoredAchievements(std::vector<Achievement> achievements)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Achievements = std::move(achievements);
}

std::vector<Achievement> GameKitStandIn::StoredAchievements() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Achievements;
}

void GameKitStandIn::AddScore(Score score)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scores.push_back(std::move(score));
}

// Creates the entry or overwrites it. Only the range and title are kept here; LoadScores works out
// the scores from m_Scores.
void GameKitStandIn::SetLeaderboardDetails(std::string identifier, uint32_t maxRange, std::optional<std::string> title)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LeaderboardAnswer& details = m_LeaderboardDetails[std::move(identifier)];
    details.maxRange = maxRange;
    details.title = std::move(title);
}

// A set failure takes precedence over the sign-in mode, so no view is shown then. Immediate
// success reports without changing m_Authenticated: the handler is called without error even if
// nobody is signed in.
void GameKitStandIn::Authenticate(AuthenticateHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kAuthenticate);
    if (failure || m_SignIn == SignIn::kImmediate)
    {
        // Signed out at the time of the request, not when the answer arrives.
        if (failure)
            m_Authenticated = false;
        Post(m_AnswerDelay, [handler, failure] { handler(false, failure); });
        return;
    }
    const bool success = m_SignIn == SignIn::kViewThenSuccess;
    const auto delay = m_AnswerDelay;
    // The delay applies twice: with 100 ms the view shows after about 100 ms and the outcome
    // follows about 100 ms after that handler returns. The copied value keeps both steps equal if
    // the setting changes in between.
    Post(delay, [this, handler, success, delay] {
        handler(true, Error());
        // The user completes the view a moment later.
        Post(delay, [this, handler, success] {
            {
                // The state is updated before the handler is told, and the lock is released first,
                // so the handler can read IsAuthenticated and see the outcome.
                std::lock_guard<std::mutex> inner(m_Lock);
                m_Authenticated = success;
            }
            handler(false, success ? Error() : Error("The requested operation has been cancelled."));
        });
    });
}

// The list is copied at request time, so players added during the delay do not appear. On failure
// the handler gets null; with no friends it gets a pointer to an empty list. The pointer is valid
// only during the call, as the list lives in the queued answer.
void GameKitStandIn::LoadFriendPlayers(PlayersHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kLoadFriends);
    std::vector<Player> friends;
    for (const Player& player : m_Players)
        if (player.isFriend)
            friends.push_back(player);
    Post(m_AnswerDelay,
         [handler, failure, friends = std::move(friends)] { handler(failure ? nullptr : &friends, failure); });
}

void GameKitStandIn::LoadFriendIds(IdsHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kLoadFriends);
    std::vector<std::string> ids;
    for (const Player& player : m_Players)
        if (player.isFriend)
            ids.push_back(player.playerId);
    Post(m_AnswerDelay, [handler, failure, ids = std::move(ids)] { handler(failure ? nullptr : &ids, failure); });
}

// Unknown identifiers are dropped without an error and repeated ones repeat: asking for a, x, a
// with only a known gives a, a.
void GameKitStandIn::LoadPlayers(std::vector<std::string> playerIds, PlayersHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kLoadPlayers);
    std::vector<Player> players;
    for (const std::string& id : playerIds)
        if (const Player* player = FindPlayer(id))
            players.push_back(*player);
    Post(m_AnswerDelay,
         [handler, failure, players = std::move(players)] { handler(failure ? nullptr : &players, failure); });
}

// The photo's own delay is added to the general one: 20 ms and 50 ms make 70 ms. An unknown player
// is answered like one without a photo.
void GameKitStandIn::LoadPhoto(std::string playerId, ImageHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::optional<Image> photo;
    std::chrono::milliseconds delay = m_AnswerDelay;
    Error failure = FailureOf(Request::kLoadPhoto);
    if (const Player* player = FindPlayer(playerId))
    {
        photo = player->photo;
        delay += player->photoDelay;
    }
    // A failure set by SetFailure keeps its own text.
    if (!photo && !failure)
        failure = Error("The player has no photo.");
    // The handler gets either a photo or an error, not both.
    if (failure)
        photo.reset();
    Post(delay, [handler, photo = std::move(photo), failure] { handler(photo, failure); });
}

void GameKitStandIn::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kLoadAchievementDescriptions);
    Post(m_AnswerDelay,
         [handler, failure, descriptions = m_Descriptions] { handler(failure ? nullptr : &descriptions, failure); });
}

// No Request value covers these images, so a missing image or an unknown identifier is the only
// cause of an error here.
void GameKitStandIn::LoadAchievementImage(std::string identifier, ImageHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::optional<Image> image;
    std::chrono::milliseconds delay = m_AnswerDelay;
    for (const AchievementDescription& description : m_Descriptions)
        if (description.identifier == identifier)
        {
            image = description.image;
            delay += description.imageDelay;
        }
    const Error failure = image ? Error() : Error("The achievement has no image.");
    Post(delay, [handler, image = std::move(image), failure] { handler(image, failure); });
}

void GameKitStandIn::LoadAchievements(AchievementsHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kLoadAchievements);
    Post(m_AnswerDelay,
         [handler, failure, achievements = m_Achievements] { handler(failure ? nullptr : &achievements, failure); });
}

// The stored state changes at once and only the answer is delayed, so StoredAchievements shows the
// progress before the handler is called.
void GameKitStandIn::ReportAchievement(Achievement achievement, ReportHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Thrown before anything is recorded or queued, so the handler is not called for this report.
    if (m_ReportRaises)
        throw ReportException("The achievement could not be handed to the service.");
    const Error failure = FailureOf(Request::kReportAchievement);
    // Recorded even when the request is set to fail, since the list shows what was handed over and
    // not what was accepted.
    m_ReportedAchievements.push_back(achievement);
    if (!failure)
    {
        // Replaces the entry with the same identifier as a whole, so reporting 40 percent after 60
        // leaves 40.
        auto stored = std::find_if(m_Achievements.begin(), m_Achievements.end(),
                                   [&](const Achievement& a) { return a.identifier == achievement.identifier; });
        if (stored != m_Achievements.end())
            *stored = achievement;
        else
            m_Achievements.push_back(achievement);
    }
    Post(m_AnswerDelay, [handler, failure] { handler(failure); });
}

// Clears only the stored progress; the record of reported achievements stays. A set failure leaves
// the progress as it was.
void GameKitStandIn::ResetAchievements(ReportHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kResetAchievements);
    if (!failure)
        m_Achievements.clear();
    Post(m_AnswerDelay, [handler, failure] { handler(failure); });
}

// One failure applies to the whole batch: its scores are still recorded as reported, but none
// reaches the leaderboards.
void GameKitStandIn::ReportScores(std::vector<Score> scores, ReportHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const Error failure = FailureOf(Request::kReportScore);
    for (const Score& score : scores)
    {
        m_ReportedScores.push_back(score);
        if (!failure)
            m_Scores.push_back(score);
    }
    Post(m_AnswerDelay, [handler, failure] { handler(failure); });
}

// Ranks the whole leaderboard first and filters afterwards, so a score keeps its overall rank even
// when the query names only some players. The query is recorded even if the answer will be a
// failure.
void GameKitStandIn::LoadScores(LeaderboardQuery query, LeaderboardHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queries.push_back(query);
    const Error failure = FailureOf(Request::kLoadScores);
    LeaderboardAnswer answer;
    auto details = m_LeaderboardDetails.find(query.identifier);
    std::vector<Score> board;
    for (const Score& score : m_Scores)
        if (score.leaderboardIdentifier == query.identifier)
            board.push_back(score);
    // The highest value comes first, and the stable sort keeps equal values in the order they were
    // added. Values 50, 80, 80 become 80, 80, 50 with ranks 1, 2, 3; ties do not share a rank.
    std::stable_sort(board.begin(), board.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
    for (size_t i = 0; i < board.size(); ++i)
        board[i].rank = static_cast<int64_t>(i) + 1;
    for (const Score& score : board)
    {
        // Taken before the filters below, so the local player's score is given even outside the
        // range or the named players. The first match in sorted order is that player's best.
        if (score.playerId == m_PlayerId && !m_PlayerId.empty() && !answer.localPlayerScore)
            answer.localPlayerScore = score;
        if (query.playerIds &&
            std::find(query.playerIds->begin(), query.playerIds->end(), score.playerId) == query.playerIds->end())
            continue;
        // The end of the range is exclusive: location 2 with length 3 takes ranks 2, 3 and 4.
        if (score.rank >= query.rangeLocation && score.rank < query.rangeLocation + query.rangeLength)
            answer.scores.push_back(score);
    }
    // Details that were set win, even with a range of 0. Otherwise it is the size of the whole
    // leaderboard, before the player and range filters.
    answer.maxRange =
        details != m_LeaderboardDetails.end() ? details->second.maxRange : static_cast<uint32_t>(board.size());
    if (details != m_LeaderboardDetails.end())
        answer.title = details->second.title;
    Post(m_AnswerDelay,
         [handler, failure, answer = std::move(answer)] { handler(failure ? nullptr : &answer, failure); });
}

std::vector<Achievement> GameKitStandIn::ReportedAchievements() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ReportedAchievements;
}

std::vector<Score> GameKitStandIn::ReportedScores() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ReportedScores;
}

std::vector<LeaderboardQuery> GameKitStandIn::LeaderboardQueries() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queries;
}
}
