#pragma once

class Material;
class Texture;
struct EngineShaderSource;

// The two materials every GUI quad draws with: the texture one (backgrounds, images, selection and
// cursor quads) and the text one (glyphs of a font's texture). Their shaders fade out whatever
// falls outside the current GUI clip rect through the clip mask and the device's clip matrix, so
// clipping costs no extra draw state. Made on first use (hidden, never saved) with the mask as
// "_GUIClipTexture", and made again once gone; null while no shader or material can be made.
Material* GetGUIClipMaterial();
Material* GetGUIClipTextMaterial();
// The text material with the font's glyph texture as its main texture, for one draw.
Material* GetGUIClipTextMaterialFor(Texture* glyphs);

// The two clip shaders' sources: the data builder stores them among the built-in resources, and
// without those resources (tests, a player without data) the engine builds them from these.
const EngineShaderSource& GetGUIClipShaderSource();
const EngineShaderSource& GetGUIClipTextShaderSource();

// Gives the current GUI clip matrix to the device's built-in matrix the clip shaders read.
void UploadGUIClipMatrix();
