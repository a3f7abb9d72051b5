/*
 * Shows one store product and passes taps and purchase results to the owner's callbacks. SetOffer
 * stores the product key on the IAPButton and fills the labels from the store; SelectPurchase
 * looks that key up again and starts the purchase. The outcome comes back through the IAPButton's
 * two handlers. ShowFreePackage swaps the paid button for a free one, whose tap goes only to
 * OnSelectFTUEPurchase.
 */
#include "screens/camp/Widget_Supplies_Box.h"

#include "audio/SoundManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "shell/purchasing/IAPButton.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Utility::ConditionalDebug Widget_Supplies_Box::DEBUG_IAP_BUTTON{false, "Widget_Supplies_Box"};

Widget_Supplies_Box* Widget_Supplies_Box::Build(Node* parent, const std::string& name) {
    Node* box = Kit::Panel(parent, name, PanelStyle::eCard);
    Image* art = Kit::Picture(box, "Art", "icon_supplies");
    art->node()->Place({0, 0.5f}, {30, 0}, {130, 130});
    Label* title = Kit::Text(box, "Title", TextClass::eHeader);
    title->node()->Place({0, 0}, {180, 22}, {400, 48});
    title->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* offer = Kit::Text(box, "Offer", TextClass::eCaption);
    offer->node()->Place({0, 0}, {180, 74}, {240, 110});
    offer->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
    Button* buy = Kit::MakeButton(box, "SelectPurchase", "", ButtonStyle::ePrimary, "INVALID");
    buy->node()->Place({1, 1}, {-22, -22}, {200, 84});
    auto* iap = buy->node()->AddComponent<IAPButton>();
    Button* free = Kit::MakeButton(box, "SelectFTUEPurchase", Strings::Get("supplies.free"), ButtonStyle::ePrimary,
                                   "INVALID");
    // Same place and size as the paid button, so only one of the two should be active; the free
    // one starts hidden.
    free->node()->Place({1, 1}, {-22, -22}, {200, 84});
    free->node()->SetActive(false);

    auto* w = box->AddComponent<Widget_Supplies_Box>();
    w->inAppPurchaseButton = iap;
    w->inAppPurchaseFTUEFreeButton = free->node();
    // The price is the paid button's own caption, created empty and filled by SetOffer.
    w->priceText = Kit::CaptionOf(buy);
    w->offerText = offer;
    w->titleText = title;
    // The widget is passed as the listener's owner as well as captured; the handlers use the raw
    // pointer without a check.
    buy->onClick.Add(w, [w] { w->SelectPurchase(); });
    free->onClick.Add(w, [w] { w->SelectFTUEPurchase(); });
    iap->onPurchaseSucceded = [w](const std::string& p) { w->PurchaseSucceded(p); };
    iap->onPurchaseFailed = [w](const std::string& p, const std::string& r) { w->PurchaseFailed(p, r); };
    return w;
}

// With no store service, or a key the store does not know, the three texts are blanked and the
// button is disabled. The key is stored on the button even then.
void Widget_Supplies_Box::SetOffer(const std::string& productKey) {
    if (IAPButton* b = inAppPurchaseButton.get()) b->productId = productKey;
    PurchaseService* store = InAppPurchaseManager::Service();
    const StoreProduct* product = store ? store->FindProduct(productKey) : nullptr;
    if (Label* l = offerText.get()) l->SetText(product ? product->description : "");
    if (Label* l = titleText.get()) l->SetText(product ? product->title : "");
    if (Label* l = priceText.get()) l->SetText(product ? product->priceText : "");
    // A product the store does not know cannot be bought.
    if (IAPButton* b = inAppPurchaseButton.get())
        if (auto* button = b->node()->GetComponent<Button>()) button->interactable = product != nullptr;
}

// Call this after SetOffer, which would otherwise overwrite the offer text. The title stays as it
// was, and SetOffer does not bring the paid button back.
void Widget_Supplies_Box::ShowFreePackage(const std::string& offer) {
    if (Node* free = inAppPurchaseFTUEFreeButton.get()) free->SetActive(true);
    if (IAPButton* b = inAppPurchaseButton.get()) b->node()->SetActive(false);
    if (Label* l = offerText.get()) l->SetText(offer);
}

void Widget_Supplies_Box::SelectFTUEPurchase() {
    SoundManager::PlaySound(SoundManager::eSoundDefine::purchase_medium);
    if (OnSelectFTUEPurchase) OnSelectFTUEPurchase();
}

void Widget_Supplies_Box::SelectPurchase() {
    IAPButton* b = inAppPurchaseButton.get();
    PurchaseService* store = InAppPurchaseManager::Service();
    const StoreProduct* product = (b && store) ? store->FindProduct(b->productId) : nullptr;
    // Leaves before any sound or callback when the button, the service or the product is missing.
    if (!product) return;
    const int64_t q = product->payout.quantity;
    using SD = SoundManager::eSoundDefine;
    // Tested from the largest amount down, so the first match wins: 15000 is massive, 12000 is
    // large, 5000 is medium and 4999 is small.
    SoundManager::PlaySound(q >= 15000 ? SD::purchase_massive
                            : q >= 10000 ? SD::purchase_large
                            : q >= 5000  ? SD::purchase_medium
                                         : SD::purchase_small);
    // The sound has already played by now. If the purchase does not start, the owner is not told
    // of a selection; a later success or failure arrives through the handlers set in Build.
    if (!b->StartPurchase()) return;
    if (OnSelectPurchase) OnSelectPurchase(this);
}

void Widget_Supplies_Box::PurchaseSucceded(const std::string& productPurchased) {
    Utility::ConditionalDebugLog(DEBUG_IAP_BUTTON, "PurchaseSucceded : " + productPurchased);
    if (OnPurchaseSucceded) OnPurchaseSucceded(productPurchased);
}

void Widget_Supplies_Box::PurchaseFailed(const std::string& productFailed, const std::string& failureReason) {
    Utility::ConditionalDebugLog(DEBUG_IAP_BUTTON, "PurchaseFailed : " + productFailed + " : " + failureReason);
    if (OnPurchaseFailed) OnPurchaseFailed(productFailed, failureReason);
}

} // namespace korvane
