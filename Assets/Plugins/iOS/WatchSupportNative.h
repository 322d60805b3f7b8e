#pragma once

#include "Platform/Services/PlatformValue.h"

#include <cstddef>
#include <functional>

// The phone side of the companion watch application: the requests of the watch's extension
// (notifications of the watch game and the step count), the interactive notification categories
// those notifications use, and the two state files exchanged through the group container.

using WatchReply = std::function<void(const services::PlatformValue& reply)>;

// Runs the request's handler ("request" names it, "data" is its argument) and replies with its
// dictionary, or an empty one. An unknown name, or data of the wrong type, gets an empty reply
// and a logged error.
void watchHandleRequest(const services::PlatformValue& request, const WatchReply* reply);

// Registers the 17 categories with sound and alert (6) and starts a new remembered list.
extern "C" void RegisterWatchNotificationCategories();
// The whole of "watchState.json" in a new buffer the caller frees; empty when the file cannot be
// read or is over kMaxWatchStateBytes.
extern "C" char* LoadWatchState();
extern "C" void ResetWatchRewards();
// Replaces "gameState.json" with the text, through a temporary file; a failure is logged.
extern "C" void SaveGameStateForWatch(const char* text);

// The remembered notifications' count; -1 before the first registration. For tests.
int WatchRememberedNotificationCount();
// Forgets the remembered list and the cancellations not yet due; a new process, for tests.
void ResetWatchSupport();
// Seconds the step-count question may take before it is answered with 0 steps.
void SetWatchPedometerWaitSeconds(double seconds);

inline constexpr char kWatchGroupId[] = "group.Mossfolk";
inline constexpr char kWatchStateFile[] = "watchState.json";
inline constexpr char kGameStateFile[] = "gameState.json";
inline constexpr size_t kMaxWatchStateBytes = 64 * 1024;
inline constexpr double kWatchRemovalDelaySeconds = 900.0;
inline constexpr double kWatchPedometerWaitSeconds = 5.0;
inline constexpr char kWatchAlertTitle[] = "Mossfolk Watch:";
inline constexpr char kNotBeforeIOS8[] = "Not >=iOS8, skipping notifications";
inline constexpr char kLoadGameStateLine[] = "Watch - LoadGameState";
inline constexpr char kResetRewardsLine[] = "Watch - ResetRewards";
inline constexpr char kSaveGameStateLine[] = "Watch - SaveGameState";
inline constexpr char kUnknownWatchRequest[] = "Watch: a request of no known name: ";
inline constexpr char kWrongWatchData[] = "Watch: the request's data is not of the expected kind: ";
inline constexpr char kWatchStateTooLarge[] = "Watch: watchState.json is larger than its limit and was not read";
inline constexpr char kPedometerTimedOut[] = "Watch: the step counter did not answer in time";
inline constexpr char kGameStateNotWritten[] = "Watch: gameState.json could not be written: ";
