#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"

#include <cstring>
#include <map>

class DeviceBlendState;
class DeviceDepthState;
class DeviceRasterState;
class DeviceStencilState;

// What the client device hands out for a state description: a copy of the description and the
// real device's state object, filled on the thread that executes the create command. The worker
// reads the description from the front of the object, so it comes first.
template<class Description, class RealState>
struct ClientDeviceState
{
    Description description;
    const RealState* m_RealState;
};

typedef ClientDeviceState<GfxBlendState, DeviceBlendState> ClientDeviceBlendState;
typedef ClientDeviceState<GfxDepthState, DeviceDepthState> ClientDeviceDepthState;
typedef ClientDeviceState<GfxStencilState, DeviceStencilState> ClientDeviceStencilState;
typedef ClientDeviceState<GfxRasterState, DeviceRasterState> ClientDeviceRasterState;

// Pass-through blending with the write mask: what the preset blend states hold.
GfxBlendState MakePresetBlendDescription(int32_t writeMask);

// True when the write mask and the seven bytes after it equal the template's; the twelfth byte
// (padding) is not compared.
bool IsDefaultBlendDescription(const GfxBlendState& description, const GfxBlendState& preset);

// Orders descriptions by all their bytes, so that each distinct description has one entry.
template<class Description>
struct DescriptionBytesLess
{
    bool operator()(const Description& a, const Description& b) const { return memcmp(&a, &b, sizeof(a)) < 0; }
};

// One kind's interned states: the nodes and the objects they hold live as long as the map, so a
// handed-out pointer stays valid for the client's life.
template<class State>
using ClientDeviceStateMap =
    std::map<decltype(State::description), State, DescriptionBytesLess<decltype(State::description)>,
             stl_allocator<std::pair<const decltype(State::description), State>, MemoryLabel::GfxDevice>>;
