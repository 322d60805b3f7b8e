#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace System
{
class Type;
}

// Attributes on script component classes that the engine reads when it adds components.
namespace KestrumEngine
{
// A game object may hold the marked component class only once.
class SingleInstanceComponentAttribute : public System::Attribute
{
    CORVANE_CLASS(SingleInstanceComponentAttribute, System::Attribute)
    void Construct() {}
};

// Up to three component types that must be present beside the marked component; unused ones null.
class RequiredComponentAttribute : public System::Attribute
{
    CORVANE_CLASS(RequiredComponentAttribute, System::Attribute)
    void Construct(System::Type* requiredComponent) { m_Type0 = requiredComponent; }
    void Construct(System::Type* requiredComponent, System::Type* requiredComponent2)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
    }
    void Construct(System::Type* requiredComponent, System::Type* requiredComponent2, System::Type* requiredComponent3)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
        m_Type2 = requiredComponent3;
    }

    System::Type* m_Type0 = nullptr;
    System::Type* m_Type1 = nullptr;
    System::Type* m_Type2 = nullptr;
};

// The marked component class runs in the editor too.
class RunInEditModeAttribute : public System::Attribute
{
    CORVANE_CLASS(RunInEditModeAttribute, System::Attribute)
    void Construct() {}
};
}
