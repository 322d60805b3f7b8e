#pragma once

#include "Runtime/Rendering/Textures/Texture.h"

class ScreenManager;

// The texture the present step copies the rendered colour surface through when it is smaller than
// the screen (or offscreen): the platform layer points its texture id at the rendered surface's GL
// texture and gives it that surface's size before each copy. It has no data of its own.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode);

    // Forgets the device's record of its id: that names a surface the platform owns.
    void CleanupBeforeDelete() override;

    int32_t GetDimension() const override { return 2; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    void ApplySettings() override {}
    void UnloadFromDevice(bool) override {}
    void UploadToDevice() override {}
    bool CopyToImage(ImageReference&, int32_t, bool, int32_t) const override { return false; }

    // The size of the surface it stands for, with the texel size shaders read.
    void SetSize(int32_t width, int32_t height, float texelSizeX, float texelSizeY);

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// The screen's blit texture: made on first use (hidden, never saved) and handed to the screen, which
// destroys it with itself.
LowerResBlitTexture* GetLowerResBlitTexture(ScreenManager& screen);
