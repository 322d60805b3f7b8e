#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

class JsonStoreBase;
class StoreModuleBinder;
class WindowsStoreImpl;
enum class AndroidStoreKind : int32_t;

// Makes the native back ends of the stores.
class StoreBackendFactory : public corvane::Object
{
    CORVANE_CLASS(StoreBackendFactory, corvane::Object)

    static StoreBackendFactory* New();
    // The statically linked binding on platform codes 8 and 31, else the dynamic one.
    corvane::Object* GetAppStoreBinding(int32_t platform);
    // A channel to the Java store of the kind, whose answers reach the store on the main thread.
    // The second and third stores' additions are registered with the binder. Kinds other than the
    // three stores raise the not-implemented error; without a Java runtime (this host) the Java
    // bridge's error is raised.
    corvane::Object* MakeAndroidBackend(JsonStoreBase* store, AndroidStoreKind kind, StoreModuleBinder* binder);
    // The Windows back end: the placeholder, as no Windows store runs here.
    corvane::Object* MakeWindowsBackend(WindowsStoreImpl* store, StoreModuleBinder* binder);
};
