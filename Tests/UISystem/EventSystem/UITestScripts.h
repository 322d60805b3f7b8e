#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"

class BaseEventRecord;
class EventTrigger;

#include <string>
#include <vector>

namespace ui_test
{
corvane::Assembly& UITestsAssembly();

// Static script methods that tests turn into delegates; what they receive goes to Calls().
class Recorders : public corvane::Object
{
    CORVANE_CLASS(Recorders, corvane::Object)

    static std::vector<std::string>& Calls();
    static void RecordColor(KestrumEngine::Color color);
    static void RecordColorAgain(KestrumEngine::Color color);
    static void RecordFloat(float value);
    static bool IsAOrC(corvane::String* text);
    static int32_t CompareText(corvane::String* first, corvane::String* second);
    // Trigger listeners: each records its name; Pruning also removes the trigger's entries at
    // PrunedPositions (highest first) and appends a new entry of kind 4.
    static void FirstListener(BaseEventRecord* record);
    static void SecondListener(BaseEventRecord* record);
    static void Pruning(BaseEventRecord* record);
    static inline EventTrigger* s_PrunedTrigger = nullptr;
    static std::vector<int32_t>& PrunedPositions();
};

// A delegate of class D over the static method of Recorders.
template<class D>
D* RecorderDelegate(const char* method, int parameterCount)
{
    return static_cast<D*>(System::MulticastDelegate::New(
        corvane::ClassOf<D>(), nullptr, *corvane::ClassOf<Recorders>().FindMethod(method, parameterCount)));
}
}
