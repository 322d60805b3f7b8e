#include "Assets/Plugins/iOS/StoreJson.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

// The store's JSON codec sits beside the store plugin, below the game, but its script class is the
// game assembly's: the game registers it.
CORVANE_DEFINE_CLASS(StoreJson, GameAssembly, "", "StoreJson", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(Deserialize), CORVANE_METHOD(Serialize))
