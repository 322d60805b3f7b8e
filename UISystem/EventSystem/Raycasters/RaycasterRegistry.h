#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class RaycasterBase;

using RaycasterList = System::Collections::Generic::List<RaycasterBase*>;

// Every enabled raycaster, in the order they were enabled; the event system asks them all.
class RaycasterRegistry : public corvane::Object
{
    CORVANE_CLASS(RaycasterRegistry, corvane::Object)

    // Appends the raycaster unless it is listed already.
    static void Add(RaycasterBase* raycaster);
    // Removes it when listed.
    static void Remove(RaycasterBase* raycaster);
    // The list itself; callers read it and never change it.
    static RaycasterList* All();

private:
    static void InitializeClass();
    static inline RaycasterList* s_Raycasters = nullptr;
};
