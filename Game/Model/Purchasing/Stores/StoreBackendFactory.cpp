/*
 * Makes the native side of each store: a binding chosen by platform code for the App Store, a Java
 * store object for Android, and a placeholder for Windows. On Android the two directions use
 * separate objects: a callback proxy forwards Java's calls to the store, and the returned channel
 * wraps the Java store for calls the other way. Extensions of the second and third Android kinds
 * are registered in the binder along the way.
 */
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Game/Model/Purchasing/Stores/WindowsStorePlaceholder.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Android/AndroidJavaTypedCalls.h"
#include "ScriptAPI/Android/ThenAlways.h"

namespace
{
using AndroidStoreJava::Arguments;
using KestrumEngine::AndroidJavaClassHandle;
using KestrumEngine::AndroidJavaHandle;

// Indexed by the value of AndroidStoreKind, so the order must follow the enum: SecondAndroidStore
// is 1 and picks kSecondStoreClass.
constexpr const char* kStoreClasses[] = {
    AndroidStoreJava::kFirstStoreClass,
    AndroidStoreJava::kSecondStoreClass,
    AndroidStoreJava::kThirdStoreClass,
};

// Registered as both an extension and a configuration of the type.
void RegisterAdditions(StoreModuleBinder& binder, const corvane::Class& type, corvane::Object* additions)
{
    binder.RegisterExtension(System::Type::From(type), additions);
    binder.RegisterConfiguration(System::Type::From(type), additions);
}
}

StoreBackendFactory* StoreBackendFactory::New()
{
    return static_cast<StoreBackendFactory*>(corvane::NewObject(corvane::ClassOf<StoreBackendFactory>()));
}

corvane::Object* StoreBackendFactory::GetAppStoreBinding(int32_t platform)
{
    if (platform == 8 || platform == 31)
        return StaticStoreBinding::New();
    return DynamicStoreBinding::New();
}

corvane::Object* StoreBackendFactory::MakeAndroidBackend(JsonStoreBase* store, AndroidStoreKind kind,
                                                         StoreModuleBinder* binder)
{
    const auto index = static_cast<size_t>(kind);
    // NotSpecified is 3, equal to the table's size, and is refused here before a Java class handle
    // exists.
    if (index >= std::size(kStoreClasses))
        RaiseNotImplemented("No Java store for this Android store kind");
    AndroidJavaClassHandle* storeClass = AndroidJavaClassHandle::New(corvane::String::New(kStoreClasses[index]));
    // The class handle serves only to fetch the Java store, so its Dispose is passed as the
    // closing step; the returned channel is built on the store object instead.
    return KestrumEngine::ThenAlways(
        [&]() -> corvane::Object* {
            auto* callback = JavaStoreCallbackProxy::New(JavaStoreCallbackForwarder::New(store));
            auto* instanceMethod = corvane::String::New(AndroidStoreJava::kInstanceMethod);
            if (kind == AndroidStoreKind::ThirdAndroidStore)
            {
                // The listener is made before its Java store because the static call takes it as
                // an argument. It is registered only once m_JavaStore is set, so a lookup in the
                // binder finds it complete.
                ThirdAndroidStoreExtensions* listener = ThirdAndroidStoreExtensions::New();
                listener->m_JavaStore =
                    storeClass->CallStatic<AndroidJavaHandle*>(instanceMethod, Arguments({callback, listener}));
                RegisterAdditions(corvane::Required(binder), corvane::ClassOf<IThirdAndroidStoreExtensions>(),
                                  listener);
                return JavaStoreChannel::New(listener->m_JavaStore);
            }
            AndroidJavaHandle* javaStore =
                storeClass->CallStatic<AndroidJavaHandle*>(instanceMethod, Arguments({callback}));
            // Here the extensions wrap the Java store and so come after it. GooglePlay registers
            // nothing, which means the binder is required only for the other two kinds.
            if (kind == AndroidStoreKind::SecondAndroidStore)
                RegisterAdditions(corvane::Required(binder), corvane::ClassOf<ISecondAndroidStoreExtensions>(),
                                  SecondAndroidStoreExtensions::New(javaStore));
            return JavaStoreChannel::New(javaStore);
        },
        [&] { storeClass->Dispose(); });
}

// Both arguments are ignored, so nothing is added to the binder for Windows.
corvane::Object* StoreBackendFactory::MakeWindowsBackend(WindowsStoreImpl*, StoreModuleBinder*)
{
    return WindowsStorePlaceholder::New();
}

CORVANE_DEFINE_CLASS(StoreBackendFactory, GameAssembly, "", "StoreBackendFactory", corvane::kClassPublic)
