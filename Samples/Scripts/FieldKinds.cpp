/*
 * Logs a snapshot of the component's fields in Awake and again in Start, so the values at the two
 * stages can be compared. Both methods raise their own call counter and leave the formatting to
 * Describe. The definitions at the end register the mood enum, the waypoint and the component with
 * the runtime.
 */
#include "Samples/Scripts/FieldKinds.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "Samples/Scripts/SpriteMover.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace
{
// A null string prints as "(none)" and an empty one as nothing, so the two can be told apart in
// the log.
std::string Text(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("(none)");
}

// A missing object and one whose name is null give the same "(none)".
std::string ReferencedObjectName(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? Text(object->get_name()) : std::string("(none)");
}
}

void FieldKinds::Awake()
{
    ++awakeCalls;
    KestrumEngine::Debug::Log(Describe("Awake"));
}

void FieldKinds::Start()
{
    ++startCalls;
    KestrumEngine::Debug::Log(Describe("Start"));
}

corvane::String* FieldKinds::Describe(const char* stage)
{
    std::string steps;
    // The local string hides the field of the same name, hence this->. The length is tested before
    // each number, so the text stops growing once it has reached 200 characters and a longer array
    // is cut without a mark. Steps 3, 5 and 8 give "3,5,8"; a null array gives empty text.
    for (int32_t i = 0; steps.size() < 200 && this->steps != nullptr && i < this->steps->get_Length(); ++i)
        steps += (i > 0 ? "," : "") + std::to_string((*this->steps)[i]);
    char line[512];
    // The casts match the types that %g and %d expect. Output beyond 511 characters is cut, which
    // a long title can cause, and the target then drops off the end first.
    std::snprintf(line, sizeof line, "FieldKinds %s: count=%d speed=%g title=%s mood=%d steps=%s target=%s", stage,
                  count, static_cast<double>(speed), Text(title).c_str(), static_cast<int32_t>(mood), steps.c_str(),
                  ReferencedObjectName(target).c_str());
    return corvane::String::New(line);
}

// Registers the names of the values; Describe logs the mood as its number instead.
CORVANE_DEFINE_ENUM(Mood, SamplesAssembly, "Showcase", "Mood", corvane::kClassPublic, CORVANE_ENUM_VALUE(Calm),
                    CORVANE_ENUM_VALUE(Cheerful), CORVANE_ENUM_VALUE(Grumpy))
}

CORVANE_DEFINE_CLASS(Showcase::Waypoint, SamplesAssembly, "Showcase", "Waypoint",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(wait, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(Showcase::FieldKinds, SamplesAssembly, "Showcase", "FieldKinds", corvane::kClassPublic,
                     CORVANE_FIELD(flag, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_FIELD(big, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                     CORVANE_FIELD(precise, corvane::kFieldPublic), CORVANE_FIELD(title, corvane::kFieldPublic),
                     CORVANE_FIELD(mood, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPublic),
                     CORVANE_FIELD(tint, corvane::kFieldPublic), CORVANE_FIELD(area, corvane::kFieldPublic),
                     CORVANE_FIELD(steps, corvane::kFieldPublic), CORVANE_FIELD(names, corvane::kFieldPublic),
                     CORVANE_FIELD(first, corvane::kFieldPublic), CORVANE_FIELD(path, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(mover, corvane::kFieldPublic), CORVANE_FIELD(awakeCalls, corvane::kFieldPrivate),
                     CORVANE_FIELD(startCalls, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Start))
