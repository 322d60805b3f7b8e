#include "Game/Model/Purchasing/Stores/StoreDefaults.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

namespace
{
template<class T>
T* Made()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}
}

NullAppStoreExtensions* NullAppStoreExtensions::New()
{
    return Made<NullAppStoreExtensions>();
}

void NullAppStoreExtensions::RestoreTransactions(RestoreResultCallback* callback)
{
    if (callback != nullptr)
        callback->Invoke(true);
}

NullThirdAndroidStoreExtensions* NullThirdAndroidStoreExtensions::New()
{
    return Made<NullThirdAndroidStoreExtensions>();
}

void NullThirdAndroidStoreExtensions::RestoreTransactions(RestoreResultCallback* callback)
{
    if (callback != nullptr)
        callback->Invoke(true);
}

NullSecondAndroidStoreExtensions* NullSecondAndroidStoreExtensions::New()
{
    return Made<NullSecondAndroidStoreExtensions>();
}

NullAppStoreConfiguration* NullAppStoreConfiguration::New()
{
    return Made<NullAppStoreConfiguration>();
}

NullFirstAndroidStoreConfiguration* NullFirstAndroidStoreConfiguration::New()
{
    return Made<NullFirstAndroidStoreConfiguration>();
}

corvane::String* NullFirstAndroidStoreConfiguration::get_StoreTitle()
{
    return corvane::String::New(kStoreTitle);
}

NullWindowsStoreBilling* NullWindowsStoreBilling::New()
{
    return Made<NullWindowsStoreBilling>();
}

CORVANE_DEFINE_INTERFACE(IAppStoreConfiguration, GameAssembly, "", "IAppStoreConfiguration", corvane::kClassPublic)
CORVANE_DEFINE_INTERFACE(IFirstAndroidStoreConfiguration, GameAssembly, "", "IFirstAndroidStoreConfiguration",
                         corvane::kClassPublic)
CORVANE_DEFINE_CLASS(NullAppStoreExtensions, GameAssembly, "", "NullAppStoreExtensions",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::Implements<IAppStoreExtensions>())
CORVANE_DEFINE_CLASS(NullThirdAndroidStoreExtensions, GameAssembly, "", "NullThirdAndroidStoreExtensions",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::Implements<IThirdAndroidStoreExtensions>())
CORVANE_DEFINE_CLASS(NullSecondAndroidStoreExtensions, GameAssembly, "", "NullSecondAndroidStoreExtensions",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::Implements<ISecondAndroidStoreExtensions>())
CORVANE_DEFINE_CLASS(NullAppStoreConfiguration, GameAssembly, "", "NullAppStoreConfiguration",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::Implements<IAppStoreConfiguration>())
CORVANE_DEFINE_CLASS(NullFirstAndroidStoreConfiguration, GameAssembly, "", "NullFirstAndroidStoreConfiguration",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::Implements<IFirstAndroidStoreConfiguration>())
CORVANE_DEFINE_CLASS(NullWindowsStoreBilling, GameAssembly, "", "NullWindowsStoreBilling",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::Implements<IWindowsStoreBilling>())
