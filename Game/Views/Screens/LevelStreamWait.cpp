/*
 * Keeps a list of levels being streamed, shows their mean progress and blocks input meanwhile. Add
 * puts a level on the list and shows the indicator when the list was empty; Update measures
 * progress, drops the loadable levels and hides the indicator when the list is empty.
 */
#include "Game/Views/Screens/LevelStreamWait.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Widgets/KitProgressBar.h"

using KestrumEngine::Application;

void LevelStreamWait::Add(corvane::String* level)
{
    if (levels->Contains(level))
        return;
    // Tested before the level is added, so only the step from empty to one level pushes the input
    // block.
    if (levels->get_Count() == 0)
        Show(true);
    levels->Add(level);
    UpdateProgress();
}

// Doesn't check the current state: a second call with true pushes a second block, which needs its
// own pop.
void LevelStreamWait::Show(bool on)
{
    if (on)
        BusyOverlay::Push(BusyKind::BlockInput);
    else
        BusyOverlay::Pop(BusyKind::BlockInput);
    get_gameObject()->SetActive(on);
}

void LevelStreamWait::UpdateProgress()
{
    const int32_t count = levels->get_Count();
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        corvane::String* level = levels->get_Item(i);
        sum += Application::CanStreamedLevelBeLoaded(level) ? 1.0f : Application::GetStreamProgressForLevel(level);
    }
    // One loadable level and one at 0.5 give 0.75; the empty case avoids dividing by zero.
    progress = count == 0 ? 1.0f : sum / static_cast<float>(count);
    if (KestrumEngine::Object::op_Implicit(progressDisplay))
        progressDisplay->set_value(progress);
}

void LevelStreamWait::Update()
{
    // Measured before the removal, so the display reaches 1 when the last level becomes loadable.
    UpdateProgress();
    for (int32_t i = 0; i < levels->get_Count();)
    {
        // After a removal the next level moves into index i, so i must not advance.
        if (Application::CanStreamedLevelBeLoaded(levels->get_Item(i)))
            levels->RemoveAt(i);
        else
            ++i;
    }
    if (levels->get_Count() == 0)
        Show(false);
}

CORVANE_DEFINE_CLASS(LevelStreamWaitBase, GameAssembly, "", "LevelStreamWaitBase", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(LevelStreamWait, GameAssembly, "", "LevelStreamWait", corvane::kClassPublic,
                     CORVANE_FIELD(progressDisplay, corvane::kFieldPublic),
                     CORVANE_FIELD(levels, corvane::kFieldPublic), CORVANE_FIELD(progress, corvane::kFieldPrivate),
                     CORVANE_METHOD(Add), CORVANE_METHOD(Show), CORVANE_METHOD(UpdateProgress), CORVANE_METHOD(Update))
