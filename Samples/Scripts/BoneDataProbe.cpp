/*
 * Loads four fixture assets and writes their contents to the log as text, so that a run shows how
 * the stored data was read. Start logs the character's overall data itself, then passes its clips,
 * attack, events, atlases and an old character to one helper each. The first helpers only read;
 * the atlas and old character helpers also upgrade the loaded objects in place, and their lines
 * show the state after that. Track, clip and frame numbers are written into the code, so the
 * fixtures and this probe have to change together.
 */
#include "Samples/Scripts/BoneDataProbe.h"

#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Resources/Resources.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace Showcase
{
namespace
{
void ProbeLine(const std::string& text)
{
    KestrumEngine::Debug::Log(corvane::String::New(("BoneDataProbe: " + text).c_str()));
}

// Six significant digits without trailing zeros, which hides float noise: 0.1f prints as "0.1" and
// 30.0f as "30".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Keeps a missing string apart from an empty one: the first prints as "null", the second as
// nothing.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "null";
}

void LogClip(ClipData* clip)
{
    std::string frames;
    for (BoneTrack* track : *clip->tracks)
    {
        // The bar goes between tracks, not before the first one: keyframes 0 and 5 on one track
        // and 0 and 10 on the next give " 0 5 | 0 10".
        frames += frames.empty() ? "" : " |";
        for (BoneKeyframe* keyframe : *track->keyframes)
            frames += " " + std::to_string(keyframe->frame);
    }
    ProbeLine("clip " + Utf8(clip->name) + " at " + Number(clip->framesPerSecond) + " fps, last keyed " +
              std::to_string(clip->lastKeyedFrame) + ", keyframes" + frames);
}

// Works on fixed tracks of the attack clip: 0 is the root, 1 the body, 2 the head and 3 the arm. A
// fixture with its bones in another order would still be logged, but under the wrong names.
void LogAttack(ClipData* attack)
{
    BoneTrack* arm = attack->GetTrack(3);
    BoneTrack* body = attack->GetTrack(1);
    BoneKeyframe* hit = attack->GetKeyframe(0, 10);
    // Two neighbouring frames are read so that a change of texture, atlas, pivot or depth between
    // them shows as a difference between two lines.
    for (int32_t frame : {5, 6})
    {
        const KestrumEngine::Vector2 pivot = arm->GetPivotOffsetAt(frame);
        ProbeLine("attack arm at " + std::to_string(frame) + ": " + Utf8(arm->GetTextureGuidAt(frame)) + " of " +
                  Utf8(arm->GetAtlasAt(frame)->get_name()) + ", pivot " + Number(pivot.x) + " " + Number(pivot.y) +
                  (arm->GetUseDefaultPivotAt(frame) ? " (default)" : "") + ", depth " +
                  std::to_string(arm->GetDepthAt(frame)));
    }
    BoneColliderShape* guard = body->GetColliderAt(4);
    ProbeLine("attack body collider at 4: shape " + std::to_string(guard->shape) + ", size " + Number(guard->size.x) +
              " " + Number(guard->size.y) + " " + Number(guard->size.z) + ", tag " + Utf8(guard->tag) +
              (guard->isTrigger ? ", trigger" : ""));
    // The last part checks the key type, the position and the depth; a root keyframe that carries
    // just the trigger gives "no". Rotation, scale and colour are not looked at.
    ProbeLine("attack root at 10: trigger " + std::string(hit->userTriggerKeyed ? "keyed" : "not keyed") + " \"" +
              Utf8(hit->userTriggerTag) + "\", keys anything else " +
              (hit->keyTypeKeyed || hit->position->AnyKeyed() || hit->depthKeyed ? "yes" : "no"));
    // Frame 3 is printed before frame 2, so the later value comes first in the line.
    ProbeLine("attack head at 3: key type " + std::to_string(attack->GetTrack(2)->GetKeyTypeAt(3)) + ", at 2 " +
              std::to_string(attack->GetTrack(2)->GetKeyTypeAt(2)));
}

// One line for each bone key, not for each event: an event with keys for two bones gives two lines
// with the same clip and frame.
void LogEvents(BoneAnimationData* data)
{
    for (FrameKeyEvent* event : *data->frameKeyEvents)
    {
        for (BoneFrameKey* key : *event->keys)
        {
            std::string kinds;
            // Joined with commas between the entries, so kinds 1 and 4 read "1,4"; a single kind
            // has no comma.
            for (int32_t kind : *key->kinds)
                kinds += (kinds.empty() ? "" : ",") + std::to_string(kind);
            std::string corners;
            // Corners are printed as x and y alone; their z is left out.
            for (const KestrumEngine::Vector3& corner : *key->corners)
                corners += " (" + Number(corner.x) + " " + Number(corner.y) + ")";
            ProbeLine("event of clip " + std::to_string(event->clipIndex) + " at " + std::to_string(event->frame) +
                      ": bone " + std::to_string(key->boneIndex) + " kinds " + kinds + ", tag \"" +
                      Utf8(key->userTriggerTag) + "\", texture " + Utf8(key->textureGuid) + ", material " +
                      std::to_string(key->materialIndex) + ", depth " + std::to_string(key->depth) + ", corners" +
                      corners);
        }
    }
    // Recomputing the swapped arm's corners from the stored atlas gives the stored ones back.
    BoneFrameKey* swing = data->frameKeyEvents->get_Item(1)->keys->get_Item(0);
    // The restore is called on a new key made from the stored one, so its result can be set
    // against the corners logged above. The swing is the first key of the second event, which the
    // fixture therefore has to hold.
    BoneFrameKey* recomputed = BoneFrameKey::New(swing);
    recomputed->RestoreAuthored();
    // Corner 1 is the bottom left one in the order the corners are stored in.
    const KestrumEngine::Vector3 corner = (*recomputed->corners)[1];
    ProbeLine("swing restored: bottom left " + Number(corner.x) + " " + Number(corner.y) + ", uv " +
              Number(recomputed->uvRect.x) + " " + Number(recomputed->uvRect.y) + " " +
              Number(recomputed->uvRect.width) + " " + Number(recomputed->uvRect.height));
}

void LogAtlases(TextureAtlas* atlas, TextureAtlas* old)
{
    // Goes from the GUID to the index and from there to the size, while the pivot is asked for by
    // GUID directly; both should describe the same texture.
    const KestrumEngine::Vector2 size = atlas->GetTextureSize(atlas->IndexOfGuid(corvane::String::New("tex-head")));
    const KestrumEngine::Vector2 pivot = atlas->GetDefaultPivotOfGuid(corvane::String::New("tex-head"));
    ProbeLine("atlas " + Utf8(atlas->get_name()) + " at version " + std::to_string(atlas->atlasVersion) + ": " +
              std::to_string(atlas->textureGuids->get_Count()) + " textures, tex-head is " +
              Utf8(atlas->GetTextureName(corvane::String::New("tex-head"))) + " of " + Number(size.x) + " x " +
              Number(size.y) + " with pivot " + Number(pivot.x) + " " + Number(pivot.y) + ", armUp is " +
              Utf8(atlas->GetGuidOfName(corvane::String::New("armUp"))) + ", material " +
              Utf8(atlas->material != nullptr ? atlas->material->get_name() : nullptr));
    // Upgraded twice in a row to show whether the second call finds anything left to do. The
    // version and build values are read after both calls, so they are the upgraded ones.
    const bool first = old->Upgrade();
    const bool second = old->Upgrade();
    ProbeLine("old atlas upgrade " + std::string(first ? "changed" : "unchanged") + " then " +
              (second ? "changed" : "unchanged") + ": version " + std::to_string(old->atlasVersion) + ", build " +
              std::to_string(old->buildSize) + " " + std::to_string(old->buildPadding) + " " +
              (old->buildFlag ? "on" : "off"));
}

// One letter for each flag, in the order given: true, false, true gives "yny", which keeps the x,
// y and z keys of a position readable in one word.
std::string Flags(std::initializer_list<bool> flags)
{
    std::string text;
    for (bool flag : flags)
        text += flag ? "y" : "n";
    return text;
}

// A character stored in the first layout, opened as the authoring tool opens one: upgraded to the
// current layout, its texture indices resolved for the player, then a bone added under the arm.
void LogOldCharacter(BoneAnimationData* old)
{
    // The upgrade comes before any read, since everything logged below is meant in the current
    // layout. The second call shows whether an upgraded character is left as it is.
    const bool first = old->Upgrade();
    const bool second = old->Upgrade();
    // The arm is track 1 of the first clip and bone 1 of the skeleton; the same number is used for
    // both below.
    BoneTrack* arm = old->clips->get_Item(0)->GetTrack(1);
    std::string frames;
    for (BoneKeyframe* keyframe : *arm->keyframes)
        frames += " " + std::to_string(keyframe->frame);
    ProbeLine("old character upgrade " + std::string(first ? "changed" : "unchanged") + " then " +
              (second ? "changed" : "unchanged") + ": version " + std::to_string(old->dataVersion) + ", base weight " +
              Number(old->baseColorWeight) + ", arm " + (old->bones->get_Item(1)->active ? "active" : "inactive") +
              " with tint " + Number(old->bones->get_Item(1)->color->weight) + ", track " +
              (arm->enabled ? "on" : "off") + ", keyframes" + frames);
    // Takes the keyframe at frame 4, which the old fixture must have on the arm. It is used again
    // after the texture indices are resolved.
    BoneKeyframe* raise = arm->GetKeyframeAt(4);
    const Vector3Key& position = *raise->position;
    // Each value is followed by its keyed flags, because a number alone does not tell whether the
    // keyframe sets it or merely holds it.
    ProbeLine("old arm at 4: position " + Number(position.x) + " " + Number(position.y) + " " + Number(position.z) +
              " keyed " + Flags({position.xKeyed, position.yKeyed, position.zKeyed}) + ", scale " +
              Number(raise->scale->x) + " keyed " + Flags({raise->scale->xKeyed}) + ", colour " +
              Number(raise->color->g) + " keyed " + Flags({raise->color->keyed}) + ", collider tag \"" +
              Utf8(raise->collider->tag) + "\"");
    // Must come before the indices are logged at the end, as those are the resolved ones.
    old->ResolveTextureIndices();
    // Adds the bone under bone 1, the arm, and keeps the index it got for the path lookup below.
    const int32_t hand = old->AddBone(1, corvane::String::New("hand"));
    // Comes after the new bone is added, so that the list of image paths has an entry at the
    // hand's index.
    old->BuildBonePaths();
    // The track count is read last, to show whether the first clip gained a track for the new
    // bone.
    ProbeLine("old arm texture indices " + std::to_string(arm->GetKeyframeAt(0)->textureIndex) + " " +
              std::to_string(raise->textureIndex) + "; hand added at " + std::to_string(hand) + ", image path " +
              Utf8(old->boneImagePaths->get_Item(hand)) + ", " +
              std::to_string(old->clips->get_Item(0)->tracks->get_Count()) + " tracks");
}
}

// Nothing is logged unless all four assets loaded; one missing asset gives a single error in place
// of a partial report that could pass for a full one.
void BoneDataProbe::Start()
{
    auto* data = KestrumEngine::Resources::Load<BoneAnimationData>(corvane::String::New("Bones/FixtureCharacter"));
    auto* atlas = KestrumEngine::Resources::Load<TextureAtlas>(corvane::String::New("Bones/FixtureAtlas"));
    auto* old = KestrumEngine::Resources::Load<TextureAtlas>(corvane::String::New("Bones/OldAtlas"));
    auto* oldCharacter = KestrumEngine::Resources::Load<BoneAnimationData>(corvane::String::New("Bones/OldCharacter"));
    if (!KestrumEngine::Object::op_Implicit(data) || !KestrumEngine::Object::op_Implicit(atlas) ||
        !KestrumEngine::Object::op_Implicit(old) || !KestrumEngine::Object::op_Implicit(oldCharacter))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("BoneDataProbe: the fixture assets did not load"));
        return;
    }
    ProbeLine("data version " + std::to_string(data->dataVersion) + ", base weight " + Number(data->baseColorWeight) +
              ", " + std::to_string(data->materials->get_Count()) + " material");
    std::string bones;
    for (BoneData* bone : *data->bones)
        bones += " " + Utf8(bone->name) + (bone->active ? "" : "(inactive)");
    ProbeLine("bones" + bones);
    std::string hierarchy;
    // Each entry reads as parent>bone@depth, so bone 3 under bone 1 at depth 2 prints as "1>3@2".
    for (BoneHierarchyEntry* entry : *data->hierarchy)
        hierarchy += " " + std::to_string(entry->parentIndex) + ">" + std::to_string(entry->boneIndex) + "@" +
                     std::to_string(entry->depth);
    ProbeLine("hierarchy" + hierarchy);
    for (ClipData* clip : *data->clips)
        LogClip(clip);
    // The attack is the second clip of the fixture, picked by position and not by name.
    LogAttack(data->clips->get_Item(1));
    LogEvents(data);
    LogAtlases(atlas, old);
    LogOldCharacter(oldCharacter);
}
}

CORVANE_DEFINE_CLASS(Showcase::BoneDataProbe, SamplesAssembly, "Showcase", "BoneDataProbe", corvane::kClassPublic,
                     CORVANE_METHOD(Start))
