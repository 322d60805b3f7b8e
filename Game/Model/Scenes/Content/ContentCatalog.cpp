/*
 * Holds the challenges in a single lazily made catalog and finds them by a linear search over
 * their identifiers. The catalog starts empty and is filled through Add, so a search finds just
 * what was added before it. Each challenge turns its texture into a sprite when one is first asked
 * for.
 */
#include "Game/Model/Scenes/Content/ContentCatalog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"

// The texture is not a parameter; it stays null until assigned separately, and get_Sprite has no
// picture before that.
ChallengeContent* ChallengeContent::New(corvane::String* id, int32_t targetStage, corvane::String* displayName)
{
    auto* content = static_cast<ChallengeContent*>(corvane::NewObject(corvane::ClassOf<ChallengeContent>()));
    content->id = id;
    content->targetStage = targetStage;
    content->displayName = displayName;
    return content;
}

KestrumEngine::Sprite* ChallengeContent::get_Sprite()
{
    // Without a sprite each call tries again, so a texture assigned after a null result still
    // works. Once a sprite is kept, replacing the texture does not change it.
    if (!KestrumEngine::Object::op_Implicit(sprite))
        sprite = WholeTextureSprite(texture);
    return sprite;
}

ContentCatalog* ContentCatalog::get_Instance()
{
    if (instance == nullptr)
    {
        instance = static_cast<ContentCatalog*>(corvane::NewObject(corvane::ClassOf<ContentCatalog>()));
        // The list is made together with the catalog, which lets the other methods use it without
        // a null test.
        instance->challenges = ChallengeList::New();
    }
    return instance;
}

ChallengeContent* ContentCatalog::FindById(corvane::String* id)
{
    // A null identifier ends the loop before its first step. Null entries are skipped, and of two
    // contents with equal identifiers the one added first is returned.
    for (int32_t i = 0; id != nullptr && i < challenges->get_Count(); ++i)
    {
        ChallengeContent* content = challenges->get_Item(i);
        if (content != nullptr && corvane::String::op_Equality(content->id, id))
            return content;
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(ChallengeContent, GameAssembly, "", "ChallengeContent", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(targetStage, corvane::kFieldPublic),
                     CORVANE_FIELD(displayName, corvane::kFieldPublic), CORVANE_FIELD(texture, corvane::kFieldPublic),
                     CORVANE_FIELD(sprite, corvane::kFieldPrivate), CORVANE_METHOD(get_Sprite))
CORVANE_DEFINE_CLASS(ContentCatalog, GameAssembly, "", "ContentCatalog", corvane::kClassPublic,
                     CORVANE_FIELD(challenges, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(FindById))
