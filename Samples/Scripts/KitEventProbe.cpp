/*
 * Logs which event trigger is calling and in what phase, and polls two values each frame to log
 * their changes. The three Trigger methods differ only in the phase they pass to ReportTrigger,
 * which finds the caller through the static KitEventTrigger::current. Update compares the sound
 * level and the watched preference with the values it last logged.
 */
#include "Samples/Scripts/KitEventProbe.h"

#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/KitEventTrigger.h"

#include <cstdio>
#include <string>

using KestrumEngine::PlayerPrefs;

namespace Showcase
{
namespace
{
void Log(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

void KitEventProbe::ReportTrigger(const char* phase)
{
    KitEventTrigger* running = KitEventTrigger::current;
    // The callbacks carry no sender, so the trigger can be named only while `current` is set; a
    // call from elsewhere is logged as such instead.
    if (running == nullptr)
    {
        Log(std::string("KitEventProbe: a ") + phase + " callback ran outside a trigger");
        return;
    }
    corvane::String* name = running->get_gameObject()->get_name();
    Log("KitEventTrigger " + (name != nullptr ? name->ToUtf8() : std::string()) + ": " + phase);
}

void KitEventProbe::TriggerPressed()
{
    ReportTrigger("press");
}

void KitEventProbe::TriggerReleased()
{
    ReportTrigger("release");
}

void KitEventProbe::TriggerClicked()
{
    ReportTrigger("click");
}

void KitEventProbe::Update()
{
    const float level = ZindleTools::get_masterVolume();
    // The `reported` flag forces the first line. Without it a level that starts at 0 would equal
    // the initial lastLevel and go unlogged, and so would a preference that starts unset.
    if (!reported || level != lastLevel)
    {
        char text[64];
        std::snprintf(text, sizeof text, "KitEventProbe: sound level %.2f", level);
        Log(text);
        lastLevel = level;
    }
    if (watchedKey != nullptr)
    {
        const bool hasKey = PlayerPrefs::HasKey(watchedKey);
        const int32_t value = hasKey ? PlayerPrefs::GetInt(watchedKey) : 0;
        // A missing key is read as 0, so the value alone cannot tell it from a stored 0; comparing
        // hasKey too makes the step from "unset" to 0 a change.
        if (!reported || hasKey != lastHasKey || value != lastValue)
        {
            Log("KitEventProbe: " + watchedKey->ToUtf8() + " = " + (hasKey ? std::to_string(value) : "unset"));
            lastHasKey = hasKey;
            lastValue = value;
        }
    }
    // Set only after both checks, because both rely on it in the first frame.
    reported = true;
}
}

CORVANE_DEFINE_CLASS(Showcase::KitEventProbe, SamplesAssembly, "Showcase", "KitEventProbe", corvane::kClassPublic,
                     CORVANE_FIELD(watchedKey, corvane::kFieldPublic),
                     CORVANE_FIELD(reported, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastLevel, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastHasKey, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastValue, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(TriggerPressed), CORVANE_METHOD(TriggerReleased), CORVANE_METHOD(TriggerClicked),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))
