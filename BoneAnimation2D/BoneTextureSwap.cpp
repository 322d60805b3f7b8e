/*
 * Creates swap records and lists their fields. New takes no values, so the caller fills in both
 * textures afterwards; until then both atlases are null and the pivot field is not the one asked
 * for.
 */
#include "BoneAnimation2D/BoneTextureSwap.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/TextureAtlas.h"

BoneTextureSwap* BoneTextureSwap::New()
{
    return static_cast<BoneTextureSwap*>(corvane::NewObject(corvane::ClassOf<BoneTextureSwap>()));
}

CORVANE_DEFINE_CLASS(BoneTextureSwap, BoneAnimation2DAssembly, "", "BoneTextureSwap", corvane::kClassPublic,
                     CORVANE_FIELD(fromAtlas, corvane::kFieldPublic), CORVANE_FIELD(fromGuid, corvane::kFieldPublic),
                     CORVANE_FIELD(toAtlas, corvane::kFieldPublic), CORVANE_FIELD(toGuid, corvane::kFieldPublic),
                     CORVANE_FIELD(pivot, corvane::kFieldPublic), CORVANE_FIELD(useAtlasPivot, corvane::kFieldPublic))
