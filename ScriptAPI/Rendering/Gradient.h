#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace KestrumEngine
{
// Owns an engine colour gradient (white and opaque at both ends when new) until it is finalised.
class Gradient : public corvane::Object
{
    CORVANE_CLASS(Gradient, corvane::Object)
    System::IntPtr m_Ptr = nullptr;

    static Gradient* New();
    void Init();
    void Cleanup();
    void Finalize() override;
};
}
