/*
 * Turns clip data into the player's own copy and answers which colour a bone is keyed with at a
 * frame. New makes one bone record per track, in track order, with key lists but no curves;
 * BuildCurves then makes the curves and decides whether the bone has a colour. Until it has run on
 * a new clip, GetBoneColor finds nothing. It has to run again after the key lists change, since
 * evaluation reads only the built curves.
 */
#include "BoneAnimation2D/PlayerClip.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneTrack.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/CurveKeyList.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"

PlayerClipBone* PlayerClipBone::New(BoneTrack* track)
{
    auto* made = static_cast<PlayerClipBone*>(corvane::NewObject(corvane::ClassOf<PlayerClipBone>()));
    made->dataBoneIndex = track->boneIndex;
    made->mixing = track->mix;
    made->keyLists = corvane::Array<CurveKeyList*>::New(kCurveCount);
    corvane::Array<CurveKeyList*>* stored = track->colorCurves;
    // Fills all five slots even when the track stores fewer curves, so BuildCurves can use each
    // list without a null check. With 3 stored curves, slots 3 and 4 get lists from the New
    // without arguments.
    for (int32_t i = 0; i < kCurveCount; ++i)
    {
        const bool present = stored != nullptr && i < stored->get_Length() && (*stored)[i] != nullptr;
        (*made->keyLists)[i] = present ? CurveKeyList::New((*stored)[i]) : CurveKeyList::New();
    }
    return made;
}

void PlayerClipBone::BuildCurves()
{
    curves = corvane::Array<KestrumEngine::AnimationCurve*>::New(kCurveCount);
    for (int32_t i = 0; i < kCurveCount; ++i)
        (*curves)[i] = (*keyLists)[i]->ToCurve();
    CurveKeyList::PointList* weightKeys = (*keyLists)[kCurveCount - 1]->points;
    // Slot 4 holds the blend weight. Exactly one key of value 0 turns the colour off; two keys of
    // 0, or one key of 0.5, leave it on.
    hasColor = !(weightKeys != nullptr && weightKeys->get_Count() == 1 && weightKeys->get_Item(0)->value == 0.0f);
}

KeyedBoneColor PlayerClipBone::EvaluateColor(float frame)
{
    KeyedBoneColor keyed;
    if (!hasColor || curves == nullptr)
        return keyed;
    float values[kCurveCount];
    // A curve can overshoot between its keys, so 1.2 becomes 1 and -0.1 becomes 0, for the blend
    // weight too.
    for (int32_t i = 0; i < kCurveCount; ++i)
        values[i] = KestrumEngine::Mathf::Saturate((*curves)[i]->Evaluate(frame));
    keyed.found = true;
    keyed.color = KestrumEngine::Color{values[0], values[1], values[2], values[3]};
    keyed.weight = values[4];
    return keyed;
}

PlayerClip* PlayerClip::New(ClipData* clip)
{
    auto* made = static_cast<PlayerClip*>(corvane::NewObject(corvane::ClassOf<PlayerClip>()));
    made->name = clip->name;
    made->frameRate = clip->framesPerSecond;
    made->clipSetting = clip->clipSetting;
    made->mixing = clip->mixingTransforms;
    made->blendMode = clip->blendMode;
    made->layer = clip->layer;
    made->weight = clip->weight;
    made->bones = BoneList::New();
    // The null test sits in the loop condition, so a clip without tracks gets an empty bone list,
    // not a null one.
    for (int32_t i = 0; clip->tracks != nullptr && i < clip->tracks->get_Count(); ++i)
        made->bones->Add(PlayerClipBone::New(clip->tracks->get_Item(i)));
    return made;
}

void PlayerClip::BuildCurves()
{
    for (int32_t i = 0; i < bones->get_Count(); ++i)
        bones->get_Item(i)->BuildCurves();
}

KeyedBoneColor PlayerClip::GetBoneColor(int32_t dataBoneIndex, float frame)
{
    // The index is a position in the bone list; it is not compared with the dataBoneIndex stored
    // in the record.
    if (bones == nullptr || dataBoneIndex < 0 || dataBoneIndex >= bones->get_Count())
        return {};
    PlayerClipBone* bone = bones->get_Item(dataBoneIndex);
    // The bone's own flag counts only in a mixing clip; in other clips it is ignored.
    if (mixing && !bone->mixing)
        return {};
    return bone->EvaluateColor(frame);
}

CORVANE_DEFINE_CLASS(PlayerClipBone, BoneAnimation2DAssembly, "", "PlayerClipBone",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(curves, corvane::kFieldPrivate),
                     CORVANE_FIELD(dataBoneIndex, corvane::kFieldPublic), CORVANE_FIELD(mixing, corvane::kFieldPublic),
                     CORVANE_FIELD(hasColor, corvane::kFieldPublic), CORVANE_FIELD(keyLists, corvane::kFieldPublic),
                     CORVANE_METHOD(BuildCurves))
CORVANE_DEFINE_CLASS(PlayerClip, BoneAnimation2DAssembly, "", "PlayerClip",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(frameRate, corvane::kFieldPublic), CORVANE_FIELD(clipSetting, corvane::kFieldPublic),
                     CORVANE_FIELD(mixing, corvane::kFieldPublic), CORVANE_FIELD(blendMode, corvane::kFieldPublic),
                     CORVANE_FIELD(layer, corvane::kFieldPublic), CORVANE_FIELD(weight, corvane::kFieldPublic),
                     CORVANE_FIELD(bones, corvane::kFieldPublic), CORVANE_METHOD(BuildCurves))
