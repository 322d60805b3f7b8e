#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
// What the engine learns from the attributes of a script component class and its bases, up to
// (without) CorvaneBehaviour; each class's own attributes are read, not inherited ones.
class AttributeHelperEngine : public corvane::Object
{
    CORVANE_CLASS(AttributeHelperEngine, corvane::Object)
    static void Initialize();

    // The class of the chain nearest to CorvaneBehaviour that may be added only once; null when
    // none is marked.
    static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    // The component types the chain requires: for a class right below CorvaneBehaviour with one
    // requirement, its three types as given (nulls kept); otherwise every type named, nulls left
    // out, from the class towards its bases. Null when nothing is required.
    static corvane::Array<System::Type*>* GetRequiredComponents(System::Type* klass);
    // True when a class of the chain runs in the editor.
    static bool CheckIsEditorScript(System::Type* klass);

    // Made by the class initialiser, one element each; nothing reads them.
    static inline corvane::Array<SingleInstanceComponentAttribute*>* s_SingleInstanceAttributes = nullptr;
    static inline corvane::Array<RunInEditModeAttribute*>* s_RunInEditModeAttributes = nullptr;
    static inline corvane::Array<RequiredComponentAttribute*>* s_RequiredComponentAttributes = nullptr;
};
}
