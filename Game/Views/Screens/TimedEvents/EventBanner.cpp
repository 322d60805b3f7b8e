/*
 * Shows or hides a banner for a timed event and keeps its title and countdown current. Show is
 * meant to be called repeatedly: it compares against what is already displayed and leaves
 * unchanged objects and texts alone. It also remembers the event, which OnTap uses to open the
 * matching screen.
 */
#include "Game/Views/Screens/TimedEvents/EventBanner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/Screens/TimedEvents/EventScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

namespace
{
bool BannerPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

void WriteIfChanged(::Text* label, corvane::String* text)
{
    if (!BannerPartAlive(label))
        return;
    corvane::String* shown = label->get_text();
    // If either string is null, the pointers are compared, so two nulls count as equal and a null
    // against a text counts as a change. Equals is called only when both exist.
    if (shown == nullptr || text == nullptr ? shown != text : !shown->Equals(text))
        label->set_text(text);
}
}

void EventBanner::Show(TimedEventRef* shown)
{
    event = shown;
    isShown = shown != nullptr && shown->get_IsRunning();
    if (BannerPartAlive(root))
        ObjectActivation::SetActiveIfChanged(root, isShown);
    if (BannerPartAlive(countdownText))
        ObjectActivation::SetActiveIfChanged(countdownText->get_gameObject(), isShown);
    // Everything below reads from the event, which may be null up to this point.
    if (!isShown)
        return;
    TimedEventRow* definition = shown->get_Definition();
    WriteIfChanged(titleText, Localization::Get(definition->bannerKey));
    const System::TimeSpan left = shown->get_TimeLeft();
    // The clock text is formatted only when the time left differs from the last call. The
    // remembered value survives hiding, as does the label's text.
    if (left != lastTimeLeft)
    {
        if (BannerPartAlive(countdownText))
            countdownText->set_text(TimeFormat::FormatClock(left));
        lastTimeLeft = left;
    }
}

void EventBanner::OnTap()
{
    // The running state is asked again, since the event may have ended after the last Show.
    if (event != nullptr && event->get_IsRunning())
        EventScreen::Open(EventScreenArgs::New(event->get_Index()));
}

CORVANE_DEFINE_CLASS(EventBanner, GameAssembly, "", "EventBanner", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(titleText, corvane::kFieldPublic),
                     CORVANE_FIELD(countdownText, corvane::kFieldPublic),
                     CORVANE_FIELD(event, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastTimeLeft, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(isShown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnTap))
