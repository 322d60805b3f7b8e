#pragma once

#include "Platform/Enlighten/KitSystem.h"

#include <cstdint>

class EnlightenRuntimeManager;
struct AtlasTextureRecord;

// Every system of this program: its outputs are written straight into the shared textures of the
// atlas the scene mapping places it in, at its own offset. The record it writes into counts one
// user per output texture the system holds.
class AtlasedSystem : public gikit::System
{
public:
    AtlasedSystem(EnlightenRuntimeManager& manager, const gikit::RadiosityCore& core,
                  const gikit::InputWorkspace& workspace, const gikit::VisibilityData* visibility,
                  uint32_t outputFlags);
    ~AtlasedSystem() override;

    // Null until the first output texture was made.
    AtlasTextureRecord* GetAtlasRecord() const { return m_Record; }

protected:
    // The written outputs' textures are marked for upload.
    void OnOutputsUpdated() override;
    // Null when the system has no place in an atlas or the adapter cannot be made.
    gikit::GpuTexture* CreateOutputTexture(int outputIndex, int32_t format) override;

private:
    EnlightenRuntimeManager& m_Manager;
    AtlasTextureRecord* m_Record = nullptr;
};
