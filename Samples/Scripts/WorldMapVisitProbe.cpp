#include "Samples/Scripts/WorldMapVisitProbe.h"

#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/WorldMap/DepthEffects.h"
#include "Game/Views/Scenes/WorldMap/EnvironmentPresetSelector.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ResetViews.h"
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/ZoneDetails/ZoneDetailsScreen.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "UISystem/Text/Text.h"

#include <cstdio>

namespace Showcase
{
namespace
{
void NoteVisit(const char* text)
{
    // Holds the 20 characters of the prefix and the longest text the callers can build, 239
    // characters. Longer text would be cut by snprintf, not overrun.
    char line[320];
    std::snprintf(line, sizeof line, "WorldMapVisitProbe: %s", text);
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

// Writes a line even without a selector or fog: the preset then reads "-", and alpha and distance
// read -1.
void WorldMapVisitProbe::NoteLooks(WorldMap* map)
{
    EnvironmentPresetSelector* looks = map->environmentPresets;
    corvane::String* preset = KestrumEngine::Object::op_Implicit(looks) ? looks->currentName : nullptr;
    const std::string presetText = preset != nullptr && preset->get_Length() > 0 ? preset->ToUtf8() : "-";
    // Searched anew for each sample, so a fog zone that appears or goes away later is followed.
    FogZone* fog = KestrumEngine::Object::FindObjectOfType<FogZone>();
    // Tells whether the fog's subject is itself switched on; being inside the zone is logged apart
    // from it.
    const bool shown = KestrumEngine::Object::op_Implicit(fog) && KestrumEngine::Object::op_Implicit(fog->subject) &&
                       fog->subject->get_activeSelf();
    const KestrumEngine::Color colour = KestrumEngine::RenderSettings::get_fogColor();
    char text[240];
    std::snprintf(text, sizeof text,
                  "looks frame %d preset %s fog shown %d inside %d alpha %.3f colour %.3f %.3f %.3f distance %.3f",
                  frame, presetText.c_str(), shown ? 1 : 0,
                  KestrumEngine::Object::op_Implicit(fog) && fog->inside ? 1 : 0,
                  KestrumEngine::Object::op_Implicit(fog) ? fog->alpha : -1.0f, colour.r, colour.g, colour.b,
                  KestrumEngine::Object::op_Implicit(fog) ? fog->GetDistance() : -1.0f);
    NoteVisit(text);
}

// Logs where the player's marker hangs and how high its figure stands. Without a marker there is
// no line.
void WorldMapVisitProbe::NoteMarker(WorldMap* map)
{
    SessionMarker* marker = map->get_PlayerMarker();
    if (!KestrumEngine::Object::op_Implicit(marker))
        return;
    KestrumEngine::Transform* parent = marker->get_transform()->get_parent();
    // The parent's name tells the marker's place on the map, and "-" means it has no parent.
    const std::string at = KestrumEngine::Object::op_Implicit(parent) ? parent->get_name()->ToUtf8() : "-";
    const bool root = KestrumEngine::Object::op_Implicit(marker->visualRoot);
    // A local height, so it shows the figure's movement relative to its own parent and not the
    // marker's place. Without a figure it reads 0 and shown reads 0.
    const float height = root ? marker->visualRoot->get_transform()->get_localPosition().y : 0.0f;
    char text[200];
    std::snprintf(text, sizeof text, "marker frame %d at \"%s\" shown %d figure %.3f departing %d arriving %d", frame,
                  at.c_str(), root && marker->visualRoot->get_activeSelf() ? 1 : 0, height, marker->departing ? 1 : 0,
                  marker->arriving ? 1 : 0);
    NoteVisit(text);
}

void WorldMapVisitProbe::NoteReset(WorldMap* map)
{
    ResetAnimator* animation = map->resetAnimator;
    ResetResultPanel* result = map->resetPanel;
    // Both the animator and the result panel are needed, or the line is left out. The confirm
    // panel may be absent and then gives confirm 0.0, shown 0 and run "-".
    if (!KestrumEngine::Object::op_Implicit(animation) || !KestrumEngine::Object::op_Implicit(result))
        return;
    const bool hasConfirm = KestrumEngine::Object::op_Implicit(animation->confirmPanel);
    // The reset clip moves and switches the object that holds the panel's looks.
    KestrumEngine::Transform* moved = hasConfirm ? animation->confirmPanel->get_transform()->get_parent() : nullptr;
    const float confirm = KestrumEngine::Object::op_Implicit(moved) ? moved->get_localPosition().y : 0.0f;
    // The value -1 marks a missing animator and so differs from a paused one at speed 0.
    const float speed =
        KestrumEngine::Object::op_Implicit(animation->animator) ? animation->animator->get_speed() : -1.0f;
    const int32_t resets = Game::get_Progress()->get_StageProgress()->GetResetCount();
    // Since the clip switches the parent object, the panel's own switch would not tell; activity
    // in the hierarchy takes the parent into account.
    const bool shown = hasConfirm && animation->confirmPanel->get_gameObject()->get_activeInHierarchy();
    Text* run = hasConfirm ? animation->confirmPanel->resetNumberText : nullptr;
    // Missing and empty text both become "-", so the line always ends in a visible value.
    const std::string runText =
        KestrumEngine::Object::op_Implicit(run) && run->get_text() != nullptr && run->get_text()->get_Length() > 0
            ? run->get_text()->ToUtf8()
            : std::string("-");
    char text[200];
    std::snprintf(text, sizeof text, "reset frame %d confirm %.1f shown %d speed %.1f result %.1f resets %d run %s",
                  frame, confirm, shown ? 1 : 0, speed, result->get_transform()->get_localPosition().y, resets,
                  runText.c_str());
    NoteVisit(text);
}

void WorldMapVisitProbe::NoteResetFlow(WorldMap* map)
{
    ResetConfirmPanel* panel =
        KestrumEngine::Object::op_Implicit(map->resetAnimator) ? map->resetAnimator->confirmPanel : nullptr;
    ResetResultPanel* result = map->resetPanel;
    // Unlike NoteReset, this needs the confirm panel as well as the result panel, so a sample can
    // have the reset line without this one.
    if (!KestrumEngine::Object::op_Implicit(panel) || !KestrumEngine::Object::op_Implicit(result))
        return;
    const char* state = "-";
    // The state is asked for only while the panel is active in the hierarchy. The mark "-" stands
    // for an inactive panel, a missing animator or a state outside the four names.
    if (KestrumEngine::Object::op_Implicit(panel->animator) && panel->get_gameObject()->get_activeInHierarchy())
    {
        const KestrumEngine::AnimatorStateInfo info = panel->animator->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Idle", "Shown", "Pressed", "Hidden"})
            if (info.MatchesName(corvane::String::New(name)))
                state = name;
    }
    int32_t plays[2] = {0, 0};
    // Covers at most the first two sounds. With one sound in the list the second count stays 0,
    // and without a list both do.
    if (KestrumEngine::Object::op_Implicit(panel->sounds) && panel->sounds->Sounds != nullptr)
        for (int32_t i = 0; i < 2 && i < panel->sounds->Sounds->get_Length(); ++i)
            plays[i] = GameAudio::get_Recording()->CountPlays((*panel->sounds->Sounds)[i]);
    const KestrumEngine::Color stage =
        KestrumEngine::Object::op_Implicit(panel->stageText) ? panel->stageText->get_color() : KestrumEngine::Color();
    Text* coins = KestrumEngine::Object::op_Implicit(result->coinView) ? result->coinView->label : nullptr;
    const std::string coinText =
        KestrumEngine::Object::op_Implicit(coins) && coins->get_text() != nullptr && coins->get_text()->get_Length() > 0
            ? coins->get_text()->ToUtf8()
            : std::string("-");
    // Tests only that the message screen can be got from the loader, not that it is open.
    const bool message =
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(MessageScreen::get_StaticSceneName()));
    char text[240];
    std::snprintf(text, sizeof text,
                  "reset flow frame %d panel %s sounds %d %d stage colour %.3f %.3f %.3f message %d input %d seen %d "
                  "coins %s",
                  frame, state, plays[0], plays[1], stage.r, stage.g, stage.b, message ? 1 : 0,
                  InputFocus::get_Locked() ? 1 : 0,
                  Game::get_Progress()->get_StageProgress()->get_HasSeenResetCount() ? 1 : 0, coinText.c_str());
    NoteVisit(text);
}

void WorldMapVisitProbe::Start()
{
    PlayerProgress* progress = Game::get_Progress();
    // Without progress the map scene is not loaded from here either.
    if (progress == nullptr)
        return;
    StageProgressModel* stages = progress->get_StageProgress();
    stages->SetStage(StageRef::New(0, stage), 0, false);
    // Written after SetStage, so these values stand whatever that call stored in them.
    stages->highestStage = stage;
    stages->markedStage = markedStage;
    // Comes last so that the map finds the stages already set. Additive loading keeps the probe's
    // own scene, and with it this object, alive.
    KestrumEngine::SceneManagement::SceneManager::LoadScene(corvane::String::New(kMapScene),
                                                            KestrumEngine::SceneManagement::LoadSceneMode::Additive);
}

void WorldMapVisitProbe::Update()
{
    WorldMap* map = WorldMap::Instance;
    // Frames without a live map and camera are not counted, so frame 1 is the first one with both.
    if (!KestrumEngine::Object::op_Implicit(map) || !KestrumEngine::Object::op_Implicit(map->mapCamera))
        return;
    ++frame;
    // With every at 10 the samples fall on frames 10, 20, 30. The test for a positive value comes
    // first because it turns sampling off at 0 and keeps the remainder from dividing by zero.
    if (every > 0 && frame % every == 0)
    {
        const KestrumEngine::Vector3 offset = map->mapCamera->get_Offset();
        const bool hud = KestrumEngine::Object::op_Implicit(map->hudPanel) && map->hudPanel->get_IsShown();
        char text[120];
        std::snprintf(text, sizeof text, "frame %d offset %.3f %.3f hud %d locked %d", frame, offset.x, offset.z,
                      hud ? 1 : 0, MapTouchInput::get_InputLocked() ? 1 : 0);
        NoteVisit(text);
        NoteLooks(map);
        NoteMarker(map);
        NoteReset(map);
        NoteResetFlow(map);
    }
    // The counter passes each number once, so there is one attempt at most, and a value of 0 or
    // less never matches. When this frame is also sampled, its lines come first and show the state
    // before the reset.
    if (frame == resetAtFrame)
    {
        ProgressResetModel* resets = Game::get_Progress()->get_ProgressReset();
        // A missing reset model is logged as refused, the same as a reset that TryReset turns
        // down.
        NoteVisit(resets != nullptr && resets->TryReset() ? "reset done" : "reset refused");
    }
    // The flag makes this a single line for the probe's lifetime, even if the details are opened
    // again. It is checked on every counted frame, whatever the sampling interval.
    if (!seenDetails &&
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(ZoneDetailsScreen::get_StaticSceneName())))
    {
        seenDetails = true;
        NoteVisit("details open");
    }
}
}

// The four public fields choose the stages, the sampling interval and the reset frame; the private
// ones hold the running count and the flag. The Note methods are called directly and need no
// entry.
CORVANE_DEFINE_CLASS(Showcase::WorldMapVisitProbe, SamplesAssembly, "Showcase", "WorldMapVisitProbe",
                     corvane::kClassPublic, CORVANE_FIELD(stage, corvane::kFieldPublic),
                     CORVANE_FIELD(markedStage, corvane::kFieldPublic), CORVANE_FIELD(every, corvane::kFieldPublic),
                     CORVANE_FIELD(resetAtFrame, corvane::kFieldPublic), CORVANE_FIELD(frame, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenDetails, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
