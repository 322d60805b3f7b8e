/*
 * Keeps the static list of displays, the main display and the handler told of changes. The class
 * initializer sets up a placeholder list, RecreateDisplayList replaces it with one built from
 * platform handles, and FireDisplaysUpdated calls the handler. Replacing the list does not itself
 * call the handler.
 */
#include "ScriptAPI/Screen/Display.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
corvane::Array<Display*>* Display::displays = nullptr;
Display* Display::mainDisplay = nullptr;
DisplaysUpdatedHandler* Display::displaysUpdated = nullptr;

// Every call allocates a new object, so displays from an earlier list are not reused even when
// their handles are equal.
Display* Display::New(void* handle)
{
    auto* display = static_cast<Display*>(corvane::NewObject(CorvaneStaticClass()));
    display->nativeDisplay = handle;
    return display;
}

void Display::Initialize()
{
    displays = corvane::Array<Display*>::New(1);
    (*displays)[0] = New(nullptr);
    mainDisplay = (*displays)[0];
    displaysUpdated = nullptr;
}

void Display::RecreateDisplayList(corvane::Array<void*>* nativeDisplays)
{
    // Must come first: were the initializer to run later, it would put the placeholder back over
    // the new list and clear the handler.
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    if (nativeDisplays == nullptr)
        corvane::Raise(nullptr);
    const size_t count = nativeDisplays->GetLength();
    displays = corvane::Array<Display*>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        (*displays)[i] = New((*nativeDisplays)[i]);
    // There is no first display to make the main one.
    if (count == 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "IndexOutOfRangeException",
                                "Index was outside the bounds of the array.");
    // Set after the check for an empty list, so in that case mainDisplay keeps its earlier value.
    // With two handles, the list has two displays and the one at index 0 becomes the main display.
    mainDisplay = (*displays)[0];
}

void Display::FireDisplaysUpdated()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    // Null means that nobody has subscribed, and then nothing is called.
    if (DisplaysUpdatedHandler* handler = displaysUpdated)
        handler->Invoke(nullptr);
}
}

using KestrumEngine::Display;

// The handler's Invoke is registered as abstract with no parameters. Display registers Initialize
// as its class initializer, which is what EnsureClassInitialized relies on above.
CORVANE_DEFINE_CLASS(KestrumEngine::DisplaysUpdatedHandler, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "DisplaysUpdatedHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::Display, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Display",
                     corvane::kClassPublic, CORVANE_FIELD(nativeDisplay, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(displays, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(mainDisplay, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(displaysUpdated, corvane::kFieldPrivate),
                     corvane::WithInitializer(&Display::Initialize), CORVANE_METHOD(RecreateDisplayList),
                     CORVANE_METHOD(FireDisplaysUpdated))
