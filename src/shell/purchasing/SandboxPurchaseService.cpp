/*
 * Plays a store on this machine: it reads products from a catalogue, asks the player on a sheet of
 * its own and reports the outcome to the listener. Purchase sets _current and shows the sheet;
 * ConfirmPurchase writes the payment to the store file and sets _paidTransaction; Update counts
 * the processing time down and delivers the success. Failing and cancelling deliver at once. A
 * payment stays in _unfinished and in the file until FinishTransaction, and those found at start
 * are delivered by the first Update. An empty _current means that no purchase is open.
 */
#include "shell/purchasing/SandboxPurchaseService.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileText.h"
#include "core/DeploymentSettings.h"
#include "core/Paths.h"
#include "core/Utility.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "state/UserDataManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "core/Utility_JSON.h"

namespace korvane {

namespace {
constexpr const char* kSystem = "SandboxStore";
constexpr int kSheetLayer = 40;  // above the modal screens and the tutorial, below the fades
}

SandboxPurchaseService::SandboxPurchaseService(const std::string& dataDir, const std::string& catalogueText) {
    std::string dir = dataDir.empty() ? Paths::PersistentDataDir() : dataDir;
    _storePath = (std::filesystem::path(dir) / kStoreFileLeaf).string();
    if (!catalogueText.empty()) {
        LoadCatalogue(catalogueText);
    } else {
        auto text = ReadFileText(std::filesystem::path(Paths::AssetsDir()) / kCatalogueName);
        if (!text) Utility::DebugWarning(kSystem, std::string("no product catalogue ") + kCatalogueName + ": nothing is on sale");
        else LoadCatalogue(*text);
    }
    // Only queues them: no listener can be set before the constructor has returned, so a delivery
    // here would reach no one.
    LoadUnfinished();
}

// The sheet survives scene loads and its buttons call back into this object, so it must not
// outlive it.
SandboxPurchaseService::~SandboxPurchaseService() { HideSheet(); }

void SandboxPurchaseService::LoadCatalogue(const std::string& text) {
    Json doc = Utility_JSON::ParseOrDiscarded(text);
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        Utility::DebugWarning(kSystem, "the product catalogue is not an object with a \"products\" list: nothing is on sale");
        return;
    }
    const std::string app = DeploymentSettings::ApplicationId();
    for (const auto& p : doc["products"]) {
        // Gives an empty string for a missing field and for one that is not text, so the single
        // check below covers both.
        auto field = [&](const char* k) { return p.contains(k) && p[k].is_string() ? p[k].get<std::string>() : std::string(); };
        StoreProduct product;
        std::string suffix = field("id");
        product.title = field("title");
        product.description = field("description");
        product.priceText = field("price");
        product.payout.data = field("data");
        // 0 and 5 pass; -1, 1.5 and "5" do not, and the value is read only once it is known to be
        // an integer.
        bool quantityOk = p.contains("quantity") && p["quantity"].is_number_integer() && p["quantity"].get<int64_t>() >= 0;
        if (suffix.empty() || product.title.empty() || product.priceText.empty() || !quantityOk) {
            Utility::DebugWarning(kSystem, "a product of the catalogue lacks its id, title, price or a quantity of 0 or "
                                           "more; it is not on sale: " + Utility_JSON::QuoteForWarning(p));
            continue;
        }
        product.payout.quantity = p["quantity"].get<int64_t>();
        // Purchases and the store file use this full id: the application id "a.b" and the suffix
        // ".c" give "a.b.c".
        product.id = app + suffix;
        _products.push_back(std::move(product));
    }
}

// The pointer leads into _products and would dangle if the vector grew or the service went, so it
// should not be kept.
const StoreProduct* SandboxPurchaseService::FindProduct(const std::string& productId) const {
    for (const auto& p : _products)
        if (p.id == productId) return &p;
    return nullptr;
}

void SandboxPurchaseService::LoadUnfinished() {
    auto text = ReadFileText(_storePath);
    if (!text) return;
    // With exceptions off, broken text gives a discarded value, which fails is_object below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("unfinished") || !doc["unfinished"].is_array()) {
        Utility::DebugWarning(kSystem, "the sandbox store's file does not read; its unfinished purchases are lost");
        return;
    }
    for (const auto& u : doc["unfinished"]) {
        if (!u.is_object() || !u.contains("transaction") || !u.contains("product") || !u["transaction"].is_string() ||
            !u["product"].is_string())
            continue;
        PurchaseResult r;
        r.success = true;
        r.transaction = u["transaction"].get<std::string>();
        r.productId = u["product"].get<std::string>();
        // Kept as one line, "transaction product"; SaveUnfinished and FinishTransaction rely on
        // that form.
        _unfinished.push_back(r.transaction + " " + r.productId);
        _redeliver.push_back(r);
    }
}

bool SandboxPurchaseService::SaveUnfinished() {
    nlohmann::ordered_json doc;
    doc["unfinished"] = nlohmann::ordered_json::array();
    for (const auto& line : _unfinished) {
        // Splits at the first space: "T1 a.b.c" gives "T1" and "a.b.c". The transaction must
        // therefore hold no space, while the product may.
        auto space = line.find(' ');
        doc["unfinished"].push_back({{"transaction", line.substr(0, space)}, {"product", line.substr(space + 1)}});
    }
    std::string failure;
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the write below fails and
    // says so.
    std::filesystem::create_directories(std::filesystem::path(_storePath).parent_path(), ec);
    if (!UserDataManager::WriteFileAtomically(_storePath, doc.dump(1) + "\n", failure)) {
        Utility::DebugWarning(kSystem, "the sandbox store could not record the payment: " + failure);
        return false;
    }
    return true;
}

bool SandboxPurchaseService::Purchase(const std::string& productId) {
    const StoreProduct* product = FindProduct(productId);
    if (!product || purchasing()) return false;
    _current = productId;
    _paidTransaction.clear();
    ShowSheet(*product);
    return true;
}

void SandboxPurchaseService::ConfirmPurchase() {
    // Acts only on an open, unpaid purchase, so a second click cannot pay twice.
    if (_current.empty() || !_paidTransaction.empty()) return;
    // The payment is taken first and kept until the game finishes the purchase.
    std::string transaction = Utility::GetNewUID().ToString();
    _unfinished.push_back(transaction + " " + _current);
    if (!SaveUnfinished()) {
        // The list must match the file again, or the next successful save would record a payment
        // that never took place.
        _unfinished.pop_back();
        PurchaseResult r{_current, "", false, false, Strings::Get("store.sandbox.failure.unrecorded")};
        // The result already holds its copy of _current. The state is cleared before Deliver
        // because the listener can lead to a new Purchase call, which must find the store idle.
        _current.clear();
        HideSheet();
        Deliver(r);
        return;
    }
    _paidTransaction = transaction;
    _processingLeft = kProcessingSeconds;
    if (_sheetStatus) _sheetStatus->SetText(Strings::Get("store.sandbox.processing"));
    // A paid purchase can no longer be declined or cancelled, so the buttons go. The paths must
    // match the node names given in ShowSheet.
    if (_sheet)
        for (const char* name : {"ConfirmPurchase", "FailPurchase", "CancelPurchase"})
            if (Node* b = _sheet->Find("Panel/Buttons/" + std::string(name))) b->SetActive(false);
}

void SandboxPurchaseService::FailPurchase() {
    if (_current.empty() || !_paidTransaction.empty()) return;
    PurchaseResult r{_current, "", false, false, Strings::Get("store.sandbox.failure.declined")};
    _current.clear();
    HideSheet();
    Deliver(r);
}

void SandboxPurchaseService::CancelPurchase() {
    if (_current.empty() || !_paidTransaction.empty()) return;
    PurchaseResult r{_current, "", false, true, Strings::Get("store.sandbox.failure.cancelled")};
    _current.clear();
    HideSheet();
    Deliver(r);
}

void SandboxPurchaseService::FinishTransaction(const std::string& transaction) {
    auto before = _unfinished.size();
    // The space after the id keeps "T1" from matching "T10 a.b.c".
    std::erase_if(_unfinished, [&](const std::string& l) { return l.rfind(transaction + " ", 0) == 0; });
    if (_unfinished.size() != before) SaveUnfinished();
}

void SandboxPurchaseService::Update(float deltaSeconds) {
    if (!_redelivered) {
        _redelivered = true;
        // The flag is set and the list emptied first, so an Update called from the listener would
        // not deliver them again.
        auto again = std::move(_redeliver);
        _redeliver.clear();
        for (const auto& r : again) Deliver(r);
    }
    if (_paidTransaction.empty()) return;
    // With 1 second to wait and frames of 0.4 this runs 0.6, 0.2, -0.2, so the third frame
    // delivers.
    _processingLeft -= deltaSeconds;
    if (_processingLeft > 0) return;
    PurchaseResult r{_current, _paidTransaction, true, false, ""};
    _current.clear();
    _paidTransaction.clear();
    HideSheet();
    Deliver(r);
}

bool SandboxPurchaseService::sheetShowing() const { return bool(_sheet); }

void SandboxPurchaseService::ShowSheet(const StoreProduct& product) {
    Engine* engine = Engine::Current();
    // Without an engine no sheet appears but the purchase stays open, which is why the steps that
    // touch the sheet check for it.
    if (!engine) return;
    HideSheet();
    Node* sheet = engine->CreateNode("SandboxStore");
    sheet->drawLayer = kSheetLayer;
    sheet->Stretch();
    Node* dim = sheet->CreateChild("Dim");
    dim->Stretch();
    dim->AddComponent<Image>(Theme::kDim);
    Node* panel = Kit::Panel(sheet, "Panel", PanelStyle::eRaised);
    panel->Place({0.5f, 1.0f}, {0, -Theme::kMargin}, {680, 560});
    Label* title = Kit::Text(panel, "Title", TextClass::eTitle, Strings::Get("store.sandbox.title"));
    title->node()->Place({0.5f, 0}, {0, 28}, {620, 60});
    Label* what = Kit::Text(panel, "Product", TextClass::eHeader,
                            Strings::Format("store.sandbox.confirm", {product.title, product.priceText}));
    what->node()->Place({0.5f, 0}, {0, 110}, {620, 90});
    Label* note = Kit::Text(panel, "Note", TextClass::eCaption, Strings::Get("store.sandbox.note"));
    note->node()->Place({0.5f, 0}, {0, 210}, {620, 70});
    Label* status = Kit::Text(panel, "Status", TextClass::eBody, "");
    status->node()->Place({0.5f, 0}, {0, 290}, {620, 50});
    Node* row = panel->CreateChild("Buttons");
    row->Place({0.5f, 1.0f}, {0, -28}, {640, 200});
    Button* confirm = Kit::MakeButton(row, "ConfirmPurchase", Strings::Get("store.sandbox.buy"), ButtonStyle::ePrimary,
                                      "button_accept");
    confirm->node()->Place({0.5f, 0}, {0, 0}, {640, Theme::kButtonHeight});
    Button* fail = Kit::MakeButton(row, "FailPurchase", Strings::Get("store.sandbox.decline"), ButtonStyle::eDanger,
                                   "button_cancel");
    // Two buttons of 312 in a row of 640 leave a gap of 16 between them.
    fail->node()->Place({0, 1}, {0, 0}, {312, Theme::kButtonHeight});
    Button* cancel = Kit::MakeButton(row, "CancelPurchase", Strings::Get("common.cancel"), ButtonStyle::eSecondary,
                                     "button_cancel");
    cancel->node()->Place({1, 1}, {0, 0}, {312, Theme::kButtonHeight});
    confirm->onClick.Add(sheet, [this] { ConfirmPurchase(); });
    fail->onClick.Add(sheet, [this] { FailPurchase(); });
    cancel->onClick.Add(sheet, [this] { CancelPurchase(); });
    // The purchase stays open across a scene load, so the sheet that ends it has to stay as well.
    engine->DontDestroyOnLoad(sheet);
    _sheet = sheet;
    _sheetStatus = status;
}

void SandboxPurchaseService::HideSheet() {
    if (Node* s = _sheet.get()) s->Destroy();
    // Cleared here so that sheetShowing is false at once, whenever the node itself goes.
    _sheet = nullptr;
    _sheetStatus = nullptr;
}

} // namespace korvane
