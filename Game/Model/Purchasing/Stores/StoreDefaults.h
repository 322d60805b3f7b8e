#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/WindowsStoreImpl.h"

// The settings of the App Store as a build gives them: whether purchases are made in the store's
// test environment.
class IAppStoreConfiguration
{
    CORVANE_INTERFACE(IAppStoreConfiguration)

    virtual void set_TestEnvironment(bool value) = 0;

protected:
    ~IAppStoreConfiguration() = default;
};

// The settings of the first Android store: the key it verifies purchases with.
class IFirstAndroidStoreConfiguration
{
    CORVANE_INTERFACE(IFirstAndroidStoreConfiguration)

    virtual void SetPublicKey(corvane::String* key) = 0;
    // The store's own name for itself, as its settings report it.
    virtual corvane::String* get_StoreTitle() = 0;

protected:
    ~IFirstAndroidStoreConfiguration() = default;
};

// What the standard module binds where the platform's own store brings none: each accepts every
// call and changes nothing, and a restore reports success at once, as there is nothing to restore.

class NullAppStoreExtensions : public corvane::Object, public IAppStoreExtensions
{
    CORVANE_CLASS(NullAppStoreExtensions, corvane::Object)
    static NullAppStoreExtensions* New();

    void RestoreTransactions(RestoreResultCallback* callback) override;
    void SetDeferredPurchaseListener(DeferredPurchaseListener*) override {}
};

class NullThirdAndroidStoreExtensions : public corvane::Object, public IThirdAndroidStoreExtensions
{
    CORVANE_CLASS(NullThirdAndroidStoreExtensions, corvane::Object)
    static NullThirdAndroidStoreExtensions* New();

    void SetMode(ThirdAndroidStoreMode) override {}
    void RestoreTransactions(RestoreResultCallback* callback) override;
};

class NullSecondAndroidStoreExtensions : public corvane::Object, public ISecondAndroidStoreExtensions
{
    CORVANE_CLASS(NullSecondAndroidStoreExtensions, corvane::Object)
    static NullSecondAndroidStoreExtensions* New();

    void SetProducts(DefinitionList*) override {}
};

class NullAppStoreConfiguration : public corvane::Object, public IAppStoreConfiguration
{
    CORVANE_CLASS(NullAppStoreConfiguration, corvane::Object)
    static NullAppStoreConfiguration* New();

    void set_TestEnvironment(bool) override {}
};

class NullFirstAndroidStoreConfiguration : public corvane::Object, public IFirstAndroidStoreConfiguration
{
    CORVANE_CLASS(NullFirstAndroidStoreConfiguration, corvane::Object)
    static NullFirstAndroidStoreConfiguration* New();

    static constexpr char kStoreTitle[] = "No Android store";

    void SetPublicKey(corvane::String*) override {}
    corvane::String* get_StoreTitle() override;
};

class NullWindowsStoreBilling : public corvane::Object, public IWindowsStoreBilling
{
    CORVANE_CLASS(NullWindowsStoreBilling, corvane::Object)
    static NullWindowsStoreBilling* New();

    void SetMockBilling(bool) override {}
};
