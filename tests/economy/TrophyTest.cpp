/*
 * Checks the trophy book from a fish's first catch to the claim of its bonus, mostly by driving
 * the real scene. Two saved values carry the state: the kind's name holds its record, 2 while the
 * bonus waits and 3 once it is claimed, and the name with a price suffix holds the first price. A
 * catch writes both, a claim pays three times the price and moves the record on, and the pages and
 * the badge are drawn from these records. Because kind names serve as save keys, the last tests
 * check that they cannot collide with other keys.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>

#include "core/ContentError.h"
#include "core/SaveKeys.h"
#include "economy/CellFish.h"
#include "economy/TrophyController.h"
#include "fish/FishContent.h"
#include "platform/drawing/ParticleEmitter.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

// Each test gets a new fixture and with it a new scene. Payments are compared as differences in
// the wallet, so a test can make several claims in a row.
class TrophyTest : public ::testing::Test {
protected:
    TrophyController& book() { return *s.parts.trophies; }
    // Throws for a kind without a page, so a misspelt name fails the test with that name. Look the
    // page up again after a Restart instead of keeping the reference.
    CellFish& Cell(const std::string& kind) {
        for (CellFish* cell : book().fishes)
            if (cell->nameFish == kind) return *cell;
        throw std::runtime_error("no page for " + kind);
    }
    // The badge is the parent of the count label, and it is the parent's own flag that hides or
    // shows it.
    GameObject& Badge() { return book().countNewFish->transform().parent()->gameObject(); }
    // Exactly the look of `type` is shown.
    static bool Shows(const CellFish& cell, TypeTrophyFish type) {
        const GameObject* look = type == TypeTrophyFish::NEW   ? cell.newCatch
                                 : type == TypeTrophyFish::OLD ? cell.oldCatch
                                                               : cell.nonCatch;
        // Counting the looks catches two shown together: newCatch and oldCatch both active give 2
        // and fail, even if the type is right. activeSelf also works while the book is closed,
        // when nothing in it is active in the hierarchy.
        int shown = 0;
        for (const GameObject* l : {cell.nonCatch, cell.newCatch, cell.oldCatch}) shown += l->activeSelf() ? 1 : 0;
        return shown == 1 && look->activeSelf() && cell.type == type;
    }
    // Opens the book with its button, scrolls the kind's page into view and taps its claim button.
    bool Claim(const std::string& kind) {
        // Clicks the open button only when the book is closed, so that claims can follow each
        // other with the book left open.
        if (!s.panel().trophyPanel->activeSelf() && !s.Click(*s.panel().btnOpenTrophy)) return false;
        CellFish& cell = Cell(kind);
        // Pages further down have a more negative y, so the sign is turned to get an offset: y =
        // -530 scrolls to 400, and y = -130 to 0.
        const float pageTop = -cell.GetComponent<UI::Rect>()->anchoredPosition().y - 130.0f;
        cell.scrollView->SetScrollOffset(pageTop);
        // A frame passes so that the page has moved before the click is aimed at its button.
        s.game.Frames(1);
        return s.Click(*cell.btnNewCatch);
    }
    // A fish of `kind` hooked at `price` and revealed by the payout, as at the end of a cast.
    void CatchThroughPayout(const std::string& kind, int price, FishScript::FishCategory category) {
        FishScript& fish = s.HookFish(price, category);
        // The name has to be set before the payout starts, since it becomes the key under which
        // the catch is recorded.
        fish.fishName = kind;
        s.StartPayout();
        // A failed ASSERT here leaves only this helper; the calling test runs on and its own
        // checks fail after it.
        ASSERT_TRUE(s.CollectPayout());
    }

    GameScene s;
};

TEST_F(TrophyTest, TheShippedBookHasAPageForEveryKindOnceInTheOrderOfTheFishFile) {
    const FishContent& fish = FishContent::Shipped();
    // An ASSERT, because the loop below uses one index for both lists.
    ASSERT_EQ(book().fishes.size(), fish.kinds.size());
    EXPECT_EQ(book().countFishes, static_cast<int>(fish.kinds.size()));
    std::set<std::string> seen;
    for (size_t i = 0; i < fish.kinds.size(); ++i) {
        EXPECT_EQ(book().fishes[i]->nameFish, fish.kinds[i].name);
        EXPECT_EQ(book().fishes[i]->txtFish->text(), fish.kinds[i].name) << "the caption is the stored name";
        EXPECT_TRUE(seen.insert(book().fishes[i]->nameFish).second) << book().fishes[i]->nameFish << " twice";
        EXPECT_TRUE(Shows(*book().fishes[i], TypeTrophyFish::NONCATCH));
    }
    // Templates refer to kinds by index, so this shows that whatever a template can spawn has a
    // page.
    for (const FishTemplate& t : fish.templates) EXPECT_TRUE(seen.count(fish.kinds[t.kind].name)) << t.name;
    EXPECT_FALSE(Badge().activeSelf()) << "nothing new on a fresh install";
}

TEST_F(TrophyTest, AFirstCatchIsRecordedWithItsPriceAndLaterCatchesChangeNothing) {
    CatchThroughPayout("nemo", 15, FishScript::FishCategory::REGULAR);
    // The default of -1 differs from every record the book writes, so a missing key cannot pass
    // for a recorded catch.
    EXPECT_EQ(Preferences::GetInt("nemo", -1), 2);
    EXPECT_EQ(Preferences::GetInt("nemoprice", 0), 15);
    EXPECT_TRUE(Shows(Cell("nemo"), TypeTrophyFish::NEW));
    EXPECT_TRUE(Badge().activeSelf());
    EXPECT_EQ(book().countNewFish->text(), "1");

    // The second catch brings twice the price, so an overwritten record would read 30 and a second
    // count would show 2.
    CatchThroughPayout("nemo", 30, FishScript::FishCategory::REGULAR);
    EXPECT_EQ(Preferences::GetInt("nemoprice", 0), 15) << "the first price stays";
    EXPECT_EQ(book().countNewFish->text(), "1");

    // A rare fish is revealed at its doubled price, and that is what the book records.
    CatchThroughPayout("tuna", 20, FishScript::FishCategory::RARE);
    EXPECT_EQ(Preferences::GetInt("tunaprice", 0), 40);
    EXPECT_EQ(book().countNewFish->text(), "2");
}

TEST_F(TrophyTest, AClaimPaysThreeTimesTheRecordedPriceOnceAndBurstsOverTheListsBar) {
    struct Case {
        const char* kind;
        int price;
        int64_t paid;
        const char* shown;
    };
    const Case cases[] = {{"nemo", 15, 45, "45$"}, {"tuna", 40, 120, "120$"}};
    // Both catches are recorded before the first claim. The second claim therefore runs with the
    // book already open and the list scrolled to another page.
    for (const Case& c : cases) book().CatchFish(c.kind, c.price);
    for (const Case& c : cases) {
        const int64_t before = s.wallet().Earnings();
        CellFish& cell = Cell(c.kind);
        ASSERT_TRUE(Claim(c.kind)) << c.kind;
        EXPECT_EQ(s.wallet().Earnings() - before, c.paid) << c.kind;
        EXPECT_EQ(Preferences::GetInt(c.kind, -1), 3);
        EXPECT_EQ(cell.bonusForOpenText->text(), c.shown);
        // Unlike activeSelf, this also needs every parent to be active, so the bonus is really on
        // show in the open book.
        EXPECT_TRUE(cell.bonusForOpenText->gameObject().activeInHierarchy());
        EXPECT_TRUE(Shows(cell, TypeTrophyFish::OLD));
        EXPECT_EQ(cell.explFirst->transform().parent(), &cell.scrollView->verticalScrollbar()->transform())
            << "the burst is not clipped by the list";
        for (ParticleEmitter* burst : cell.explFirst->GetComponentsInChildren<ParticleEmitter>(true))
            EXPECT_GT(burst->particleCount(), 0u) << "the burst plays with its child effects";

        // A second press of the same button, its key or a late callback pays nothing.
        const int64_t after = s.wallet().Earnings();
        // The record is 3 by now, so neither the direct call nor the button's listener finds a
        // bonus waiting.
        cell.NewCatchClick();
        cell.btnNewCatch->onClick().Invoke();
        EXPECT_EQ(s.wallet().Earnings(), after) << c.kind;
    }
    // Both bonuses are claimed and the panel is still open, so the badge was hidden by the claim
    // and not by closing the book.
    EXPECT_FALSE(Badge().activeSelf()) << "the claim refreshes the badge at once";
    ASSERT_TRUE(s.Click(*s.panel().btnCloseTrophy));
    EXPECT_FALSE(Badge().activeSelf());
}

TEST_F(TrophyTest, TheBadgeCountsWhatIsLeftToClaimAtTheClaim) {
    book().CatchFish("nemo", 15);
    book().CatchFish("perch", 18);
    EXPECT_EQ(book().countNewFish->text(), "2");
    ASSERT_TRUE(Claim("nemo"));
    EXPECT_EQ(book().countNewFish->text(), "1") << "before the panel is closed";
    EXPECT_TRUE(Badge().activeSelf());
}

TEST_F(TrophyTest, EditedRecordsNeitherDrainNorOverflowTheWallet) {
    struct Case {
        int stored;
        int64_t paid;
    };
    // The largest price a save can hold pays three times it, beyond 32 bits; a price below 0 pays
    // nothing instead of taking coins away.
    const Case cases[] = {{INT_MAX, int64_t{INT_MAX} * 3}, {-5, 0}, {INT_MIN, 0}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellFish::BonusFor(c.stored), c.paid) << c.stored;
        // Set again in each round, because the claim before it left the record at 3. The click
        // goes by this saved record, not by the look of the page, which was never refreshed after
        // the write.
        Preferences::SetInt("carp", 2);
        Preferences::SetInt("carpprice", c.stored);
        CellFish& cell = Cell("carp");
        const int64_t before = s.wallet().Earnings();
        cell.NewCatchClick();
        EXPECT_EQ(s.wallet().Earnings() - before, c.paid) << c.stored;
        EXPECT_EQ(cell.bonusForOpenText->text(), std::to_string(c.paid) + "$");
    }
}

TEST_F(TrophyTest, AClaimPaysOnlyWhileTheRecordSaysTheBonusWaits) {
    // -1 stands for no record at all, 3 for a bonus already claimed, and 7 for a value the book
    // does not know. Only 2 would pay.
    const int records[] = {-1, 0, 1, 3, 7};
    for (int record : records) {
        if (record == -1) Preferences::DeleteKey("bass");
        else Preferences::SetInt("bass", record);
        // With a price present, a claim that ignored the record would pay 78, so the unchanged
        // wallet is due to the record alone.
        Preferences::SetInt("bassprice", 26);
        const int64_t before = s.wallet().Earnings();
        Cell("bass").NewCatchClick();
        EXPECT_EQ(s.wallet().Earnings(), before) << record;
        EXPECT_EQ(Preferences::GetInt("bass", -1), record) << "the record is left as it was";
    }
}

TEST_F(TrophyTest, AClaimWithoutTheListsBarStillPaysAndShowsItsBonus) {
    book().CatchFish("crab", 22);
    CellFish& cell = Cell("crab");
    // Kept before the claim, which normally moves the burst under the list's scrollbar. Without a
    // bar there is nowhere to move it.
    GameObject* home = &cell.explFirst->transform().parent()->gameObject();
    cell.scrollView->SetVerticalScrollbar(nullptr);
    const int64_t before = s.wallet().Earnings();
    cell.NewCatchClick();
    EXPECT_EQ(s.wallet().Earnings() - before, 66);
    EXPECT_EQ(cell.bonusForOpenText->text(), "66$");
    EXPECT_EQ(&cell.explFirst->transform().parent()->gameObject(), home) << "the burst plays where it is";

    book().CatchFish("bass", 26);
    // Goes one step further, with no list at all. The sum counts from before the first claim: 3 *
    // 22 = 66 and 3 * 26 = 78, together 144.
    Cell("bass").scrollView = nullptr;
    Cell("bass").NewCatchClick();
    EXPECT_EQ(s.wallet().Earnings() - before, 66 + 78);
}

TEST_F(TrophyTest, TheRecordsAndTheirLooksSurviveARestart) {
    book().CatchFish("nemo", 15);
    book().CatchFish("perch", 18);
    ASSERT_TRUE(Claim("perch"));
    s.Restart([] { Preferences::SetInt("carp", 7); });
    EXPECT_TRUE(Shows(Cell("nemo"), TypeTrophyFish::NEW));
    EXPECT_TRUE(Shows(Cell("perch"), TypeTrophyFish::OLD));
    EXPECT_TRUE(Shows(Cell("carp"), TypeTrophyFish::NONCATCH)) << "an unknown record keeps the template's look";
    EXPECT_TRUE(Shows(Cell("bass"), TypeTrophyFish::NONCATCH));
    // Only nemo still has a bonus waiting: perch is claimed, and the unknown 7 of carp is not
    // counted.
    EXPECT_EQ(book().countNewFish->text(), "1");
    EXPECT_TRUE(Badge().activeSelf());
}

TEST_F(TrophyTest, SettingAPageToTheLookItHasChangesNothing) {
    CellFish& cell = Cell("nemo");
    cell.nonCatch->SetActive(false);  // a change SetType would undo if it acted
    // The page already has this type, so the call returns without touching the looks and all three
    // stay hidden.
    cell.SetType(TypeTrophyFish::NONCATCH);
    EXPECT_FALSE(cell.nonCatch->activeSelf());
    EXPECT_FALSE(cell.newCatch->activeSelf());
    EXPECT_FALSE(cell.oldCatch->activeSelf());
}

TEST_F(TrophyTest, OpeningAndClosingTheBookRefreshesItsPages) {
    // A record written behind the book's back (an older build, a hand edit) shows when it opens.
    Preferences::SetInt("eel", 2);
    Preferences::SetInt("eelprice", 330);
    // A page does not follow the save by itself; it keeps its old look until the book is opened or
    // closed.
    EXPECT_TRUE(Shows(Cell("eel"), TypeTrophyFish::NONCATCH));
    ASSERT_TRUE(s.Click(*s.panel().btnOpenTrophy));
    EXPECT_TRUE(s.panel().trophyPanel->activeSelf());
    EXPECT_TRUE(Shows(Cell("eel"), TypeTrophyFish::NEW));
    // Changed while the book is open, so the new look can only come from the refresh at closing.
    Preferences::SetInt("eel", 3);
    ASSERT_TRUE(s.Click(*s.panel().btnCloseTrophy));
    EXPECT_TRUE(Shows(Cell("eel"), TypeTrophyFish::OLD));
    EXPECT_FALSE(Badge().activeSelf());
}

TEST_F(TrophyTest, TheBookScrollsWithItsBar) {
    ASSERT_TRUE(s.Click(*s.panel().btnOpenTrophy));
    UI::ScrollView& list = *Cell("nemo").scrollView;
    UI::Scrollbar& bar = *list.verticalScrollbar();
    // Without a scroll range the offsets below would stay at 0 and the drag would prove nothing.
    ASSERT_GT(list.scrollRange(), 0.0f) << "more pages than the panel shows";
    EXPECT_FLOAT_EQ(bar.handleOffset(), 0.0f);
    EXPECT_LT(bar.handleLength(), bar.GetComponent<UI::Rect>()->size().y);

    // The wheel over the list scrolls it down a notch.
    const Vec2 overList = list.GetComponent<UI::Rect>()->ScreenRect().center();
    // A negative notch scrolls down, which makes the offset grow by one wheel step.
    Input::MouseWheel(-1.0f, overList);
    s.game.Frames(2);
    EXPECT_FLOAT_EQ(list.scrollOffset(), UI::ScrollView::kWheelStep);
    EXPECT_GT(bar.handleOffset(), 0.0f) << "the thumb follows";

    // Dragging the thumb to the bottom of the track shows the last row.
    const UI::RectF track = bar.GetComponent<UI::Rect>()->ScreenRect();
    const Vec2 thumb = bar.handle->ScreenRect().center();
    Input::PointerDown(0, thumb);
    s.game.Frames(1);
    // The pointer goes 50 pixels past the end of the track, so the offset must stop exactly at the
    // range. Press, move and release each get their own frame, so that they are handled as a drag.
    Input::PointerMove(0, {thumb.x, track.yMax() + 50.0f});
    s.game.Frames(1);
    Input::PointerUp(0, {thumb.x, track.yMax() + 50.0f});
    s.game.Frames(2);
    EXPECT_FLOAT_EQ(list.scrollOffset(), list.scrollRange());
    // The track was measured in screen pixels and the handle in the bar's own units, hence the
    // division: 600 pixels at a scale of 2 are 300 units.
    EXPECT_NEAR(bar.handleOffset() + bar.handleLength(), track.height / bar.GetComponent<UI::Rect>()->Frame().pixelScale().y,
                0.5f);
}

TEST_F(TrophyTest, TheBookOpenedDuringACastLiesOverThePayoutThatFollows) {
    // Opened while the hook is down, it is still open when the catch is revealed.
    s.panel().OpenTrophyPanel();
    s.HookFish(15);
    s.StartPayout();
    ASSERT_TRUE(s.RunUntil([&] { return s.payout().collectCatchBar->activeSelf(); }, 10.0));
    ASSERT_TRUE(s.Click(*s.panel().btnCloseTrophy)) << "the payout's panel covers the book";
    EXPECT_FALSE(s.panel().trophyPanel->activeSelf());
    EXPECT_TRUE(s.CollectPayout());
}

TEST(TrophyContentTest, AKindWhoseRecordWouldOverwriteAnotherKeyIsRefusedByName) {
    // The zone lists no fish, so the names of the two kinds are all that differs between the
    // cases.
    const std::string zones = R"({"zones": [{"name": "a", "minDepth": 0, "maxDepth": 10, "fishNumber": 0,
                                   "fishRareNumber": 0, "fishList": [], "fishListRare": []}]})";
    auto kinds = [](const std::string& a, const std::string& b) {
        auto kind = [](const std::string& name) {
            // The raw strings end and begin at the quotes around the name, so the name lands
            // inside a JSON string.
            return R"({"name": ")" + name + R"(", "price": 10, "rarePrice": 15, "category": "regular",
                       "sprite": "sprites/fish/nemo.svg", "size": [0.5, 0.3], "collider": [0.7, 0.6], "mass": 12})";
        };
        return R"({"kinds": [)" + kind(a) + "," + kind(b) + "]}";
    };
    struct Case {
        const char* first;
        const char* second;
        const char* named;  // the kind the error names; nullptr: accepted
    };
    // The second kind is the one refused, also when its price key hits an earlier name: tuna would
    // store its price under "tunaprice". Money2 passes because only a whole key counts, not its
    // beginning.
    const Case cases[] = {
        {"nemo", "Money", "Money"},          {"nemo", "CATCH_COUNT", "CATCH_COUNT"},
        {"nemo", "localization", "localization"}, {"nemo", "numLength", "numLength"},
        {"nemo", "nemoprice", "nemoprice"},  {"tunaprice", "tuna", "tuna"},  // one's record under the other's price
        {"nemo", "perch", nullptr},          {"nemo", "Money2", nullptr},
    };
    for (const Case& c : cases) {
        const bool collides = c.named != nullptr;
        try {
            FishContent::Parse(kinds(c.first, c.second), zones);
            EXPECT_FALSE(collides) << c.second << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_TRUE(collides) << e.what();
            if (c.named) {
                // The quotes are part of the search, so a longer name that contains this one does
                // not match.
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.named + "\""), std::string::npos) << e.what();
            }
        }
    }
}

TEST(TrophyContentTest, EveryKeyASessionWritesIsAGameKeyOrATrophyRecord) {
    // A session that writes what a player's first minutes write: the first-run defaults, a cast's
    // payout with a new kind, an upgrade, a claim, the language switch, the offline stamp.
    GameScene s;
    s.HookFish(10);
    s.StartPayout();
    ASSERT_TRUE(s.CollectPayout());
    ASSERT_TRUE(s.Click(*s.panel().btnCheat));
    ASSERT_TRUE(s.Click(*s.panel().lengthButton));
    s.parts.trophies->fishes.front()->NewCatchClick();
    s.panel().NextLanguage();
    s.game.Seconds(6.0);
    s.StopBarAt(0.0f);
    Preferences::Save();
    // The file is read below through a separate connection, so the write has to be committed first
    // or recent keys could be missed.
    ASSERT_TRUE(Preferences::WaitForCommit());

    std::set<std::string> records;
    for (const FishKind& kind : FishContent::Shipped().kinds) {
        records.insert(kind.name);
        records.insert(kind.name + FishContent::kTrophyPriceSuffix);
    }
    sqlite3* db = nullptr;
    // Opened read-only, so the check can neither alter the save nor create an empty file in its
    // place.
    ASSERT_EQ(sqlite3_open_v2(Preferences::FilePath().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* keys = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &keys, nullptr), SQLITE_OK);
    int count = 0;
    while (sqlite3_step(keys) == SQLITE_ROW) {
        // Copied at once, because SQLite's text pointer is valid only until the next step or
        // finalize.
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(keys, 0));
        ++count;
        EXPECT_TRUE(IsGameSaveKey(key) || records.count(key)) << key << " is missing from kGameSaveKeys";
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(keys);
    sqlite3_close(db);
    // An empty table would pass the loop without checking a single key.
    EXPECT_GT(count, 10);
}

}  // namespace
