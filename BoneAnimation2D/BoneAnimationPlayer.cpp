/*
 * Keeps three lists that are made on first use, for clip names, playing names and user-trigger
 * handlers, and turns a raised user trigger into one call to the listeners. A trigger flows from
 * RaiseUserTrigger, which takes the clip from the head of the playing list, looks up its index,
 * fills a single reused event record and passes it with the handler list to DispatchToListeners.
 * The list fields may be null until their accessor has run, so the methods here reach them through
 * the accessors and not directly. The table at the end registers the class's fields and methods
 * with the Corvane runtime by name.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneClipState.h"
#include "BoneAnimation2D/BoneColorFlash.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "BoneAnimation2D/BoneData.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneListenerDispatch.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/BoneSubmeshRun.h"
#include "BoneAnimation2D/BoneTextureSwap.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"

#include <string>

// Hands out clipNames, not the similarly named clips array, which holds PlayerClip records. The
// list returned is the live one, so adding to it changes the player itself.
BoneAnimationPlayer::NameList* BoneAnimationPlayer::Clips()
{
    // The field is public and starts as null, so the test is made on each call and not once at
    // set-up. Code that reads clipNames directly has to cope with null until something has called
    // this accessor.
    if (clipNames == nullptr)
        clipNames = NameList::New();
    return clipNames;
}

// Returns the live list of playing clip names, which is never null to the caller. Order matters to
// its users: RaiseUserTrigger treats element 0 as the clip the trigger belongs to, so inserting at
// the front or sorting the list would change the clip that listeners are told about.
BoneAnimationPlayer::NameList* BoneAnimationPlayer::Playing()
{
    // Only a missing list is created. A list that exists but has become empty is kept, so a
    // pointer obtained earlier still refers to the same list after its last name is removed.
    if (playing == nullptr)
        playing = NameList::New();
    return playing;
}

// Returns the one list that adding, removing and raising share. Because it is created here on
// demand, handlers can be added or removed before SetUp has run, and a trigger raised with no
// listeners passes on an empty list, not null.
BoneAnimationPlayer::HandlerList* BoneAnimationPlayer::Listeners()
{
    // Creating a second list while one exists would silently drop the registered handlers, so New
    // runs only when the field is null.
    if (userTriggerListeners == nullptr)
        userTriggerListeners = HandlerList::New();
    return userTriggerListeners;
}

// Appends at the end, so names keep the order in which they were added and a new name does not
// shift the positions of earlier ones. Unlike the listener list there is no check for duplicates:
// adding "run" twice to an empty list puts it at 0 and 1, and a search for the first match stops
// at 0.
void BoneAnimationPlayer::AddClipName(corvane::String* name)
{
    Clips()->Add(name);
}

// Registers a handler at the end of the list. Adding the same handler a second time changes
// nothing, neither its place nor the number of calls it gets, so one removal is enough to undo any
// number of additions.
void BoneAnimationPlayer::AddUserTriggerListener(UserTriggerHandler* handler)
{
    // Contains goes by equality and not by place in the list. Without this test a handler added
    // twice would sit in the list twice, and the single Remove below would leave one of the two
    // behind.
    if (!Listeners()->Contains(handler))
        Listeners()->Add(handler);
}

// Counterpart of AddUserTriggerListener. An unknown handler leaves the list as it was, so callers
// need not track whether they are registered.
void BoneAnimationPlayer::RemoveUserTriggerListener(UserTriggerHandler* handler)
{
    // Remove takes out the first equal entry and closes the gap, so the remaining handlers keep
    // their relative order. Going through Listeners() means that a removal before any addition
    // works on a new empty list and not on a null pointer.
    Listeners()->Remove(handler);
}

// Fills the shared record completely before anything is dispatched, so listeners never see a new
// tag next to the clip of an earlier trigger. The clip comes from the playing list, not from the
// dominantClip that FindDominantClip stores. As there is one record per player, a listener that
// raises another trigger on the same player overwrites the fields the outer call is still handing
// out.
void BoneAnimationPlayer::RaiseUserTrigger(corvane::String* tag)
{
    // Covers a trigger raised while no record exists yet, for instance before set-up. Later raises
    // reuse the same object, so a pointer to it stays the same from one trigger to the next while
    // its contents change.
    if (userTriggerEvent == nullptr)
        userTriggerEvent = UserTriggerEvent::New();
    // Written on each raise along with the other fields, since the record can be reached from
    // outside through its getter and may have been altered since the last trigger.
    userTriggerEvent->player = this;
    // The count is tested first because element 0 does not exist in an empty list. With nothing
    // listed as playing, listeners get an empty text and not null. When several clips are listed
    // only the first is reported: with "walk" and "wave" in the list, clipName is "walk" whichever
    // of the two the trigger came from.
    userTriggerEvent->clipName = Playing()->get_Count() > 0 ? Playing()->get_Item(0) : corvane::String::New("");
    // Has to follow the line above, since it looks up the name just stored; swapped, it would give
    // the index of the previous trigger's clip. With clips "idle" and "walk" and "walk" playing,
    // the index is 1. A name that no clip has gives -1, so a listener must check the index before
    // using it on an array.
    userTriggerEvent->clipIndex = GetClipIndex(userTriggerEvent->clipName);
    // The tag is passed on unchanged, without any test, so a null tag from the caller reaches the
    // listeners as null.
    userTriggerEvent->tag = tag;
    // Comes last because the listeners read the record during this call. It is given the live
    // handler list, not a copy made here, so how a handler added or removed during the dispatch is
    // treated depends on DispatchToListeners.
    DispatchToListeners(Listeners(), userTriggerEvent);
}

using KestrumEngine::Quaternion;
using PlayerText = corvane::String;
using KestrumEngine::AnimationClip;
using KestrumEngine::AnimationState;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;
using PlayerMode = KestrumEngine::PlayMode;
using PlayerQueue = KestrumEngine::QueueMode;

// Overloads are told apart by their member types.
template<class Signature>
using PlayerMember = Signature BoneAnimationPlayer::*;

// Lists what the runtime can find by name. A method with one signature needs just its name; an
// overloaded one needs a cast, because the address of an overloaded member is ambiguous by itself.
// Each overload has its own entry, so a new one stays unregistered until it is added here, and
// changing a signature in the header breaks the matching cast at compile time. The public and
// private flags are separate from C++ access: playing is flagged private here though the header
// declares it in the public section. Helpers such as Clips and the three-argument ApplyBoneColor
// are not listed.
CORVANE_DEFINE_CLASS(
    BoneAnimationPlayer, BoneAnimation2DAssembly, "", "BoneAnimationPlayer", corvane::kClassPublic,
    CORVANE_FIELD(clipNames, corvane::kFieldPublic), CORVANE_FIELD(playing, corvane::kFieldPrivate),
    CORVANE_FIELD(userTriggerListeners, corvane::kFieldPrivate),
    CORVANE_FIELD(userTriggerEvent, corvane::kFieldPrivate), CORVANE_FIELD(playAutomatically, corvane::kFieldPublic),
    CORVANE_FIELD(skinnedRenderer, corvane::kFieldPublic), CORVANE_FIELD(mesh, corvane::kFieldPublic),
    CORVANE_FIELD(vertices, corvane::kFieldPublic), CORVANE_FIELD(uvs, corvane::kFieldPublic),
    CORVANE_FIELD(colors, corvane::kFieldPublic), CORVANE_FIELD(materials, corvane::kFieldPublic),
    CORVANE_FIELD(bones, corvane::kFieldPublic), CORVANE_FIELD(submeshMaterials, corvane::kFieldPublic),
    CORVANE_FIELD(ownTransform, corvane::kFieldPrivate), CORVANE_FIELD(runtimeIndexOfDataBone, corvane::kFieldPrivate),
    CORVANE_FIELD(initialMaterials, corvane::kFieldPrivate), CORVANE_FIELD(appliedKeys, corvane::kFieldPrivate),
    CORVANE_FIELD(boneChanged, corvane::kFieldPrivate), CORVANE_FIELD(keyOwners, corvane::kFieldPrivate),
    CORVANE_FIELD(drawEntries, corvane::kFieldPrivate), CORVANE_FIELD(submeshRuns, corvane::kFieldPrivate),
    CORVANE_FIELD(depthComparer, corvane::kFieldPrivate), CORVANE_FIELD(rigReady, corvane::kFieldPrivate),
    CORVANE_METHOD(SetUp), CORVANE_METHOD(GetClipIndex), CORVANE_METHOD(HasClip), CORVANE_METHOD(GetClipCount),
    CORVANE_METHOD(GetClipName),
    CORVANE_METHOD_NAMED("IsClipIndexValid",
                         static_cast<bool (BoneAnimationPlayer::*)(int32_t)>(&BoneAnimationPlayer::IsClipIndexValid)),
    CORVANE_METHOD_NAMED("Play", static_cast<bool (BoneAnimationPlayer::*)(PlayerText*)>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED(
        "CrossFade", static_cast<void (BoneAnimationPlayer::*)(PlayerText*, float)>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED("Stop", static_cast<void (BoneAnimationPlayer::*)(PlayerText*)>(&BoneAnimationPlayer::Stop)),
    CORVANE_METHOD_NAMED("IsPlaying",
                         static_cast<bool (BoneAnimationPlayer::*)(PlayerText*)>(&BoneAnimationPlayer::IsPlaying)),
    CORVANE_METHOD(get_playAutomatically), CORVANE_METHOD(set_playAutomatically),
    CORVANE_METHOD(AddUserTriggerListener), CORVANE_METHOD(RemoveUserTriggerListener), CORVANE_METHOD(RaiseUserTrigger),
    CORVANE_METHOD(GetBoneIndex), CORVANE_METHOD(GetDataBoneIndex), CORVANE_METHOD(GetBoneTransform),
    CORVANE_METHOD(GetSpriteTransform),
    CORVANE_METHOD_NAMED("AttachToBone",
                         static_cast<void (BoneAnimationPlayer::*)(Transform*, corvane::String*, Vector3, Quaternion,
                                                                   Vector3)>(&BoneAnimationPlayer::AttachToBone)),
    CORVANE_METHOD_NAMED("AttachToBone", static_cast<void (BoneAnimationPlayer::*)(Transform*, corvane::String*)>(
                                             &BoneAnimationPlayer::AttachToBone)),
    CORVANE_METHOD(SetBoneHidden), CORVANE_METHOD(IsBoneHidden), CORVANE_METHOD(GetMaterialIndex),
    CORVANE_METHOD(BuildMesh), CORVANE_METHOD(RebuildSubmeshes), CORVANE_METHOD(SetQuadCorners),
    CORVANE_METHOD(SetQuadUVs), CORVANE_METHOD(SetQuadColor), CORVANE_METHOD(ReplaceMaterial),
    CORVANE_METHOD(RestoreMaterials), CORVANE_METHOD(ApplyBoneKey), CORVANE_METHOD(ReapplyBoneKey),
    CORVANE_FIELD(boneColors, corvane::kFieldPublic), CORVANE_FIELD(appliedColors, corvane::kFieldPublic),
    CORVANE_FIELD(colorFlashes, corvane::kFieldPublic), CORVANE_FIELD(blendBaseColor, corvane::kFieldPublic),
    CORVANE_FIELD(colorUpdatesEnabled, corvane::kFieldPublic), CORVANE_METHOD(SetBoneColor),
    CORVANE_METHOD(FlashBoneColor), CORVANE_METHOD(StopColorFlash), CORVANE_METHOD(StopAllColorFlashes),
    CORVANE_METHOD(ResetBoneColor), CORVANE_METHOD(ResetAllBoneColors), CORVANE_METHOD(UpdateColors),
    CORVANE_METHOD(SetBlendBaseColor), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_FIELD(frameKeyEvents, corvane::kFieldPublic), CORVANE_FIELD(atlases, corvane::kFieldPublic),
    CORVANE_FIELD(defaultTextureRect, corvane::kFieldPrivate), CORVANE_METHOD(GetAtlas),
    CORVANE_METHOD(SwapKeyedTexture), CORVANE_METHOD(RestoreKeyedTexture),
    CORVANE_METHOD_NAMED("ReplaceBoneTexture",
                         static_cast<void (BoneAnimationPlayer::*)(int32_t, corvane::String*, TextureAtlas*,
                                                                   corvane::String*, TextureAtlas*, corvane::String*)>(
                             &BoneAnimationPlayer::ReplaceBoneTexture)),
    CORVANE_METHOD_NAMED("ReplaceBoneTexture",
                         static_cast<void (BoneAnimationPlayer::*)(int32_t, corvane::String*, BoneTextureSwap*)>(
                             &BoneAnimationPlayer::ReplaceBoneTexture)),
    CORVANE_METHOD_NAMED(
        "ReplaceBoneTexture",
        static_cast<void (BoneAnimationPlayer::*)(int32_t, corvane::String*, corvane::String*, corvane::String*,
                                                  corvane::String*, corvane::String*)>(
            &BoneAnimationPlayer::ReplaceBoneTexture)),
    CORVANE_METHOD_NAMED(
        "ReplaceBoneTexture",
        static_cast<void (BoneAnimationPlayer::*)(PlayerText*, PlayerText*, PlayerText*, PlayerText*, PlayerText*,
                                                  PlayerText*)>(&BoneAnimationPlayer::ReplaceBoneTexture)),
    CORVANE_METHOD_NAMED(
        "ReplaceAllBoneTextures",
        static_cast<void (BoneAnimationPlayer::*)(int32_t, PlayerText*, PlayerText*, PlayerText*, PlayerText*)>(
            &BoneAnimationPlayer::ReplaceAllBoneTextures)),
    CORVANE_METHOD_NAMED(
        "ReplaceAllBoneTextures",
        static_cast<void (BoneAnimationPlayer::*)(PlayerText*, PlayerText*, PlayerText*, PlayerText*, PlayerText*)>(
            &BoneAnimationPlayer::ReplaceAllBoneTextures)),
    CORVANE_METHOD_NAMED("RestoreBoneTexture", static_cast<void (BoneAnimationPlayer::*)(int32_t, PlayerText*)>(
                                                   &BoneAnimationPlayer::RestoreBoneTexture)),
    CORVANE_METHOD_NAMED("RestoreBoneTexture", static_cast<void (BoneAnimationPlayer::*)(PlayerText*, PlayerText*)>(
                                                   &BoneAnimationPlayer::RestoreBoneTexture)),
    CORVANE_METHOD_NAMED("RestoreAllBoneTextures", static_cast<void (BoneAnimationPlayer::*)(int32_t)>(
                                                       &BoneAnimationPlayer::RestoreAllBoneTextures)),
    CORVANE_METHOD_NAMED("RestoreAllBoneTextures", static_cast<void (BoneAnimationPlayer::*)(PlayerText*)>(
                                                       &BoneAnimationPlayer::RestoreAllBoneTextures)),
    CORVANE_FIELD(boneTriggerEvent, corvane::kFieldPrivate), CORVANE_FIELD(boneCollisionEvent, corvane::kFieldPrivate),
    CORVANE_FIELD(boneTriggerListeners, corvane::kFieldPrivate),
    CORVANE_FIELD(boneCollisionListeners, corvane::kFieldPrivate), CORVANE_FIELD(colliderScale, corvane::kFieldPublic),
    CORVANE_METHOD(AddBoneTriggerListener), CORVANE_METHOD(RemoveBoneTriggerListener),
    CORVANE_METHOD(AddBoneCollisionListener), CORVANE_METHOD(RemoveBoneCollisionListener),
    CORVANE_METHOD(OnBoneTrigger), CORVANE_METHOD(OnBoneCollision), CORVANE_METHOD(ApplyColliderKey),
    CORVANE_FIELD(clips, corvane::kFieldPublic), CORVANE_FIELD(animation, corvane::kFieldPublic),
    CORVANE_FIELD(clipStates, corvane::kFieldPrivate), CORVANE_FIELD(dominantClip, corvane::kFieldPrivate),
    CORVANE_FIELD(dominantFrame, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(StartPlayback),
    CORVANE_METHOD(OnFrameKeyEvent), CORVANE_METHOD(ApplyFrameKeyEvent), CORVANE_METHOD(FindDominantClip),
    CORVANE_METHOD(GetEnumerator),
    CORVANE_METHOD_NAMED("ApplyBoneColor",
                         static_cast<void (BoneAnimationPlayer::*)(int32_t, int32_t, float, KestrumEngine::Color,
                                                                   float)>(&BoneAnimationPlayer::ApplyBoneColor)),
    CORVANE_METHOD(IsSetUp), CORVANE_METHOD(AddClipName), CORVANE_METHOD(get_userTriggerEvent),
    CORVANE_METHOD(get_boneTriggerEvent), CORVANE_METHOD(get_boneCollisionEvent),
    CORVANE_METHOD_NAMED("IsClipIndexValid",
                         static_cast<PlayerMember<bool(int32_t, bool)>>(&BoneAnimationPlayer::IsClipIndexValid)),
    CORVANE_METHOD_NAMED("GetClipState",
                         static_cast<PlayerMember<BoneClipState*(PlayerText*)>>(&BoneAnimationPlayer::GetClipState)),
    CORVANE_METHOD_NAMED("GetClipState",
                         static_cast<PlayerMember<BoneClipState*(int32_t)>>(&BoneAnimationPlayer::GetClipState)),
    CORVANE_METHOD(get_clip), CORVANE_METHOD(set_clip), CORVANE_METHOD(get_wrapMode), CORVANE_METHOD(set_wrapMode),
    CORVANE_METHOD(get_isPlaying), CORVANE_METHOD(get_animatePhysics), CORVANE_METHOD(set_animatePhysics),
    CORVANE_METHOD(get_cullingType), CORVANE_METHOD(set_cullingType), CORVANE_METHOD(get_localBounds),
    CORVANE_METHOD(set_localBounds),
    CORVANE_METHOD_NAMED("Play", static_cast<PlayerMember<bool()>>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<PlayerMember<bool(PlayerMode)>>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<PlayerMember<bool(PlayerText*, PlayerMode)>>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<PlayerMember<bool(int32_t)>>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<PlayerMember<bool(int32_t, PlayerMode)>>(&BoneAnimationPlayer::Play)),
    CORVANE_METHOD_NAMED("Stop", static_cast<PlayerMember<void()>>(&BoneAnimationPlayer::Stop)),
    CORVANE_METHOD_NAMED("Stop", static_cast<PlayerMember<void(int32_t)>>(&BoneAnimationPlayer::Stop)),
    CORVANE_METHOD_NAMED("Rewind", static_cast<PlayerMember<void()>>(&BoneAnimationPlayer::Rewind)),
    CORVANE_METHOD_NAMED("Rewind", static_cast<PlayerMember<void(PlayerText*)>>(&BoneAnimationPlayer::Rewind)),
    CORVANE_METHOD_NAMED("Rewind", static_cast<PlayerMember<void(int32_t)>>(&BoneAnimationPlayer::Rewind)),
    CORVANE_METHOD(Sample),
    CORVANE_METHOD_NAMED("IsPlaying", static_cast<PlayerMember<bool(int32_t)>>(&BoneAnimationPlayer::IsPlaying)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<PlayerMember<void(PlayerText*)>>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED(
        "CrossFade", static_cast<PlayerMember<void(PlayerText*, float, PlayerMode)>>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<PlayerMember<void(int32_t)>>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<PlayerMember<void(int32_t, float)>>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED("CrossFade",
                         static_cast<PlayerMember<void(int32_t, float, PlayerMode)>>(&BoneAnimationPlayer::CrossFade)),
    CORVANE_METHOD_NAMED("Blend", static_cast<PlayerMember<void(PlayerText*)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<PlayerMember<void(PlayerText*, float)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("Blend",
                         static_cast<PlayerMember<void(PlayerText*, float, float)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<PlayerMember<void(int32_t)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<PlayerMember<void(int32_t, float)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<PlayerMember<void(int32_t, float, float)>>(&BoneAnimationPlayer::Blend)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<PlayerMember<AnimationState*(PlayerText*)>>(
                                                &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<PlayerMember<AnimationState*(PlayerText*, float)>>(
                                                &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<PlayerMember<AnimationState*(PlayerText*, float, PlayerQueue)>>(
                                                &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued",
                         static_cast<PlayerMember<AnimationState*(PlayerText*, float, PlayerQueue, PlayerMode)>>(
                             &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued",
                         static_cast<PlayerMember<AnimationState*(int32_t)>>(&BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<PlayerMember<AnimationState*(int32_t, float)>>(
                                                &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<PlayerMember<AnimationState*(int32_t, float, PlayerQueue)>>(
                                                &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued",
                         static_cast<PlayerMember<AnimationState*(int32_t, float, PlayerQueue, PlayerMode)>>(
                             &BoneAnimationPlayer::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("PlayQueued",
                         static_cast<PlayerMember<AnimationState*(PlayerText*)>>(&BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<PlayerMember<AnimationState*(PlayerText*, PlayerQueue)>>(
                                           &BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<PlayerMember<AnimationState*(PlayerText*, PlayerQueue, PlayerMode)>>(
                                           &BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued",
                         static_cast<PlayerMember<AnimationState*(int32_t)>>(&BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<PlayerMember<AnimationState*(int32_t, PlayerQueue)>>(
                                           &BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<PlayerMember<AnimationState*(int32_t, PlayerQueue, PlayerMode)>>(
                                           &BoneAnimationPlayer::PlayQueued)),
    CORVANE_METHOD(SyncLayer),
    CORVANE_METHOD_NAMED("AddClip",
                         static_cast<PlayerMember<void(AnimationClip*, PlayerText*)>>(&BoneAnimationPlayer::AddClip)),
    CORVANE_METHOD_NAMED("AddClip",
                         static_cast<PlayerMember<void(AnimationClip*, PlayerText*, int32_t, int32_t, bool)>>(
                             &BoneAnimationPlayer::AddClip)),
    CORVANE_METHOD(RemoveClip),
    CORVANE_METHOD_NAMED("ApplyFrame",
                         static_cast<PlayerMember<void(PlayerText*, int32_t)>>(&BoneAnimationPlayer::ApplyFrame)),
    CORVANE_METHOD_NAMED("ApplyFrame",
                         static_cast<PlayerMember<void(int32_t, int32_t)>>(&BoneAnimationPlayer::ApplyFrame)))
