#pragma once

#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class PlayerProgress;
class StageWarp;

namespace kestrum::test
{
// Notes the warps the static events announce, the stages a counter reports and the calls of
// argument-less callbacks.
class StageWarpNotes : public corvane::Object
{
    CORVANE_CLASS(StageWarpNotes, corvane::Object)

public:
    static void OnStarted(StageWarp* warp) { s_Started.push_back(warp); }
    static void OnFinished(StageWarp* warp) { s_Finished.push_back(warp); }
    static void OnCounted(int32_t stage) { s_Counted.push_back(stage); }
    static void OnDone() { ++s_Done; }
    static void Clear();

    static inline std::vector<StageWarp*> s_Started;
    static inline std::vector<StageWarp*> s_Finished;
    static inline std::vector<int32_t> s_Counted;
    static inline int s_Done = 0;
};

// Lets go of every game event the progress's models joined, as the progress's collection would:
// a progress a test leaves behind hears nothing of the tests after it.
void ReleaseProgressModels(PlayerProgress* progress);

// A delegate of the event class that calls the notes' method.
template<class Event>
Event* NoteHandler(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<StageWarpNotes>().FindMethod(method, arguments)));
}

// A running game over 60 stages whose one hero has a fixed damage, with the warp settings and
// the warp's static state cleared around each test.
class StageWarpFixture : public ScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The roster reaches exactly `reachable` from any stage below it, through the search factor.
    void ReachStage(int32_t reachable);
    void SetWarpSettings(int32_t minimumSkip, int32_t margin);
    void SetStat(int32_t id, float value);
    void SetMarkedStages(std::initializer_list<int32_t> stages);
    // The warp's started and finished events go to the notes.
    void ListenToWarps();

    static constexpr int32_t kStages = 60;
    std::unique_ptr<InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    double m_Damage = 0.0;
};
}
