#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gamekit
{
// What the game service answers to a request for the local player's identity-verification
// signature: the public key's address, the signature, the salt and the time stamp it signed, or
// an error text.
struct IdentityVerification
{
    std::string publicKeyUrl;
    std::vector<uint8_t> signature;
    std::vector<uint8_t> salt;
    uint64_t timestamp = 0;
    std::string error;
};

// A picture as the service hands it over: its size in points and its PNG encoding.
struct Image
{
    double width = 0;
    double height = 0;
    std::vector<uint8_t> png;
};

// A player the service knows. Without a photo, loading the photo fails.
struct Player
{
    std::string playerId;
    std::string alias;
    bool isFriend = false;
    std::optional<Image> photo;
    // How long the photo takes to arrive.
    std::chrono::milliseconds photoDelay{0};
};

struct Achievement
{
    std::string identifier;
    double percentComplete = 0;
    bool hidden = false;
    // Seconds since 1 January 1970.
    double lastReportedDate = 0;
    bool showsCompletionBanner = false;
    bool IsCompleted() const { return percentComplete >= 100; }
};

struct AchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int64_t maximumPoints = 0;
    // Without an image, loading it fails.
    std::optional<Image> image;
    std::chrono::milliseconds imageDelay{0};
};

struct Score
{
    std::string leaderboardIdentifier;
    int64_t value = 0;
    std::string formattedValue;
    std::string playerId;
    int64_t rank = 0;
    double date = 0;
};

// What a leaderboard load asks for.
struct LeaderboardQuery
{
    std::string identifier;
    int64_t timeScope = 0;
    int64_t playerScope = 0;
    int64_t rangeLocation = 1;
    int64_t rangeLength = 10;
    // Set when the leaderboard was made for these players only.
    std::optional<std::vector<std::string>> playerIds;
};

struct LeaderboardAnswer
{
    std::vector<Score> scores;
    std::optional<Score> localPlayerScore;
    uint32_t maxRange = 0;
    std::optional<std::string> title;
};

// The service's answer to a report or a request it refused: empty on success, else the error's
// localized description.
using Error = std::optional<std::string>;

// What the service raises when a report cannot even be handed over.
class ReportException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The requests that can be told to fail.
enum class Request
{
    kAuthenticate,
    kLoadFriends,
    kLoadPlayers,
    kLoadPhoto,
    kLoadAchievements,
    kLoadAchievementDescriptions,
    kReportAchievement,
    kResetAchievements,
    kReportScore,
    kLoadScores,
};

// How authentication goes: at once with the player's state, or through the sign-in view, which the
// user then completes or cancels.
enum class SignIn
{
    kImmediate,
    kViewThenSuccess,
    kViewThenCancel,
};

// The platform's game service on this host. The local player is whatever was set (none signed in
// unless a test or tool signs one in). A signature is made on a worker thread, as the service
// answers on a queue of its own: by a key made for this run (never a built-in one) over the
// player's identifier, the bundle identifier, the time stamp (milliseconds, big-endian) and a
// fresh 32-byte salt. The public key's address is a setting and is never fetched.
class GameKitStandIn
{
public:
    using VerificationHandler = std::function<void(const IdentityVerification&)>;

    static GameKitStandIn& Get();
    ~GameKitStandIn();

    void SetLocalPlayer(std::string playerId, bool authenticated);
    bool IsAuthenticated() const;
    std::string PlayerId() const;
    void SetBundleIdentifier(std::string identifier);
    std::string BundleIdentifier() const;
    void SetPublicKeyUrl(std::string url);

    // The next answers are this one instead of a signature, each after the delay.
    void ScriptAnswer(IdentityVerification answer, std::chrono::milliseconds delay);
    // The answer goes to the handler on a worker thread.
    void GenerateIdentityVerificationSignature(VerificationHandler handler);
    // The run's public key, DER-encoded, for checking a signature.
    std::vector<uint8_t> PublicKey();

    // Waits for the answers on their way and ends the answer workers, then forgets the player, the
    // script and the settings.
    void Reset();

    // The game service proper. Every answer below goes to its handler on one of two worker
    // threads, after the request's delay (answers due at the same time keep their order).
    using AuthenticateHandler = std::function<void(bool showsSignInView, const Error&)>;
    using PlayersHandler = std::function<void(const std::vector<Player>*, const Error&)>;
    using IdsHandler = std::function<void(const std::vector<std::string>*, const Error&)>;
    using ImageHandler = std::function<void(const std::optional<Image>&, const Error&)>;
    using AchievementsHandler = std::function<void(const std::vector<Achievement>*, const Error&)>;
    using DescriptionsHandler = std::function<void(const std::vector<AchievementDescription>*, const Error&)>;
    using ReportHandler = std::function<void(const Error&)>;
    using LeaderboardHandler = std::function<void(const LeaderboardAnswer*, const Error&)>;

    // Whether the service's framework exists on this system (it does not unless set).
    void SetInstalled(bool installed);
    bool IsInstalled() const;
    // A newer system answers the newer requests (the authenticate handler, friend players, score
    // reports by leaderboard identifier, leaderboards made for players); an older one only the
    // older forms. Newer by default.
    void SetNewerSystem(bool newer);
    bool IsNewerSystem() const;
    void SetLocalPlayerDetails(std::string alias, bool underage);
    std::string LocalPlayerAlias() const;
    bool IsUnderage() const;
    void SetSignIn(SignIn mode);
    void SetAnswerDelay(std::chrono::milliseconds delay);
    // Until Reset, the request answers with this error.
    void SetFailure(Request request, std::string error);
    // Until Reset, handing an achievement over raises ReportException.
    void SetReportRaises(bool raises);

    void AddPlayer(Player player);
    void AddAchievementDescription(AchievementDescription description);
    void SetStoredAchievements(std::vector<Achievement> achievements);
    std::vector<Achievement> StoredAchievements() const;
    void AddScore(Score score);
    void SetLeaderboardDetails(std::string identifier, uint32_t maxRange, std::optional<std::string> title);

    // The first answer calls the handler with the sign-in view when the mode asks for it; the
    // user's outcome follows as a second call without it.
    void Authenticate(AuthenticateHandler handler);
    void LoadFriendPlayers(PlayersHandler handler);
    void LoadFriendIds(IdsHandler handler);
    // The players of the IDs the service knows, in the order asked.
    void LoadPlayers(std::vector<std::string> playerIds, PlayersHandler handler);
    void LoadPhoto(std::string playerId, ImageHandler handler);
    void LoadAchievementDescriptions(DescriptionsHandler handler);
    void LoadAchievementImage(std::string identifier, ImageHandler handler);
    void LoadAchievements(AchievementsHandler handler);
    // Stores the progress (raises ReportException when told to).
    void ReportAchievement(Achievement achievement, ReportHandler handler);
    void ResetAchievements(ReportHandler handler);
    void ReportScores(std::vector<Score> scores, ReportHandler handler);
    // The scores of the leaderboard inside the query's range (ranks from 1), of its players only
    // when it names them.
    void LoadScores(LeaderboardQuery query, LeaderboardHandler handler);

    // What reached the service, in order.
    std::vector<Achievement> ReportedAchievements() const;
    std::vector<Score> ReportedScores() const;
    std::vector<LeaderboardQuery> LeaderboardQueries() const;
    // Blocks until no answer is due, including those that handlers asked for while answering.
    void WaitForAnswers();

    static constexpr char kDefaultPublicKeyUrl[] = "https://127.0.0.1/identity/public-key.cer";
    static constexpr char kDefaultBundleIdentifier[] = "net.kestrum.game";

private:
    IdentityVerification Sign(const std::string& playerId, const std::string& bundleId, const std::string& url);
    void JoinWorkers();

    struct Answer
    {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence;
        std::function<void()> run;
    };
    // Queues the answer after the delay; starts the two workers on first use.
    void Post(std::chrono::milliseconds delay, std::function<void()> run);
    void WorkerLoop();
    void StopAnswerWorkers();
    Error FailureOf(Request request) const;
    const Player* FindPlayer(const std::string& playerId) const;

    bool m_Installed = false;
    bool m_NewerSystem = true;
    std::string m_Alias;
    bool m_Underage = false;
    SignIn m_SignIn = SignIn::kImmediate;
    std::chrono::milliseconds m_AnswerDelay{0};
    std::map<Request, std::string> m_Failures;
    bool m_ReportRaises = false;
    std::vector<Player> m_Players;
    std::vector<AchievementDescription> m_Descriptions;
    std::vector<Achievement> m_Achievements;
    std::vector<Score> m_Scores;
    std::map<std::string, LeaderboardAnswer> m_LeaderboardDetails;
    std::vector<Achievement> m_ReportedAchievements;
    std::vector<Score> m_ReportedScores;
    std::vector<LeaderboardQuery> m_Queries;

    std::mutex m_AnswerLock;
    std::condition_variable m_AnswerReady;
    std::condition_variable m_AnswersDone;
    std::vector<Answer> m_Answers; // a heap, earliest first
    uint64_t m_NextSequence = 0;
    int m_Running = 0;
    bool m_Stopping = false;
    std::vector<std::thread> m_AnswerWorkers;

    mutable std::mutex m_Lock;
    std::string m_PlayerId;
    bool m_Authenticated = false;
    std::string m_BundleIdentifier = kDefaultBundleIdentifier;
    std::string m_PublicKeyUrl = kDefaultPublicKeyUrl;
    std::optional<IdentityVerification> m_Scripted;
    std::chrono::milliseconds m_ScriptedDelay{0};
    std::vector<std::thread> m_Workers;
    void* m_Key = nullptr; // the run's signing key, made on first use
};
}
