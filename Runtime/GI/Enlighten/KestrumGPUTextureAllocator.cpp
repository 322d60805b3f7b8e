/*
 * Makes engine cube maps on the kit's request and remembers them by instance ID until they are
 * released or the allocator is destroyed.
 */
#include "Runtime/GI/Enlighten/KestrumGPUTextureAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GI/Enlighten/GITextures.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Cubemap.h"

KestrumGPUTextureAllocator::~KestrumGPUTextureAllocator()
{
    ReleaseCubemaps();
}

gikit::GpuTexture* KestrumGPUTextureAllocator::CreateCubeMapTexture(int32_t edgeSize)
{
    // A size of zero or less takes the same logged error path as a failed creation.
    Cubemap* cube = edgeSize > 0 ? CreateGICubemap(edgeSize, true) : nullptr;
    if (cube == nullptr)
        ErrorString("Error allocating texture for dynamic cubemap.");
    else
        m_Cubemaps.push_back(cube->GetInstanceID());
    return nullptr;
}

void KestrumGPUTextureAllocator::ReleaseCubemaps()
{
    for (int32_t instanceID : m_Cubemaps)
    {
        // A cube map already destroyed elsewhere is no longer found by its ID and is skipped.
        if (Object* cube = InstanceIDToObject(instanceID))
            DestroyObjectHighLevel(cube);
    }
    m_Cubemaps.clear();
}
