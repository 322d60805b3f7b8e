#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Rendering/IntermediateRenderer.h"

#include <cstdint>

class Camera;
class Material;
struct CullingOutput;

namespace kestrum::test
{
// A flat quad of one colour over -0.5..0.5 in its local x and y, drawn by the fixture render loop.
class FixtureQuadRenderer : public IntermediateRenderer
{
public:
    explicit FixtureQuadRenderer(const ColorRGBAf& color) : m_Color(color) {}
    // Draws with the pass the fixture loop set on the device.
    void Render(int subsetIndex) override;
    // Draws with the pass a render loop set, through its channels.
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override;

private:
    ColorRGBAf m_Color;
};

// Adds a fixture quad centred at the point, of the side, in the layer, to the renderer scene's
// one-frame renderers, with the fixture loop's material (which the engine's render loops draw too).
void AddFixtureQuad(const Vector3f& center, float side, int32_t layer, const ColorRGBAf& color);
// The same with the quad's local-to-world matrix.
void AddFixtureQuad(const Matrix4x4f& matrix, int32_t layer, const ColorRGBAf& color);

// The render loop of the camera tests, handed to Camera::DoRender: the camera's clear, then one
// unlit pass per visible node with the material set by SetFixtureLoopMaterial (a shader of vertex
// colours).
void RenderFixtureLoop(Camera& camera, CullingOutput& results, uint32_t renderFlags);
void SetFixtureLoopMaterial(Material* material);
}
