#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDelegates.h"

namespace KestrumEngine
{
class Texture2D;
}

// The requests to the social network's bridge (SocialNetworkBridge, a behaviour above the models,
// which installs the posts before main) and the three events of each kind that end every request:
// success; failure (the client's error text); or cancel, when the player did not get signed in.
// Without an installed bridge a post fails at once with an empty text.
class SocialNetworkPosts : public corvane::Object
{
    CORVANE_CLASS(SocialNetworkPosts, corvane::Object)

public:
    using Done = System::Action;
    using Problem = System::Action1<corvane::String*>;

    // The picture goes as PNG.
    static void PostImage(KestrumEngine::Texture2D* image, corvane::String* text);
    static void PostText(corvane::String* text);

    static inline void (*postImage)(KestrumEngine::Texture2D* image, corvane::String* text) = nullptr;
    static inline void (*postText)(corvane::String* text) = nullptr;

    static inline Done* FollowSucceeded = nullptr;
    static inline Problem* FollowFailed = nullptr;
    static inline Problem* FollowCancelled = nullptr;
    static inline Done* ImagePostSucceeded = nullptr;
    static inline Problem* ImagePostFailed = nullptr;
    static inline Problem* ImagePostCancelled = nullptr;
    static inline Done* TextPostSucceeded = nullptr;
    static inline Problem* TextPostFailed = nullptr;
    static inline Problem* TextPostCancelled = nullptr;
};
