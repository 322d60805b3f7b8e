#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace System
{
class Type;
}

// Attributes that annotate the script API itself for tools and for native callers; nothing in the
// player reads their contents.
namespace KestrumEngine
{
// The default value of a method parameter, written as source text ("true", "Vector3.up").
class ParameterDefaultAttribute : public System::Attribute
{
    CORVANE_CLASS(ParameterDefaultAttribute, System::Attribute)
    void Construct(corvane::Object* defaultValue) { value = defaultValue; }
    corvane::Object* get_Value() { return value; }
    // Equal to another such attribute (or a derived one) whose value equals this one's.
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;

    corvane::Object* value = nullptr;
};

// Keeps an API member out of the documentation.
class OmitFromDocsAttribute : public System::Attribute
{
    CORVANE_CLASS(OmitFromDocsAttribute, System::Attribute)
    void Construct() {}
};

// Marks a state machine behaviour whose one instance serves every animator that uses its state,
// instead of one instance per animator.
class SharedBetweenAnimatorsAttribute : public System::Attribute
{
    CORVANE_CLASS(SharedBetweenAnimatorsAttribute, System::Attribute)
    void Construct() {}
};

// Marks a script method that peers of the network session may call on this object's view.
class RPC : public System::Attribute
{
    CORVANE_CLASS(RPC, System::Attribute)
    void Construct() {}
};

// Marks the assemblies that belong to the editor, not the player.
class AssemblyIsEditorAssembly : public System::Attribute
{
    CORVANE_CLASS(AssemblyIsEditorAssembly, System::Attribute)
};

// Marks the script API methods whose bodies are internal calls.
class DirectInternalCallAttribute : public System::Attribute
{
    CORVANE_CLASS(DirectInternalCallAttribute, System::Attribute)
};

// Where a component appears in a component menu; '/' separates the menu levels.
class ComponentMenuPathAttribute : public System::Attribute
{
    CORVANE_CLASS(ComponentMenuPathAttribute, System::Attribute)
    void Construct(corvane::String* path) { Construct(path, 0); }
    void Construct(corvane::String* path, int32_t order)
    {
        menuPath = path;
        menuOrder = order;
    }
    corvane::String* menuPath = nullptr;
    int32_t menuOrder = 0;
};

// Marks a static method that native code calls back through a function pointer; the delegate type
// it is given is not kept.
class NativeCallbackAttribute : public System::Attribute
{
    CORVANE_CLASS(NativeCallbackAttribute, System::Attribute)
    void Construct(System::Type*) {}
};
}
