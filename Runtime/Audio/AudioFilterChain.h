#pragma once

#include <vector>

class AudioCustomFilter;
namespace akit
{
class DSP;
}
namespace Kestrum
{
class GameObject;
}

// The script audio filters that sources and listeners put into their chains: those of the script
// behaviours of one game object, in component order.
namespace AudioFilterChain
{
// Their kit effects; with create, filters and effects are made on demand.
std::vector<akit::DSP*> Collect(const Kestrum::GameObject& gameObject, bool create);
// The filter an effect belongs to (its user data), or null.
AudioCustomFilter* FilterOf(akit::DSP* dsp);
// Every filter of the game object lets go of its effect (made again on the next request).
void Release(const Kestrum::GameObject& gameObject);
// Before the kit closes: every script filter keeps its effect's bypass and lets go of the effect.
void ReleaseAllKeepingBypass();
// After the kit started again: every filter that can have an effect gets one with its bypass back.
void RecreateAll();
}
