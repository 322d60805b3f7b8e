/*
 * Joins an input field to a text list and logs what the list's label ends up showing. Text goes in
 * through Start and Post, and LateUpdate reads it back from the label, not from the list, so the
 * log tells what is displayed. References are tested with KitAlive before use, so a missing part
 * stops only the work that needs it.
 */
#include "Samples/Scripts/ChatBoxFeeder.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitTagMarker.h"
#include "WidgetKit/Widgets/KitTextList.h"
#include "WidgetKit/Widgets/UIInput.h"

#include <string>

namespace Showcase
{
namespace
{
constexpr const char* kChatBoxProbe = "ChatBoxFeeder";
}

void ChatBoxFeeder::Start()
{
    if (!KitAlive(textList))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("ChatBoxFeeder: no text list to post to"));
        return;
    }
    // Counts from 1: openingNotes of 3 posts Note 1 to Note 3, and 0 or less posts nothing.
    for (int32_t note = 1; note <= openingNotes; ++note)
        textList->AddParagraph(corvane::String::New(("Note " + std::to_string(note)).c_str()));
}

void ChatBoxFeeder::Post()
{
    // The input that is current wins over entry, so the callback can serve other fields too; entry
    // is used when Post is called with none current.
    UIInput* field = UIInput::current != nullptr ? UIInput::current : entry;
    if (!KitAlive(field) || !KitAlive(textList))
        return;
    corvane::String* typed = field->get_value();
    // Submitting an empty field adds no blank paragraph. Only the length is tested, so a value
    // made of spaces is posted.
    if (typed == nullptr || typed->get_Length() == 0)
        return;
    textList->AddParagraph(typed);
    field->set_value(corvane::String::Empty());
}

void ChatBoxFeeder::LateUpdate()
{
    if (!tagLogged && KitAlive(marker))
    {
        // Handled ahead of the list checks, so the tag is logged even without a text list.
        tagLogged = true;
        probe_log::Log(kChatBoxProbe, "marked tag " + probe_log::TextOf(marker->get_tag()));
    }
    if (!KitAlive(textList) || !KitAlive(textList->textLabel))
        return;
    std::string shown = probe_log::TextOf(textList->textLabel->get_text());
    // Line breaks become bars to keep the entry on one log line: Note 1 above Note 2 is logged as
    // "shown Note 1|Note 2". A bar that was typed looks the same there.
    for (char& c : shown)
        if (c == '\n')
            c = '|';
    probe_log::LogChange(kChatBoxProbe, "shown " + shown, lastShown);
}
}

CORVANE_DEFINE_CLASS(Showcase::ChatBoxFeeder, SamplesAssembly, "Showcase", "ChatBoxFeeder", corvane::kClassPublic,
                     CORVANE_FIELD(textList, corvane::kFieldPublic), CORVANE_FIELD(entry, corvane::kFieldPublic),
                     CORVANE_FIELD(marker, corvane::kFieldPublic), CORVANE_FIELD(openingNotes, corvane::kFieldPublic),
                     CORVANE_FIELD(lastShown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(tagLogged, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate), CORVANE_METHOD(Post))
