// Layer names, coroutine release and asset-bundle create requests, through their registered names.

#include "NativeTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::Native;
using kestrum::test::RaisedBy;

using ScriptingObjectNativesTest = kestrum::test::NativesTest;

TEST_F(ScriptingObjectNativesTest, LayerNamesGiveTheirIndexOrMinusOne)
{
    kestrum::test::EnsureObjectModelStarted();
    // The test registers just "Pickups", so the expected 0 for "Default" comes from the manager's
    // own set-up, while 9 shows that a registered name answers with the index it was given.
    TagManager* tags = kestrum::test::ProduceManager<TagManager>();
    tags->Reset();
    tags->RegisterDefaultLayer(9, CoreString("Pickups"));
    SetManagerInSlot(kTagManagerSlot, tags);
    auto nameToLayer = Native<int32_t (*)(ScriptingStringPtr)>("KestrumEngine.LayerMask::NameToLayer");
    EXPECT_EQ(nameToLayer(ScriptingStringNew("Default")), 0);
    EXPECT_EQ(nameToLayer(ScriptingStringNew("Pickups")), 9);
    EXPECT_EQ(nameToLayer(ScriptingStringNew("No such layer")), -1);
    EXPECT_EQ(nameToLayer(ScriptingStringNew("")), -1);
    // The slot is emptied before the manager is deleted, so it never holds a pointer to a
    // destroyed manager.
    SetManagerInSlot(kTagManagerSlot, nullptr);
    DeleteObjectImmediately(tags);
}

TEST_F(ScriptingObjectNativesTest, BundleRequestsNeedTheirOperation)
{
    auto getBundle =
        Native<ScriptingObjectPtr (*)(ScriptingObjectPtr)>("KestrumEngine.AssetBundleCreateRequest::get_assetBundle");
    auto disableChecks =
        Native<void (*)(ScriptingObjectPtr)>("KestrumEngine.AssetBundleCreateRequest::DisableCompatibilityChecks");
    auto* empty = NewHolder();
    // A holder with no operation behind it and a null reference are two different receivers, yet
    // both must end in the same exception, text included.
    for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(empty), ScriptingObjectPtr{}})
    {
        EXPECT_EQ(RaisedBy([&] { getBundle(receiver); }), "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { disableChecks(receiver); }), "NullReferenceException: GetRef");
    }

    auto* operation =
        KS_NEW(AssetBundleLoadFromAsyncOperation, MemoryLabel::NewDelete)("https://example.invalid/bundle");
    auto* request = NewHolder(operation);
    // Not loaded yet: no bundle.
    ScriptingObjectPtr bundle = nullptr;
    // `bundle` starts as null, so the "none" matters here: it shows that the null came from a call
    // that returned normally and not from one that raised.
    EXPECT_EQ(RaisedBy([&] { bundle = getBundle(request); }), "none");
    EXPECT_EQ(bundle, nullptr);
    EXPECT_EQ(RaisedBy([&] { disableChecks(request); }), "none");
    // The releases come after the last call through `request`, because both natives reach the
    // operation through that holder.
    operation->Release();
    operation->Release();

    // A coroutine object without its record is released without effect.
    Native<void (*)(ScriptingObjectPtr)>("KestrumEngine.Coroutine::ReleaseCoroutine")(empty);
}
}
