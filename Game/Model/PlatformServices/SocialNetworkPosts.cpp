#include "Game/Model/PlatformServices/SocialNetworkPosts.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

namespace
{
void FailAtOnce(SocialNetworkPosts::Problem* event)
{
    if (event != nullptr)
        event->Invoke(corvane::String::Empty());
}
}

void SocialNetworkPosts::PostImage(KestrumEngine::Texture2D* image, corvane::String* text)
{
    if (postImage != nullptr)
        postImage(image, text);
    else
        FailAtOnce(ImagePostFailed);
}

void SocialNetworkPosts::PostText(corvane::String* text)
{
    if (postText != nullptr)
        postText(text);
    else
        FailAtOnce(TextPostFailed);
}

CORVANE_DEFINE_CLASS(SocialNetworkPosts, GameAssembly, "", "SocialNetworkPosts",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(FollowSucceeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(FollowFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(FollowCancelled, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ImagePostSucceeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ImagePostFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ImagePostCancelled, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(TextPostSucceeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(TextPostFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(TextPostCancelled, corvane::kFieldPublic), CORVANE_METHOD(PostImage),
                     CORVANE_METHOD(PostText))
