/*
 * Builds animation clips with chosen curves, constants and bindings for tests by feeding them
 * through the real streamed reader. An empty clip is serialised, its muscle clip section is
 * replaced by one made from the description, and the result is read into a new clip. The channel
 * indices, times and bindings are then set directly on the loaded clip, so they have to follow the
 * read. The clips belong to the collection that made them and are deleted with it, so the
 * references it gives out must not outlive it.
 */
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Support/Animation/StoredClipStream.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace bound_clip_fixture
{
namespace
{
using stored_clip_stream::AppendFloat;
using stored_clip_stream::AppendInt;

// The stored clip with a muscle clip of one dense frame and the constants.
stored_clip_stream::Bytes StoredBoundClip(const ClipDescription& description)
{
    // Serves as a template: everything outside the muscle clip section comes from an untouched
    // clip.
    kestrum::test::Produced<AnimationClip> empty;
    stored_clip_stream::Bytes bytes = StreamedDataOf(*empty);
    stored_clip_stream::Bytes section;
    AppendInt(section, 0); // streamed: no data, no curves
    AppendInt(section, 0);
    const uint32_t dense = description.denseCurves;
    // Without dense curves the frame count is written as zero too, whatever the description says,
    // so that it agrees with the empty sample array.
    const uint32_t frames = dense != 0 ? description.frames : 0;
    AppendInt(section, frames);
    AppendInt(section, dense);
    AppendFloat(section, description.sampleRate);
    AppendFloat(section, 0.0f);
    AppendInt(section, dense * frames);
    // Samples lie frame by frame, with the curves side by side inside a frame. With a step of 2,
    // curve 1 holds 101 in frame 0 and 103 in frame 1.
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint32_t i = 0; i < dense; ++i)
            AppendFloat(section, 100.0f + float(i) + float(frame) * description.frameStep);
    AppendInt(section, static_cast<uint32_t>(description.constants.size()));
    for (float value : description.constants)
        AppendFloat(section, value);
    AppendInt(section, 0); // no value descriptions
    const size_t at = stored_clip_stream::kClipOffset;
    // Cuts out exactly the bytes of the empty clip and puts the new section in the same place. A
    // change in the stored layout has to be followed by these offsets.
    bytes.erase(bytes.begin() + at, bytes.begin() + at + stored_clip_stream::kEmptyClipBytes);
    bytes.insert(bytes.begin() + at, section.begin(), section.end());
    stored_clip_stream::PutInt(bytes, stored_clip_stream::kMuscleClipSizeOffset, 4096);
    return bytes;
}

AnimationClip* ProduceClip(const char* name)
{
    auto* clip = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    clip->SetName(name);
    return clip;
}
}

GenericBinding TransformBinding(uint32_t path, uint32_t channel, uint8_t customType)
{
    GenericBinding binding;
    binding.path = path;
    // A transform's attribute is the channel number itself, while the property bindings below use
    // a hash of the name.
    binding.attribute = channel;
    binding.classID = Transform::kClassID;
    binding.customType = customType;
    return binding;
}

GenericBinding PropertyBinding(uint16_t classID, uint32_t path, const char* attribute, uint8_t customType)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = AnimationNameHash(attribute);
    binding.classID = classID;
    binding.customType = customType;
    return binding;
}

GenericBinding ReferenceBinding(uint16_t classID, uint32_t path, const char* attribute, uint8_t customType)
{
    GenericBinding binding = PropertyBinding(classID, path, attribute, customType);
    binding.isPPtrCurve = 1;
    return binding;
}

BoundClips::~BoundClips()
{
    for (AnimationClip* clip : m_Clips)
        DeleteObjectImmediately(clip);
}

AnimationClip& BoundClips::New(const char* name, const ClipDescription& description)
{
    AnimationClip* clip = ProduceClip(name);
    // Recorded before the read, so the destructor deletes the clip whatever happens after this.
    m_Clips.push_back(clip);
    kestrum::test::ReadStreamed<StreamedReader>(*clip, StoredBoundClip(description));
    // Named again because the data just read came from a clip without a name.
    clip->SetName(name);
    halvorn::ClipMuscleConstant* muscleClip = clip->GetMuscleClip();
    EXPECT_NE(muscleClip, nullptr) << "the stored muscle clip is kept";
    if (muscleClip != nullptr)
    {
        for (const auto& [channel, curve] : description.channels)
            muscleClip->m_IndexArray[channel] = curve;
        // Without a positive stop time the clip keeps the times and the loop setting it was read
        // with, so loopTime alone has no effect.
        if (description.stopTime > 0.0f)
        {
            muscleClip->m_StartTime = 0.0f;
            muscleClip->m_StopTime = description.stopTime;
            muscleClip->m_LoopTime = description.loopTime;
        }
    }
    // Replaces the bindings that were read, even when the check above found no muscle clip.
    clip->GetBindingConstant().genericBindings = description.bindings;
    return *clip;
}

// A clip as the class registry produces it, with nothing read into it; it is owned and deleted
// like the others.
AnimationClip& BoundClips::NewPlain(const char* name)
{
    m_Clips.push_back(ProduceClip(name));
    return *m_Clips.back();
}
}
