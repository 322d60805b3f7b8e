#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Texture2D;
}

// The game's bridge to the social network's plugin (the microblog client): follow an account,
// post a text, post a picture with a text. Each request ends in one of the three events of its kind
// that SocialNetworkPosts holds: success; failure (the client's error text); or cancel, when the
// player did not get signed in (the client's sign-in error text). A request the client would drop unanswered (no picture, no
// text, no account) fails at once, so no caller waits for an answer that never comes.
//
// One bridge lives for the whole run, on an object of its own that survives scene loads; it is
// made on first use and made again when it was destroyed.
class SocialNetworkBridge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialNetworkBridge, KestrumEngine::CorvaneBehaviour)

public:
    static SocialNetworkBridge* get_Instance();

    void Follow(corvane::String* account);
    // The picture goes as PNG.
    void PostImage(KestrumEngine::Texture2D* image, corvane::String* text);
    void PostText(corvane::String* text);

    void Awake();
    void OnDestroy();

    // The client's answers.
    void OnSignInFailed(corvane::String* error);
    void OnMessagePosted();
    void OnMessageFailed(corvane::String* error);
    void OnImagePosted();
    void OnImageFailed(corvane::String* error);
    void OnAccountFollowed(corvane::String* account);
    void OnFollowFailed(corvane::String* account, corvane::String* error);

    static constexpr char kObjectName[] = "SocialNetworkBridge";
    static constexpr char kNoAccount[] = "There is no account to follow";
    static constexpr char kNoImage[] = "There is no picture to post";
    static constexpr char kNoText[] = "There is no text to post";

    static inline SocialNetworkBridge* s_Instance = nullptr;

    // Requests of each kind (follow, picture, text) waiting for the client, and those already
    // answered by a failed sign-in whose own failure is still to come from the client.
    int32_t waitingFollows = 0;
    int32_t waitingImages = 0;
    int32_t waitingTexts = 0;
    int32_t cancelledFollows = 0;
    int32_t cancelledImages = 0;
    int32_t cancelledTexts = 0;

private:
    void Listen(bool add);
    corvane::Array<System::MulticastDelegate*>* handlers = nullptr;
};
