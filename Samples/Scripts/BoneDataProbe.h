#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Loads the fixture character and its atlases from the resources on its first frame and logs what
// they hold, one "BoneDataProbe: ..." line per part: versions, bones, hierarchy, each clip's
// tracks, the values keyed in the attack, its frame key events, the atlas's lookups and the
// upgrade of an atlas stored at an old version (once: the second call changes nothing).
class BoneDataProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneDataProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
};
}
