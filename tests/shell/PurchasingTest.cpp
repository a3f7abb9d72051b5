// The store and the purchases ledger: every paid purchase is granted once, whatever ends
// the run between the payment and the grant.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/RulesRecordKinds.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "shell/purchasing/SandboxPurchaseService.h"
#include "state/PurchaseLedger.h"
#include "state/UserDataManager.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The ids start with a dot because products are asked for with the application id in front, as
// SetUp builds product1 and product3. Two of the four entries are there to be left out.
const char* kCatalogue = R"({"products":[
  {"id":".supplies_base_1","title":"Ration Crate","description":"600","price":"$0.99","quantity":600,"data":""},
  {"id":".supplies_base_3","title":"Depot","description":"both","price":"$7.99","quantity":6000,"data":"loot_troops_pack200"},
  {"id":".broken","title":"","price":"$1","quantity":5},
  {"id":".negative","title":"Debt","price":"$1","quantity":-5}
]})";

// Each test gets an empty data folder and freshly loaded content. Start plays one launch over that
// folder, and calling it again on the same folder stands for the next launch, which knows the past
// only through what was saved.
class PurchasingTest : public ::testing::Test {
protected:
    ScopedManualClock clock;
    fs::path dir;
    std::string product1, product3;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("korvane-store-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id could hold an old save or ledger
        // and upset the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataDir(dir.string());
        // The catalogues are static and outlive a test, so they are emptied both here and in
        // TearDown.
        JSON_Loader::ResetAllCatalogues();
        CardRecordKinds::Register();
        RulesRecordKinds::Register();
        JSON_Loader loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content");
        ASSERT_TRUE(loader.Load().loaded);
        product1 = DeploymentSettings::ApplicationId() + ".supplies_base_1";
        product3 = DeploymentSettings::ApplicationId() + ".supplies_base_3";
    }
    void TearDown() override {
        JSON_Loader::ResetAllCatalogues();
        Paths::SetPersistentDataDir("");
        fs::remove_all(dir);
    }

    // One run of the game's store side: the save loaded, the manager with a sandbox store.
    struct Run {
        // Declared before the engine so that it is destroyed after it: the manager goes while the
        // user data still exists.
        std::unique_ptr<UserDataManager> userData;
        std::unique_ptr<Engine> engine;
        // Neither pointer owns anything. The manager belongs to the engine's node and the sandbox
        // to the manager, so both are dead once the engine is reset.
        InAppPurchaseManager* manager = nullptr;
        SandboxPurchaseService* sandbox = nullptr;
    };
    // The order matters: the save is loaded before the manager exists, and the manager has its
    // store before its node becomes active.
    std::unique_ptr<Run> Start(const fs::path& data) {
        auto run = std::make_unique<Run>();
        run->userData = std::make_unique<UserDataManager>(data.string());
        // Saves then happen on the calling thread, so no write is left to a worker when a run ends
        // abruptly.
        run->userData->SetSaveOnWorker(false);
        run->userData->LoadLocalSave();
        run->engine = std::make_unique<Engine>();
        // Created inactive, which leaves room to hand over the sandbox before the manager starts.
        Node* n = run->engine->CreateNode("Purchasing", nullptr, false);
        run->manager = n->AddComponent<InAppPurchaseManager>();
        auto sandbox = std::make_unique<SandboxPurchaseService>(data.string(), kCatalogue);
        // Taken before the move, which leaves the unique_ptr null.
        run->sandbox = sandbox.get();
        run->manager->UseService(std::move(sandbox));
        n->SetActive(true);
        // These frames let unfinished purchases be reported and granted: tests look for the grant
        // as soon as Start returns.
        run->engine->RunFrames(2);
        return run;
    }

    // A missing list counts as no packs. The list is reached through CardDB's static state, not
    // through a Run.
    static int Pending() {
        auto list = CardDB::pendingRewardPacks();
        return list ? int(list->size()) : 0;
    }
};

// Drives the store directly, without a manager, so each stage can be seen: a result reaches the
// listener, and a payment stays unfinished until FinishTransaction is called.
TEST_F(PurchasingTest, TheSandboxConfirmsCancelsAndDeclinesLikeAStore) {
    SandboxPurchaseService store(dir.string(), kCatalogue);
    std::vector<PurchaseResult> seen;
    store.SetListener([&](const PurchaseResult& r) { seen.push_back(r); });
    // Products without a title or with a negative payout are not on sale.
    ASSERT_EQ(store.Products().size(), 2u);
    EXPECT_EQ(store.FindProduct(product3)->payout.data, "loot_troops_pack200");
    EXPECT_FALSE(store.Purchase("com.other.app.supplies_base_1"));

    ASSERT_TRUE(store.Purchase(product1));
    EXPECT_FALSE(store.Purchase(product3)) << "one purchase at a time";
    store.CancelPurchase();
    // The cancel is looked for after an update, whereas the failure further down must have been
    // reported by the time FailPurchase returns.
    store.Update(0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].success);
    EXPECT_TRUE(seen[0].cancelled);
    EXPECT_TRUE(store.unfinished().empty());

    ASSERT_TRUE(store.Purchase(product1));
    store.FailPurchase();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].success);
    EXPECT_FALSE(seen[1].cancelled);
    EXPECT_FALSE(seen[1].failureReason.empty());

    ASSERT_TRUE(store.Purchase(product1));
    store.ConfirmPurchase();
    EXPECT_EQ(store.unfinished().size(), 1u) << "the payment is kept before it is reported";
    // Half the processing time must bring no report. The full one added below makes one and a
    // half, clearly past the end.
    store.Update(SandboxPurchaseService::kProcessingSeconds / 2);
    EXPECT_EQ(seen.size(), 2u) << "a payment takes a moment";
    store.Update(SandboxPurchaseService::kProcessingSeconds);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[2].success);
    EXPECT_FALSE(seen[2].transaction.empty());
    store.FinishTransaction(seen[2].transaction);
    EXPECT_TRUE(store.unfinished().empty());
}

TEST_F(PurchasingTest, APurchaseKilledBetweenPaymentAndGrantIsGrantedOnceAtTheNextLaunch) {
    const fs::path data = dir;
    // A real second process is used so that its end is a real one: _exit runs no destructors, and
    // only what is already on disk reaches the parent.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto run = Start(data);
        // The child makes no test assertions, as failures recorded in its own memory would not
        // reach the parent. It answers through its exit code instead, 0 for a started purchase
        // with one payment kept.
        bool started = run->sandbox->Purchase(product3);
        run->sandbox->ConfirmPurchase();
        // Killed while the store processes the payment: nothing of the game runs after this.
        _exit(started && run->sandbox->unfinished().size() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    JSON_Loader::ResetAllCatalogues();
    ASSERT_TRUE(JSON_Loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content").Load().loaded);
    {
        auto run = Start(data);
        EXPECT_EQ(Pending(), 1) << "the store reported the paid purchase again and it was granted";
        auto packs = CardDB::pendingRewardPacks();
        ASSERT_TRUE(packs && packs->size() == 1u);
        EXPECT_EQ((*packs->begin())->cardsRemainingInPack.size(), 6u) << "the recipe's five cards and the crate";
        ASSERT_EQ(run->manager->ledger()->entries().size(), 1u);
        EXPECT_EQ(run->manager->ledger()->entries()[0].state, PurchaseLedger::eState::eGranted);
        EXPECT_TRUE(run->sandbox->unfinished().empty());
        run->engine.reset();
    }
    JSON_Loader::ResetAllCatalogues();
    ASSERT_TRUE(JSON_Loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content").Load().loaded);
    {
        // A third launch over the same folder, now with the grant saved and the transaction
        // finished, must find nothing more to give.
        auto run = Start(data);
        EXPECT_EQ(Pending(), 1) << "granted once, not again";
    }
}

TEST_F(PurchasingTest, AGrantSavedButNotMarkedInTheLedgerIsNotGrantedTwice) {
    const fs::path data = dir;
    {
        auto run = Start(data);
        ASSERT_TRUE(run->sandbox->Purchase(product1));
        run->sandbox->ConfirmPurchase();
        // Enough frames for the payment to be processed and for the manager to grant it.
        run->engine->RunFrames(90);
        ASSERT_EQ(Pending(), 1);
        run->engine.reset();
    }
    // A kill after the grant was saved and before the ledger said so.
    {
        PurchaseLedger ledger(data.string());
        ASSERT_TRUE(ledger.Load());
        ASSERT_EQ(ledger.entries().size(), 1u);
        std::ifstream in(ledger.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Only the first match is replaced, which is enough because the ledger was just shown to
        // have one entry.
        auto at = text.find("\"granted\"");
        ASSERT_NE(at, std::string::npos);
        // Nine is the length of the word granted with its two quotes, 7 + 2. The new word is
        // shorter, and replace closes the gap.
        text.replace(at, 9, "\"paid\"");
        // The temporary stream is closed at the end of this statement, so the altered ledger is on
        // disk before the next launch reads it.
        std::ofstream(ledger.path(), std::ios::trunc) << text;
    }
    JSON_Loader::ResetAllCatalogues();
    ASSERT_TRUE(JSON_Loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content").Load().loaded);
    auto run = Start(data);
    // The ledger claims the purchase is still owed, but the save already holds its pack. The
    // launch must notice this, add nothing and only bring the ledger up to date.
    EXPECT_EQ(Pending(), 1);
    EXPECT_EQ(run->manager->ledger()->entries()[0].state, PurchaseLedger::eState::eGranted);
}

TEST_F(PurchasingTest, ADamagedLedgerIsKeptAsideAndANewOneStarts) {
    PurchaseLedger ledger(dir.string());
    // This is well-formed JSON, so it is the record itself that has to be rejected: its
    // transaction is a number, and the rest is absent.
    std::ofstream(ledger.path()) << "{\"purchases\": [{\"transaction\": 3}]}";
    EXPECT_FALSE(ledger.Load());
    EXPECT_TRUE(ledger.entries().empty());
    bool keptAside = false;
    for (auto& e : fs::directory_iterator(dir))
        keptAside = keptAside || e.path().filename().string().rfind("Purchases.ledger.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
    // After the failed load the same object must take new payments and write them at once. The
    // second ledger, reading from disk, proves that it did.
    EXPECT_TRUE(ledger.RecordPaid("t1", "p"));
    PurchaseLedger again(dir.string());
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.PaidNotGranted().size(), 1u);
}

} // namespace
