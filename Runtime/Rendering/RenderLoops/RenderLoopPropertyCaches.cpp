/*
 * Keeps lightmap scale-offsets and light-probe coefficients up to date between draws while
 * breaking batches as seldom as it can. Each cache is tied to a batch renderer by its Init, which
 * also writes the starting values, so Init has to run before Apply or Update. Pending draws are
 * flushed ahead of every write, since they still rely on the old values.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopPropertyCaches.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Shaders/SphericalHarmonicsShaderConstants.h"

namespace
{

void WriteBuiltinVector(BatchRenderer& batch, const char* name, const Vector4f& value)
{
    int index = -1;
    if (!FindBuiltinVectorParam(name, &index))
        return;
    // Without a device only the batch renderer's sheet receives the value.
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().SetVectorParam(index, value);
    // The property name is the built-in index combined with the bits that mark a built-in vector.
    batch.SetVector(FastPropertyName(static_cast<int32_t>(FastPropertyName::kBuiltinVectorBits | index)), value, 0);
}

void WriteLightmapST(BatchRenderer& batch, const Vector4f& staticST, const Vector4f& dynamicST)
{
    WriteBuiltinVector(batch, "kestrum_LightmapST", staticST);
    WriteBuiltinVector(batch, "kestrum_DynamicLightmapST", dynamicST);
}
}

void LightmapSTCache::Init(LightmapSTCache& cache, BatchRenderer& batch, void*)
{
    cache.batch = &batch;
    cache.defaultsSet = false;
    SetDefaults(cache);
}

void LightmapSTCache::Apply(LightmapSTCache& cache, const BaseRenderer& renderer, int32_t staticBatchKey)
{
    const bool lightmapped = renderer.GetLightmapIndex() < kFirstUnlightmappedIndex ||
                             renderer.GetRealtimeLightmapIndex() < kFirstUnlightmappedIndex;
    // An object with a static batch key takes the defaults even when it is lightmapped.
    if (staticBatchKey == 0 && lightmapped)
    {
        cache.batch->Flush();
        WriteLightmapST(*cache.batch, renderer.GetLightmapScaleOffset(), renderer.GetRealtimeLightmapScaleOffset());
        // The sheet now holds this object's values, so the next object without its own must write
        // the defaults again.
        cache.defaultsSet = false;
        return;
    }
    if (!cache.defaultsSet)
        SetDefaults(cache);
}

void LightmapSTCache::SetDefaults(LightmapSTCache& cache)
{
    cache.batch->Flush();
    const Vector4f identity(1.0f, 1.0f, 0.0f, 0.0f);
    WriteLightmapST(*cache.batch, identity, identity);
    cache.defaultsSet = true;
}

void SHPropertyCache::Init(SHPropertyCache& cache, BatchRenderer& batch, void* userData)
{
    cache.batch = &batch;
    cache.userData = userData;
    // The remembered block equals what is written next, so a first Update with zeros writes
    // nothing.
    cache.last.SetZero();
    Write(batch, cache.last);
}

void SHPropertyCache::Write(BatchRenderer& batch, const SphericalHarmonicsL2& coefficients)
{
    batch.Flush();
    SetSHShaderConstants(batch, coefficients);
}

bool SHPropertyCache::Update(const SphericalHarmonicsL2& coefficients)
{
    bool same = true;
    // The comparison is exact and stops at the first difference; a NaN coefficient counts as
    // changed every time.
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount && same; ++i)
        same = last.sh[i] == coefficients.sh[i];
    if (same)
        return false;
    last = coefficients;
    Write(*batch, coefficients);
    return true;
}
