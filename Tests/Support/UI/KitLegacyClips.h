#pragma once

#include <string>
#include <utility>
#include <vector>

class AnimationClip;
namespace KestrumEngine
{
class Animation;
class GameObject;
}

namespace kestrum::test
{
// Legacy clips for a widget kit test, deleted with it: each moves its object's x from 0 to 1 over
// its length. AddTo puts a legacy animation component on a script object playing them (the first
// is the default clip) and hands back its script twin.
class KitLegacyClips
{
public:
    KitLegacyClips() = default;
    ~KitLegacyClips();
    KitLegacyClips(const KitLegacyClips&) = delete;
    KitLegacyClips& operator=(const KitLegacyClips&) = delete;

    KestrumEngine::Animation* AddTo(KestrumEngine::GameObject* object,
                                    const std::vector<std::pair<std::string, float>>& namesAndLengths);

private:
    std::vector<AnimationClip*> m_Clips;
};
}
