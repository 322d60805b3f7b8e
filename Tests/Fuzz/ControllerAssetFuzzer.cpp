// A stored controller asset from any bytes: whatever the counts and indices hold, a controller that
// keeps its constant after loading has one that validates against its clip list, and what the
// controller then writes reads back and writes again to the same bytes.
//
// Input: a reader byte (bit 0: byte-swapping reader), then the streamed data.

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/TransferTestSupport.h"

#include <algorithm>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;

namespace
{
void RequireRunnableConstant(AnimatorController& controller)
{
    const halvorn::ControllerConstant* constant = controller.GetControllerConstant();
    if (constant == nullptr)
        return;
    Require(
        halvorn::ValidateControllerConstant(*constant, static_cast<uint32_t>(controller.GetAnimationClips().size())));
    for (const auto& [id, name] : controller.GetNameTable())
        Require(controller.StringFromID(id) == name);
}

AnimatorController& Load(ScopedObject& object, const Bytes& data, bool swapped)
{
    auto& controller = *static_cast<AnimatorController*>(object.Get());
    if (swapped)
        kestrum::test::ReadStreamed<SwappedStreamedReader>(controller, data, kSwapByteOrder);
    else
        kestrum::test::ReadStreamed<StreamedReader>(controller, data);
    controller.AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    return controller;
}

Bytes PlainReaderInput(const Bytes& stream)
{
    Bytes input(stream.size() + 1, 0);
    std::copy(stream.begin(), stream.end(), input.begin() + 1);
    return input;
}

// Two layers over two machines: conditions, an any-state transition and a 1D tree.
ControllerPlan SeedPlan()
{
    StatePlan idle{"Idle", {SingleClipTree(0)}};
    idle.transitions = {TransitionPlan{1, {{halvorn::kConditionGreater, "Speed", 0.5f}}, 0.25f}};
    StatePlan walk{"Walk", {Blend1dTree("Speed", {0.0f, 1.0f}, {0, 1})}};
    StateMachinePlan first{{idle, walk}, {TransitionPlan{0, {{halvorn::kConditionIf, "Stop"}}}}};
    StateMachinePlan second{{StatePlan{"Wave", {SingleClipTree(1)}}}};
    return {{{"Speed", halvorn::kFloatValueType, 0.5f}, {"Stop", halvorn::kTriggerValueType}},
            {first, second},
            {LayerPlan{0}, LayerPlan{1, 0, 0.5f}}};
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    const Bytes data(input + 1, input + size);
    ScopedObject object(AnimatorController::kClassID);
    AnimatorController& controller = Load(object, data, (input[0] & 1) != 0);
    RequireRunnableConstant(controller);

    const Bytes written = kestrum::test::WriteStreamed(controller);
    ScopedObject again(AnimatorController::kClassID);
    AnimatorController& reread = Load(again, written, false);
    RequireRunnableConstant(reread);
    Require(kestrum::test::WriteStreamed(reread) == written);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    seeds.Add("new-asset", PlainReaderInput(WriteStoredAnimatorController({})));
    const ControllerPlan plan = SeedPlan();
    ControllerAssetPlan asset;
    asset.constant = &plan;
    asset.controllerSize = 6000;
    asset.clipIDs = {0, 0};
    asset.names = {{ControllerNameID("Idle"), "Idle"}, {ControllerNameID("Walk"), "Walk"}};
    asset.ranges = {{ControllerNameID("Base.Walk"), 0, 0, 1}};
    asset.behaviourIndices = {0};
    asset.behaviourIDs = {0};
    seeds.Add("two-layers", PlainReaderInput(WriteStoredAnimatorController(asset)));
    // The same constant with one clip too few: it is dropped on load.
    asset.clipIDs = {0};
    seeds.Add("clip-list-short", PlainReaderInput(WriteStoredAnimatorController(asset)));
}
