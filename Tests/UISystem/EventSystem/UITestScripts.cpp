#include "Tests/UISystem/EventSystem/UITestScripts.h"

#include "Platform/Corvane/Assembly.h"
#include "UISystem/EventSystem/EventTrigger.h"

#include <cstdio>

namespace ui_test
{
CORVANE_ASSEMBLY(UITestsAssembly, "UISystemTests.dll")

namespace
{
std::string ColorText(const char* tag, KestrumEngine::Color color)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s(%g, %g, %g, %g)", tag, color.r, color.g, color.b, color.a);
    return text;
}
}

std::vector<std::string>& Recorders::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Recorders::RecordColor(KestrumEngine::Color color)
{
    Calls().push_back(ColorText("first", color));
}

void Recorders::RecordColorAgain(KestrumEngine::Color color)
{
    Calls().push_back(ColorText("second", color));
}

void Recorders::RecordFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    Calls().push_back(text);
}

bool Recorders::IsAOrC(corvane::String* text)
{
    const std::string utf8 = text->ToUtf8();
    return utf8 == "a" || utf8 == "c";
}

void Recorders::FirstListener(BaseEventRecord*)
{
    Calls().push_back("first");
}

void Recorders::SecondListener(BaseEventRecord*)
{
    Calls().push_back("second");
}

std::vector<int32_t>& Recorders::PrunedPositions()
{
    static std::vector<int32_t> positions;
    return positions;
}

void Recorders::Pruning(BaseEventRecord*)
{
    Calls().push_back("pruning");
    EventTrigger::Entries* entries = s_PrunedTrigger->get_triggers();
    for (int32_t position : PrunedPositions())
        entries->RemoveAt(position);
    TriggerEntry* added = TriggerEntry::New();
    added->callback->AddListener(RecorderDelegate<TriggerCallback::Callback>("FirstListener", 1));
    entries->Add(added);
}

int32_t Recorders::CompareText(corvane::String* first, corvane::String* second)
{
    return first->ToUtf8().compare(second->ToUtf8());
}
}

CORVANE_DEFINE_CLASS(ui_test::Recorders, ui_test::UITestsAssembly, "UITests", "Recorders", corvane::kClassPublic,
                     CORVANE_METHOD(RecordColor), CORVANE_METHOD(RecordColorAgain), CORVANE_METHOD(RecordFloat),
                     CORVANE_METHOD(IsAOrC), CORVANE_METHOD(CompareText), CORVANE_METHOD(FirstListener),
                     CORVANE_METHOD(SecondListener), CORVANE_METHOD(Pruning))
