#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"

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
};

// A delegate of class D over the static method of Recorders.
template<class D>
D* RecorderDelegate(const char* method, int parameterCount)
{
    return static_cast<D*>(System::MulticastDelegate::New(
        corvane::ClassOf<D>(), nullptr, *corvane::ClassOf<Recorders>().FindMethod(method, parameterCount)));
}
}
