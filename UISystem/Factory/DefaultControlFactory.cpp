/*
 * Assembles ready-made controls as trees of game objects. Each control's function makes a root
 * with CreateUIElementRoot and, for compound controls, the parts with CreateUIObject, then adds
 * graphics and behaviours, wires them together and sets the rectangles. Parents have to exist
 * before their children, since a part takes its parent's layer when it is attached. Nothing is
 * kept between calls. The scroll view and the dropdown reuse CreateScrollbar, and the registration
 * at the end describes the factory and its sprite bundle to the runtime.
 */
#include "UISystem/Factory/DefaultControlFactory.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/Controls/Scrollbar.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Images/RawImage.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Masking/Mask.h"
#include "UISystem/Text/Text.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Sprite;
using KestrumEngine::Vector2;
using KestrumEngine::UI::Image;

namespace
{
// Scroll direction from bottom to top.
constexpr int32_t kBottomToTop = 2;
// Middle-left and middle-centre text anchors.
constexpr int32_t kMiddleLeft = 3;
constexpr int32_t kMiddleCenter = 4;
constexpr int32_t kItalic = 2;

corvane::String* Name(const char* name)
{
    return corvane::String::New(name);
}

RectTransform* RectOf(GameObject* gameObject)
{
    return gameObject->GetComponent<RectTransform>();
}

// With the anchors on the parent's corners, sizeDelta counts from the parent's size: (0, 0) fills
// the parent and (-18, 0) leaves the rectangle 18 units narrower.
void Stretch(RectTransform* rect)
{
    rect->set_anchorMin(Vector2(0, 0));
    rect->set_anchorMax(Vector2(1, 1));
}

void Anchor(RectTransform* rect, Vector2 min, Vector2 max)
{
    rect->set_anchorMin(min);
    rect->set_anchorMax(max);
}

// A graphic draws through the canvas renderer on its object.
template<class G>
G* AddGraphic(GameObject* host)
{
    host->AddComponent<KestrumEngine::CanvasRenderer>();
    return host->AddComponent<G>();
}

// A null sprite gives a plain coloured rectangle; the dropdown's item background relies on it.
// Without sliced the image keeps its default type.
Image* AddImage(GameObject* host, Sprite* sprite, bool sliced, Color color)
{
    auto* image = AddGraphic<Image>(host);
    image->set_sprite(sprite);
    if (sliced)
        image->set_type(KestrumEngine::UI::ImageType::Sliced);
    image->set_color(color);
    return image;
}

Text* AddText(GameObject* host, const char* content)
{
    auto* text = AddGraphic<Text>(host);
    text->set_text(Name(content));
    // Sets the default colour before the text is returned, so a caller that wants another one,
    // like the input field's hint, sets it afterwards.
    DefaultControlFactory::SetDefaultTextValues(text);
    return text;
}

// A scrollbar of the factory's shape growing toward the top, along the right edge of its parent.
Scrollbar* AttachVerticalBar(GameObject* bar, GameObject* parent)
{
    DefaultControlFactory::SetParentAndAlign(bar, parent);
    auto* scrollbar = bar->GetComponent<Scrollbar>();
    // Turning comes before the rectangle is set, because the width kept below is read after it.
    // The height goes to 0 since the anchors already span the parent's height.
    scrollbar->ChangeDirection(kBottomToTop, true);
    RectTransform* rect = RectOf(bar);
    Anchor(rect, Vector2(1, 0), Vector2(1, 1));
    rect->set_pivot(Vector2(1, 1));
    rect->set_sizeDelta(Vector2(rect->get_sizeDelta().x, 0));
    return scrollbar;
}

// A viewport that clips to its mask image without drawing it.
void MakeViewport(GameObject* viewport, Sprite* maskSprite)
{
    // The mask takes its shape from a graphic on its own object, so the image goes on first.
    AddImage(viewport, maskSprite, true, DefaultControlFactory::kSelectableColor);
    viewport->AddComponent<Mask>()->set_drawMaskGraphic(false);
}
}

GameObject* DefaultControlFactory::CreateUIElementRoot(corvane::String* name, Vector2 size)
{
    auto* root = GameObject::New(name);
    root->AddComponent<RectTransform>()->set_sizeDelta(size);
    return root;
}

// The rect transform goes on before the object is attached, since SetParentAndAlign links the two
// objects through their transforms. A missing parent leaves the new object unattached.
GameObject* DefaultControlFactory::CreateUIObject(corvane::String* name, GameObject* parent)
{
    auto* made = GameObject::New(name);
    made->AddComponent<RectTransform>();
    SetParentAndAlign(made, parent);
    return made;
}

void DefaultControlFactory::SetParentAndAlign(GameObject* child, GameObject* parent)
{
    if (!ui_graphics::Exists(parent))
        return;
    child->get_transform()->SetParent(parent->get_transform(), false);
    // Goes down the tree because the child may come with parts of its own, as the bars built by
    // CreateScrollbar do.
    SetLayerRecursively(child, parent->get_layer());
}

// Sets the object first and then each child in turn, to any depth; an object without children ends
// the descent.
void DefaultControlFactory::SetLayerRecursively(GameObject* gameObject, int32_t layer)
{
    gameObject->set_layer(layer);
    KestrumEngine::Transform* transform = gameObject->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetLayerRecursively(transform->GetChild(i)->get_gameObject(), layer);
}

void DefaultControlFactory::SetDefaultTextValues(Text* text)
{
    text->set_color(kTextColor);
}

// The root's 160 by 30 is replaced: stretched with a sizeDelta of 0, the panel takes the full size
// of the parent it is placed under, such as 800 by 600.
GameObject* DefaultControlFactory::CreatePanel(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Panel"), kThickSize);
    RectTransform* rect = RectOf(root);
    Stretch(rect);
    rect->set_anchoredPosition(Vector2(0, 0));
    rect->set_sizeDelta(Vector2(0, 0));
    AddImage(root, resources.background, true, kPanelColor);
    return root;
}

GameObject* DefaultControlFactory::CreateButton(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Button"), kThickSize);
    GameObject* label = CreateUIObject(Name("Text"), root);
    Image* image = AddImage(root, resources.standard, true, kSelectableColor);
    // The root's own image is the button's target graphic; the label is a separate child that
    // fills the root.
    root->AddComponent<Button>()->set_targetGraphic(image);
    AddText(label, "Button")->set_alignment(kMiddleCenter);
    RectTransform* rect = RectOf(label);
    Stretch(rect);
    rect->set_sizeDelta(Vector2(0, 0));
    return root;
}

GameObject* DefaultControlFactory::CreateText(Resources)
{
    GameObject* root = CreateUIElementRoot(Name("Text"), kThickSize);
    AddText(root, "New Text");
    return root;
}

GameObject* DefaultControlFactory::CreateImage(Resources)
{
    GameObject* root = CreateUIElementRoot(Name("Image"), kImageSize);
    // The resources are not used: the image starts without a sprite, for the caller to fill in.
    AddGraphic<Image>(root);
    return root;
}

GameObject* DefaultControlFactory::CreateRawImage(Resources)
{
    GameObject* root = CreateUIElementRoot(Name("RawImage"), kImageSize);
    AddGraphic<RawImage>(root);
    return root;
}

GameObject* DefaultControlFactory::CreateSlider(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Slider"), kThinSize);
    GameObject* background = CreateUIObject(Name("Background"), root);
    GameObject* fillArea = CreateUIObject(Name("Fill Area"), root);
    GameObject* fill = CreateUIObject(Name("Fill"), fillArea);
    GameObject* handleArea = CreateUIObject(Name("Handle Slide Area"), root);
    GameObject* handle = CreateUIObject(Name("Handle"), handleArea);

    AddImage(background, resources.background, true, kSelectableColor);
    // Anchors at a quarter and three quarters of the height leave a track 10 units high in the
    // root's 20.
    Anchor(RectOf(background), Vector2(0, 0.25f), Vector2(1, 0.75f));
    RectOf(background)->set_sizeDelta(Vector2(0, 0));

    Anchor(RectOf(fillArea), Vector2(0, 0.25f), Vector2(1, 0.75f));
    // The width is 160 - 20 = 140 and the centre moves 5 to the left, so the area runs from 5 to
    // 145. The fill is 10 wider than its anchors' span: with them over the whole area it runs from
    // 0 to 150.
    RectOf(fillArea)->set_anchoredPosition(Vector2(-5, 0));
    RectOf(fillArea)->set_sizeDelta(Vector2(-20, 0));
    AddImage(fill, resources.standard, true, kSelectableColor);
    RectOf(fill)->set_sizeDelta(Vector2(10, 0));

    // Also 140 wide but centred, from 10 to 150. A handle 20 wide centred on either end stays
    // inside the root, and at the far end a full fill reaches its middle.
    RectOf(handleArea)->set_sizeDelta(Vector2(-20, 0));
    Anchor(RectOf(handleArea), Vector2(0, 0), Vector2(1, 1));
    Image* handleImage = AddImage(handle, resources.knob, false, kSelectableColor);
    RectOf(handle)->set_sizeDelta(Vector2(20, 0));

    auto* slider = root->AddComponent<Slider>();
    slider->set_fillPart(RectOf(fill));
    slider->set_handle(RectOf(handle));
    slider->set_targetGraphic(handleImage);
    slider->ChangeDirection(0, false);
    return root;
}

GameObject* DefaultControlFactory::CreateScrollbar(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Scrollbar"), kThinSize);
    GameObject* area = CreateUIObject(Name("Sliding Area"), root);
    GameObject* handle = CreateUIObject(Name("Handle"), area);
    AddImage(root, resources.background, true, kSelectableColor);
    Image* handleImage = AddImage(handle, resources.standard, true, kSelectableColor);
    // The handle's extra 20 makes up for the 20 the area loses. In a 160 by 20 bar the area is 140
    // by 0; a handle spanning half of it is 70 + 20 = 90 long and 20 thick, and one spanning
    // nothing is still 20 long.
    RectOf(handle)->set_sizeDelta(Vector2(20, 20));
    RectOf(area)->set_sizeDelta(Vector2(-20, -20));
    Anchor(RectOf(area), Vector2(0, 0), Vector2(1, 1));
    auto* scrollbar = root->AddComponent<Scrollbar>();
    scrollbar->set_handle(RectOf(handle));
    scrollbar->set_targetGraphic(handleImage);
    return root;
}

GameObject* DefaultControlFactory::CreateToggle(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Toggle"), kThinSize);
    GameObject* background = CreateUIObject(Name("Background"), root);
    GameObject* checkmark = CreateUIObject(Name("Checkmark"), background);
    GameObject* label = CreateUIObject(Name("Label"), root);

    auto* toggle = root->AddComponent<Toggle>();
    toggle->set_switchedOn(true);
    Image* backgroundImage = AddImage(background, resources.standard, true, kSelectableColor);
    Image* checkmarkImage = AddImage(checkmark, resources.checkmark, false, kSelectableColor);
    AddText(label, "Toggle");

    toggle->m_Checkmark = checkmarkImage;
    toggle->set_targetGraphic(backgroundImage);
    RectTransform* backgroundRect = RectOf(background);
    // The box hangs on the root's top-left corner: with its centre at (10, -10) and a size of 20
    // it covers the first 20 units, and the label starts at 23.
    Anchor(backgroundRect, Vector2(0, 1), Vector2(0, 1));
    backgroundRect->set_anchoredPosition(Vector2(10, -10));
    backgroundRect->set_sizeDelta(Vector2(20, 20));
    RectTransform* checkmarkRect = RectOf(checkmark);
    Anchor(checkmarkRect, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    checkmarkRect->set_anchoredPosition(Vector2(0, 0));
    checkmarkRect->set_sizeDelta(Vector2(20, 20));
    RectTransform* labelRect = RectOf(label);
    Stretch(labelRect);
    // The offsets count from the parent's lower-left and upper-right corners: in 160 by 20 the
    // label runs from 23 to 155 across and from 1 to 18 upward.
    labelRect->set_lowerOffset(Vector2(23, 1));
    labelRect->set_upperOffset(Vector2(-5, -2));
    return root;
}

GameObject* DefaultControlFactory::CreateInputField(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("InputField"), kThickSize);
    GameObject* placeholder = CreateUIObject(Name("Placeholder"), root);
    GameObject* label = CreateUIObject(Name("Text"), root);

    AddImage(root, resources.inputField, true, kSelectableColor);
    auto* field = root->AddComponent<InputField>();
    Text* text = AddText(label, "");
    text->set_supportRichText(false);
    Text* hint = AddText(placeholder, "Enter text...");
    hint->set_fontStyle(kItalic);
    // Read after AddText gave the text its default colour, so the hint has that colour at half the
    // alpha, 0.5 instead of 1.
    Color hintColor = text->get_color();
    hintColor.a *= 0.5f;
    hint->set_color(hintColor);
    for (GameObject* part : {label, placeholder})
    {
        RectTransform* rect = RectOf(part);
        Stretch(rect);
        rect->set_sizeDelta(Vector2(0, 0));
        // The offsets replace the size of 0 set above: in 160 by 30 they leave 10 to 150 across
        // and 6 to 23 upward, the same for text and hint, so both start at the same place.
        rect->set_lowerOffset(Vector2(10, 6));
        rect->set_upperOffset(Vector2(-10, -7));
    }
    field->set_textComponent(text);
    field->set_placeholder(hint);
    return root;
}

GameObject* DefaultControlFactory::CreateDropdown(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Dropdown"), kThickSize);
    GameObject* label = CreateUIObject(Name("Label"), root);
    GameObject* arrow = CreateUIObject(Name("Arrow"), root);
    // The list is one branch: the template holds the viewport, which holds the content, which
    // holds a single sample item.
    GameObject* listTemplate = CreateUIObject(Name("Template"), root);
    GameObject* viewport = CreateUIObject(Name("Viewport"), listTemplate);
    GameObject* content = CreateUIObject(Name("Content"), viewport);
    GameObject* item = CreateUIObject(Name("Item"), content);
    // Siblings draw in order, later ones on top, so the background is made before the checkmark
    // and the label.
    GameObject* itemBackground = CreateUIObject(Name("Item Background"), item);
    GameObject* itemCheckmark = CreateUIObject(Name("Item Checkmark"), item);
    GameObject* itemLabel = CreateUIObject(Name("Item Label"), item);
    GameObject* bar = CreateScrollbar(resources);
    bar->set_name(Name("Scrollbar"));
    Scrollbar* scrollbar = AttachVerticalBar(bar, listTemplate);

    Text* itemText = AddText(itemLabel, "Option A");
    itemText->set_alignment(kMiddleLeft);
    Image* itemBackgroundImage =
        AddImage(itemBackground, nullptr, false, Color(245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f));
    Image* itemCheckmarkImage = AddImage(itemCheckmark, resources.checkmark, false, kSelectableColor);
    auto* itemToggle = item->AddComponent<Toggle>();
    itemToggle->set_targetGraphic(itemBackgroundImage);
    itemToggle->m_Checkmark = itemCheckmarkImage;
    itemToggle->set_switchedOn(true);

    AddImage(listTemplate, resources.standard, true, kSelectableColor);
    auto* scroll = listTemplate->AddComponent<ScrollRect>();
    scroll->set_contentRect(RectOf(content));
    scroll->set_viewportRect(RectOf(viewport));
    // The list moves up and down only, so it gets a vertical bar and no horizontal one.
    scroll->scrollsHorizontally = false;
    scroll->boundsMode = ScrollBoundsMode::HardStop;
    scroll->set_verticalBar(scrollbar);
    scroll->set_verticalBarMode(BarVisibility::HideAndResizeView);
    scroll->set_verticalBarGap(-3);
    MakeViewport(viewport, resources.mask);

    Text* caption = AddText(label, "");
    caption->set_alignment(kMiddleLeft);
    AddImage(arrow, resources.dropdown, false, kSelectableColor);
    Image* rootImage = AddImage(root, resources.standard, true, kSelectableColor);
    auto* dropdown = root->AddComponent<Dropdown>();
    dropdown->set_targetGraphic(rootImage);
    dropdown->set_template(RectOf(listTemplate));
    dropdown->set_captionText(caption);
    dropdown->set_itemText(itemText);
    auto* options = Dropdown::Options::New();
    for (const char* text : {"Option A", "Option B", "Option C"})
        options->Add(DropdownOption::New(Name(text)));
    dropdown->AddOptions(options);
    // Comes after the caption is wired and the options are added, as the caption was created
    // empty.
    dropdown->RefreshShownValue();

    RectTransform* labelRect = RectOf(label);
    Stretch(labelRect);
    // In the 160 wide root the label ends at 135, just where the arrow begins: the arrow's centre
    // is 15 from the right edge and it is 20 wide, so it covers 135 to 155.
    labelRect->set_lowerOffset(Vector2(10, 6));
    labelRect->set_upperOffset(Vector2(-25, -7));
    RectTransform* arrowRect = RectOf(arrow);
    Anchor(arrowRect, Vector2(1, 0.5f), Vector2(1, 0.5f));
    arrowRect->set_sizeDelta(Vector2(20, 20));
    arrowRect->set_anchoredPosition(Vector2(-15, 0));
    RectTransform* templateRect = RectOf(listTemplate);
    Anchor(templateRect, Vector2(0, 0), Vector2(1, 0));
    // The top pivot on the root's bottom edge makes the list hang below the control; raised by 2,
    // it overlaps the root slightly and reaches down to 148 below it.
    templateRect->set_pivot(Vector2(0.5f, 1));
    templateRect->set_anchoredPosition(Vector2(0, 2));
    templateRect->set_sizeDelta(Vector2(0, 150));
    RectTransform* viewportRect = RectOf(viewport);
    Stretch(viewportRect);
    viewportRect->set_sizeDelta(Vector2(-18, 0));
    // A pivot on the left edge takes the 18 units off the right side, where the bar stands.
    viewportRect->set_pivot(Vector2(0, 1));
    RectTransform* contentRect = RectOf(content);
    Anchor(contentRect, Vector2(0, 1), Vector2(1, 1));
    contentRect->set_pivot(Vector2(0.5f, 1));
    contentRect->set_anchoredPosition(Vector2(0, 0));
    // The content is 28 high with a 20 high item in its middle, so 4 units stay free above and
    // below.
    contentRect->set_sizeDelta(Vector2(0, 28));
    RectTransform* itemRect = RectOf(item);
    Anchor(itemRect, Vector2(0, 0.5f), Vector2(1, 0.5f));
    itemRect->set_sizeDelta(Vector2(0, 20));
    RectTransform* backgroundRect = RectOf(itemBackground);
    Stretch(backgroundRect);
    backgroundRect->set_sizeDelta(Vector2(0, 0));
    RectTransform* checkmarkRect = RectOf(itemCheckmark);
    Anchor(checkmarkRect, Vector2(0, 0.5f), Vector2(0, 0.5f));
    checkmarkRect->set_sizeDelta(Vector2(20, 20));
    // Covers the row's first 20 units; the item label begins at 20.
    checkmarkRect->set_anchoredPosition(Vector2(10, 0));
    RectTransform* itemLabelRect = RectOf(itemLabel);
    Stretch(itemLabelRect);
    itemLabelRect->set_lowerOffset(Vector2(20, 1));
    itemLabelRect->set_upperOffset(Vector2(-10, -2));

    // Switched off once everything is wired, so the new control appears with its list closed.
    listTemplate->SetActive(false);
    return root;
}

GameObject* DefaultControlFactory::CreateScrollView(Resources resources)
{
    GameObject* root = CreateUIElementRoot(Name("Scroll View"), Vector2(200, 200));
    GameObject* viewport = CreateUIObject(Name("Viewport"), root);
    GameObject* content = CreateUIObject(Name("Content"), viewport);

    GameObject* horizontal = CreateScrollbar(resources);
    // Both bars leave CreateScrollbar with the same name, so each gets its own here.
    horizontal->set_name(Name("Scrollbar Horizontal"));
    SetParentAndAlign(horizontal, root);
    RectTransform* horizontalRect = RectOf(horizontal);
    Anchor(horizontalRect, Vector2(0, 0), Vector2(1, 0));
    horizontalRect->set_pivot(Vector2(0, 0));
    // The width becomes 0 because the anchors span the root: the 160 from CreateScrollbar would be
    // added to the root's 200. The thickness of 20 stays.
    horizontalRect->set_sizeDelta(Vector2(0, horizontalRect->get_sizeDelta().y));

    GameObject* vertical = CreateScrollbar(resources);
    vertical->set_name(Name("Scrollbar Vertical"));
    Scrollbar* verticalBar = AttachVerticalBar(vertical, root);

    RectTransform* viewportRect = RectOf(viewport);
    Stretch(viewportRect);
    viewportRect->set_sizeDelta(Vector2(0, 0));
    viewportRect->set_pivot(Vector2(0, 1));
    MakeViewport(viewport, resources.mask);

    RectTransform* contentRect = RectOf(content);
    Anchor(contentRect, Vector2(0, 1), Vector2(1, 1));
    // At 300 the content is 100 taller than the 200 high root, so a fresh view has something to
    // scroll.
    contentRect->set_sizeDelta(Vector2(0, 300));
    contentRect->set_pivot(Vector2(0, 1));

    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->set_contentRect(contentRect);
    scroll->set_viewportRect(viewportRect);
    scroll->set_horizontalBar(horizontal->GetComponent<Scrollbar>());
    scroll->set_verticalBar(verticalBar);
    scroll->set_horizontalBarMode(BarVisibility::HideAndResizeView);
    scroll->set_verticalBarMode(BarVisibility::HideAndResizeView);
    scroll->set_horizontalBarGap(-3);
    scroll->set_verticalBarGap(-3);
    AddImage(root, resources.background, true, kPanelColor);
    return root;
}

namespace
{
using Self = DefaultControlFactory;
}

// The size and the field list have to follow the struct: it holds seven sprite pointers, so
// another sprite changes both. The factory registered below is abstract and sealed at once, the
// usual metadata form of a static class.
CORVANE_DEFINE_VALUE_TYPE(DefaultControlResources, 7 * sizeof(void*), UISystemAssembly, "KestrumEngine.UI", "Resources",
                          corvane::kClassNestedPublic, corvane::NestedIn<DefaultControlFactory>(),
                          CORVANE_FIELD(standard, corvane::kFieldPublic),
                          CORVANE_FIELD(background, corvane::kFieldPublic),
                          CORVANE_FIELD(inputField, corvane::kFieldPublic), CORVANE_FIELD(knob, corvane::kFieldPublic),
                          CORVANE_FIELD(checkmark, corvane::kFieldPublic),
                          CORVANE_FIELD(dropdown, corvane::kFieldPublic), CORVANE_FIELD(mask, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DefaultControlFactory, UISystemAssembly, "KestrumEngine.UI", "DefaultControlFactory",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(CreatePanel), CORVANE_METHOD(CreateButton), CORVANE_METHOD(CreateText),
                     CORVANE_METHOD(CreateImage), CORVANE_METHOD(CreateRawImage), CORVANE_METHOD(CreateSlider),
                     CORVANE_METHOD(CreateScrollbar), CORVANE_METHOD(CreateToggle), CORVANE_METHOD(CreateInputField),
                     CORVANE_METHOD(CreateDropdown), CORVANE_METHOD(CreateScrollView),
                     CORVANE_METHOD(CreateUIElementRoot), CORVANE_METHOD(CreateUIObject),
                     CORVANE_METHOD(SetParentAndAlign), CORVANE_METHOD(SetLayerRecursively),
                     CORVANE_METHOD(SetDefaultTextValues))
