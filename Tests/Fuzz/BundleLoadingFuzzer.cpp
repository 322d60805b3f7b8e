// Bundles from any bytes, loaded as a download loads them: the archive streamed in pieces into a
// memory folder, converted, its serialized files opened and the bundle object integrated on the
// main thread. Whatever the bytes, the load ends in a bundle or an error code, never both; a
// bundle that loads is registered under its instance ID and unloads with every object it made.
//
// Input: a byte seeding the piece sizes, then the archive.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/AssetBundleTestSupport.h"

#include <algorithm>
#include <random>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;
using namespace kestrum::test;

namespace
{
// A persistent manager and a file system for the whole run.
PersistentManagerScope& Scope()
{
    static PersistentManagerScope* const scope = new PersistentManagerScope();
    return *scope;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scope();
    InputReader input(data, size);
    std::mt19937 random(input.Take<uint8_t>());
    const Bytes archive = input.TakeRest();

    auto* operation = KS_NEW(AssetBundleLoadFromStreamAsyncOperation, MemoryLabel::NewDelete)("fuzz.bundle", nullptr);
    for (size_t offset = 0; offset < archive.size();)
    {
        const size_t piece = std::min<size_t>(archive.size() - offset, 1 + random() % 700);
        if (!operation->FeedStream(archive.data() + offset, piece))
            break;
        offset += piece;
    }
    const bool finished = operation->FinishStream();
    operation->IntegrateMainThread();
    const int32_t bundleID = operation->GetAssetBundleInstanceID();
    Require(bundleID == 0 || operation->GetError() == kAssetBundleLoadNoError);
    Require(bundleID == 0 || finished);
    if (bundleID != 0)
    {
        auto* bundle = dynamic_cast<AssetBundle*>(InstanceIDToObject(bundleID));
        Require(bundle != nullptr);
        bundle->Unload(true);
        Require(InstanceIDToObject(bundleID) == nullptr);
    }
    operation->Release();
    operation->Release();
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::string folder = Scope().folder.Path();
    const auto add = [&seeds](const std::string& name, const std::string& archive) {
        seeds.Add(name, InputBuilder().Put<uint8_t>(7).PutBytes(Bytes(archive.begin(), archive.end())).Get());
    };
    BundleContent content;
    content.assetBundleName = "heroes";
    content.container = {{"Assets/Hero.prefab", 0, 0, {0, 2}}};
    content.preloadTable = {{0, 2}};
    add("one-asset", BuildBundleArchive(folder, {{"CAB-heroes", WriteBundleFile(content, {{2, 42}})}}));
    BundleContent scenes;
    scenes.isStreamedSceneAssetBundle = true;
    scenes.dependencies = {"heroes"};
    add("scenes", BuildBundleArchive(folder, {{"CAB-scenes", WriteBundleFile(scenes, {})}}));
    add("no-bundle-object", BuildBundleArchive(folder, {{"CAB-empty", WriteBundleFile(content, {{2, 42}}, 0)}}));
}
