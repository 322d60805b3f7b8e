/*
 * Builds legacy clips in code and attaches them to a script object through a new native animation
 * component. Each clip gets one position curve with two keys, and the component refers to it by
 * instance ID. The clip pointers stay in m_Clips over all AddTo calls, and the destructor deletes
 * them.
 */
#include "Tests/Support/UI/KitLegacyClips.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

namespace kestrum::test
{
KitLegacyClips::~KitLegacyClips()
{
    for (AnimationClip* clip : m_Clips)
        DeleteObjectImmediately(clip);
}

KestrumEngine::Animation* KitLegacyClips::AddTo(KestrumEngine::GameObject* object,
                                                const std::vector<std::pair<std::string, float>>& namesAndLengths)
{
    auto& native = *static_cast<Kestrum::GameObject*>(object->m_CachedPtr);
    auto* animation = AddNewComponent<Animation>(native);
    for (const auto& [name, length] : namesAndLengths)
    {
        auto* clip = static_cast<AnimationClip*>(
            ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        clip->SetName(name.c_str());
        clip->SetLegacy(true);
        AnimationClip::Vector3Curve record;
        record.path.SetText("", MemoryLabel::Animation);
        KeyframeTpl<Vector3f> first(0.0f, Vector3f(0.0f, 0.0f, 0.0f));
        KeyframeTpl<Vector3f> last(length, Vector3f(1.0f, 0.0f, 0.0f));
        // Both slopes equal that of the straight line between the keys, so x rises evenly: a
        // length of 2 gives a slope of 0.5 and x = 0.5 at time 1. The length must not be zero, as
        // it is the divisor.
        first.outSlope = last.inSlope = Vector3f(1.0f / length, 0.0f, 0.0f);
        record.curve.GetKeys().push_back(first);
        record.curve.GetKeys().push_back(last);
        // The keys were pushed straight into the curve's container, so anything cached for the
        // earlier, empty curve is dropped.
        record.curve.ResetCache();
        clip->GetPositionCurves().push_back(record);
        clip->NotifyClipModified();
        m_Clips.push_back(clip);
        animation->GetClipList().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    }
    // With no clips there is no front element to take, and the component is left without a
    // default.
    if (!m_Clips.empty())
        animation->SetClip(m_Clips.front()->GetInstanceID());
    // Woken last, so that the component finds its clip list and default clip in place.
    animation->AwakeFromLoad(4);
    return static_cast<KestrumEngine::Animation*>(GetScriptingWrapper(animation));
}
}
