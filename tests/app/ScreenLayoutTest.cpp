/*
 * Plays whole casts and opens the panels in a GameScene, then measures where texts and sprites
 * land and what they say in the shipped languages. Interface elements and world objects are both
 * turned into screen rectangles, so that CheckFrame can compare them pair by pair. The tests drive
 * the scene by stopping the bar, clicking, pressing keys and restarting it with changed
 * preferences, and run frames before they read what those actions show. Language, sound history,
 * wall clock and device language are reached through static calls, so tests set or clear them
 * before use and several put them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameScene.h"
#include "ShippedLanguages.h"
#include "StateDump.h"
#include "cycle/CastCount.h"
#include "cycle/KeyTap.h"
#include "cycle/Skies.h"
#include "economy/AwayText.h"
#include "economy/LocalTimeStamp.h"
#include "economy/RefusedTap.h"
#include "economy/Upgrade.h"
#include "economy/UpgradeHint.h"
#include "fish/WorldBox.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/device/LanguageRules.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"
#include "publisher/LocalizationService.h"

using namespace Engine;
using namespace std::chrono_literals;
using Oru::Localization::LocalizationService;

namespace {

// A rectangle on the screen, in pixels from the top left, of something a player reads.
struct Shown {
    std::string what;
    UI::RectF rect;
};

// The comparisons are strict, so rectangles that just touch do not overlap: one from x 0 to 10 and
// one from 10 to 20 fail at 10 < 10. A rectangle without width overlaps nothing.
bool Overlap(const UI::RectF& a, const UI::RectF& b) {
    return a.width > 0 && b.width > 0 && a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    LocalizationService& words() { return *LocalizationService::Instance(); }

    // An interface element as it shows: nothing when hidden or faded out.
    std::optional<Shown> OnScreen(const char* what, const UI::Graphic& graphic) {
        if (!graphic.isActiveAndEnabled()) return std::nullopt;
        const UI::ElementFrame frame = UI::FrameOnScreen(graphic.gameObject());
        // The element's alpha on screen and its colour's alpha multiply: 0.5 and 0.01 give 0.005,
        // which counts as not shown.
        if (frame.alpha * graphic.color().a <= 0.01f) return std::nullopt;
        return Shown{what, frame.ScreenRect()};
    }
    // World y grows upwards and screen y downwards, so the box's top left corner is its xMin with
    // its yMax. Taking the smaller coordinate and the absolute difference keeps the size from
    // going negative whichever way the camera maps the corners.
    UI::RectF ToScreen(const WorldBox& box) {
        const Camera& camera = *s.parts.camera;
        const Vec2 a = camera.WorldToScreenPoint({box.xMin, box.yMax, 0.0f});
        const Vec2 b = camera.WorldToScreenPoint({box.xMax, box.yMin, 0.0f});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    std::optional<Shown> OnScreen(const char* what, const TextLabel& label) {
        // A label without text has nothing to read, so it is left out even when its object is
        // active.
        if (!label.isActiveAndEnabled() || label.color().a <= 0.01f || label.text().empty()) return std::nullopt;
        return Shown{what, ToScreen(WorldBox::Of(label))};
    }
    std::vector<Shown> Gauge() {
        std::vector<Shown> parts;
        // The search starts at the bar's parent, so sprites that stand beside the bar in the gauge
        // are measured as well as those under it.
        const Transform* gauge = s.bar().transform().parent();
        for (const SpriteRenderer* sprite : gauge->gameObject().GetComponentsInChildren<SpriteRenderer>())
            parts.push_back({"casting gauge", ToScreen(WorldBox::Of(*sprite))});
        return parts;
    }
    std::vector<TextLabel*> PriceLabels() {
        std::vector<TextLabel*> labels;
        // Price labels are told from the scene's other labels by their object's name alone, so a
        // renamed label would no longer be found here.
        for (TextLabel* label : s.game.scene().FindObjectsOfType<TextLabel>())
            if (label->gameObject().name() == "fishPrice(Clone)") labels.push_back(label);
        return labels;
    }
    // Tests also ask for this text while the hint is hidden, to check that it is not active, so
    // the lookup has to find it then too; the result is dereferenced without a null check.
    UI::Text& CastHintText() { return *s.bar().castHint->GetComponentInChildren<UI::Text>(true); }
    UI::Image& CastHintHand() { return *s.bar().castHint->GetComponentInChildren<UI::Image>(true); }

    // What must not overlap on this frame, pair by pair; each overlap is one line.
    void CheckFrame(std::vector<std::string>& problems) {
        const int64_t frame = Time::frameCount();
        // An element that is not on screen arrives as nullopt and clashes with nothing, so the
        // callers below need not ask whether each one shows.
        const auto clash = [&](const std::optional<Shown>& a, const std::optional<Shown>& b) {
            if (a && b && Overlap(a->rect, b->rect))
                problems.push_back("frame " + std::to_string(frame) + ": " + a->what + " on " + b->what);
        };
        const auto counter = OnScreen("catch counter", *s.hook().numberText);
        const auto counterIcon = OnScreen("catch counter's fish", *s.hook().fishImage);
        for (const Shown& gauge : Gauge())
            if (s.parts.camera->isActiveAndEnabled()) {
                clash(counter, gauge);
                clash(counterIcon, gauge);
            }
        const auto depth = OnScreen("depth label", *s.hook().baitDepthText);
        const auto total = OnScreen("running total", *s.payout().totalEarnedText);
        clash(depth, total);
        clash(counter, total);
        // A hooked entry may no longer have its object, so it is asked for afresh and skipped when
        // null. The fish's sprites are compared one by one, not as one box around them all.
        for (const auto& hooked : s.bait().Catched)
            if (const GameObject* fish = hooked.Get())
                for (const SpriteRenderer* sprite : fish->GetComponentsInChildren<SpriteRenderer>())
                    clash(depth, Shown{"hooked " + fish->name(), ToScreen(WorldBox::Of(*sprite))});
        std::vector<std::optional<Shown>> prices;
        for (const TextLabel* label : PriceLabels()) prices.push_back(OnScreen("price label", *label));
        for (size_t i = 0; i < prices.size(); ++i) {
            // Starting at i + 1 reports a pair once and never compares a label with itself.
            for (size_t j = i + 1; j < prices.size(); ++j) clash(prices[i], prices[j]);
            clash(prices[i], depth);
        }
        clash(OnScreen("cast hint", CastHintText()), OnScreen("cast hint's hand", CastHintHand()));
        // While rotate is set the bar still swings and waits for a tap. Once it is cleared the
        // throw is under way, and a hint asking for a tap would be wrong.
        if (!s.bar().rotate && CastHintText().isActiveAndEnabled())
            problems.push_back("frame " + std::to_string(frame) + ": \"tap to cast\" shown during the throw");
    }

    GameScene s;
};

// Casts of every grade, one of them with two fish hooked at the same moment, played frame by frame.
TEST_F(ScreenLayoutTest, NoTwoLabelsOfACastCoverEachOtherOnAnyFrame) {
    std::vector<std::string> problems;
    // The action runs before the frame, so what it changes is already part of the frame CheckFrame
    // looks at.
    const auto play = [&](double seconds, auto&& during) {
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            during();
            s.game.Frames(1);
            CheckFrame(problems);
        }
    };
    for (const float degrees : {0.0f, 25.0f, 60.0f}) {
        // The cast before may still be finishing, and the bar can only be stopped for a new one
        // when the hook is ready.
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().ReadyToThrow(); }, 20.0));
        s.StopBarAt(degrees);
        bool hooked = false;
        play(25.0, [&] {
            // Two fish on the same frame, the moment the hook turns to rise.
            if (!hooked && degrees == 25.0f && s.hook().IsCatching()) {
                // The condition stays true for many frames of the rise, so the flag keeps the pair
                // from being hooked again on each of them.
                hooked = true;
                s.HookFish(30);
                s.HookFish(40, FishScript::FishCategory::RARE);
            }
            // The collect panel is clicked away as soon as it opens, so that the game returns to
            // the swing within these 25 seconds and the next angle can be thrown.
            if (s.payout().collectCatchBar->activeSelf() && Time::time() > 0) s.Click(*s.payout().btnGetCatch);
        });
        if (degrees == 25.0f) {
            // Without this the cast could pass although its two fish were never hooked and their
            // labels never compared.
            EXPECT_TRUE(hooked);
        }
    }
    // One for each angle: a stop that did not lead to a counted cast would show here.
    EXPECT_EQ(CastCount::Get(), 3);
    // One bad placement can repeat over hundreds of frames; the first twelve lines are enough to
    // read. The smaller of the two sizes is taken, so the list is never padded with empty lines.
    problems.resize(std::min<size_t>(problems.size(), 12));
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(ScreenLayoutTest, PricesOfFishHookedTogetherStackWithoutCovering) {
    // The state is set by hand, so the fish are hooked without a cast being played first.
    s.hook().HOOK_STATE = "caughting";
    // As many as the bait holds, a rare one (two lines) among them.
    for (int i = 0; i < s.bait().maxCatch; ++i)
        s.HookFish(10 + i, i == 1 ? FishScript::FishCategory::RARE : FishScript::FishCategory::REGULAR);
    s.game.Frames(1);
    const std::vector<TextLabel*> labels = PriceLabels();
    // One label per hooked fish has to exist before their places mean anything; with none, the
    // loops below would compare nothing and pass.
    ASSERT_EQ(labels.size(), static_cast<size_t>(s.bait().maxCatch));
    // Three at least, so that the stacking is tried beyond a single pair.
    ASSERT_GE(labels.size(), 3u);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(WorldBox::Of(*labels[i]).Overlaps(WorldBox::Of(*labels[j]))) << i << " and " << j;
}

TEST_F(ScreenLayoutTest, AMissedCastSaysMissWithASoftSound) {
    // Sounds played before the throw are dropped, so the count below is that of this cast alone.
    AudioDevice::ClearHistory();
    // 80 degrees lies outside the graded part of the gauge, so this stop counts as a miss.
    s.StopBarAt(80.0f);
    const auto* result = s.bar().textBar->GetComponentInChildren<UI::Text>(true);
    EXPECT_EQ(result->text(), words().GetTextByKey("MISS"));
    EXPECT_TRUE(s.bar().textBar->activeSelf());
    int played = 0;
    for (const AudioEvent& e : AudioDevice::History())
        if (e.kind == AudioEvent::Kind::OneShot && e.clip == "sounds/miss.wav") ++played;
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(CastHintText().isActiveAndEnabled()) << "the hint goes with the throw";
    // A miss also runs through to its payout, and the bar swings again only after it.
    ASSERT_TRUE(s.CollectPayout(40.0));
    s.game.Frames(2);
    EXPECT_TRUE(CastHintText().isActiveAndEnabled()) << "and is back with the swing";
}

// Every text of the idle screen, the upgrade panel, the settings, the offline bar, the collect
// panel and the upgrade hint, in every shipped language, with long amounts and a long absence.
TEST_F(ScreenLayoutTest, NoTextOverflowsItsBoxInAnyLanguage) {
    const std::vector<std::string> languages = ShippedLanguages();
    ASSERT_GE(languages.size(), 9u);
    // The screens that carry text, which are turned on together below. Covering one another does
    // no harm here, as each text is measured against its own box.
    GameObject* roots[] = {s.parts.idleScreen, s.panel().settingsPanel, s.offline().offLineBar,
                           s.payout().collectCatchBar, s.panel().upgradeTutor};
    const std::string before = words().Localization();
    std::vector<std::string> problems;
    for (const std::string& language : languages) {
        words().Localization(language);
        s.panel().CheckUpgradeButtons();
        // The language button shows the language by its own name, refreshed with the panel.
        s.panel().NextLanguage();
        // NextLanguage moves on from the language chosen, so the one under test is set again after
        // each call.
        words().Localization(language);
        s.panel().NextLanguage();
        words().Localization(language);
        for (GameObject* root : roots) root->SetActive(true);
        // 23 * 60 + 59 is 1439 minutes, in English "YOU WERE AWAY 23 h 59 min": two digits in both
        // parts, a long case for the box.
        s.offline().awayText->SetText(AwayText::Format(23 * 60 + 59));
        // The largest value of a signed 32-bit integer, thirteen characters with its spaces.
        s.offline().earnedText->SetText("2 147 483 647");
        s.payout().totalEarnedRewardPanel->SetText("2 147 483 647");
        // The panels were just turned on and their texts changed, so a frame passes before
        // anything is measured.
        s.game.Frames(1);
        for (GameObject* root : roots)
            for (const UI::Text* text : root->GetComponentsInChildren<UI::Text>())
                if (!text->FitsItsBox())
                    problems.push_back(language + ": '" + text->text() + "' (" + text->gameObject().name() + " in " +
                                       root->name() + ")");
        // The panels are closed again and the idle screen brought back, so the next language
        // starts from the same state.
        for (GameObject* root : roots) root->SetActive(false);
        s.parts.idleScreen->SetActive(true);
    }
    // The service is one shared instance, so the language found at the start is put back.
    words().Localization(before);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

// The ads SDK draws its banner itself, but its placeholder is a text the player reads like any
// other: in the language shown, changed with it, inside its strip.
TEST_F(ScreenLayoutTest, TheAdBannersPlaceholderSpeaksTheLanguageShown) {
    LocalAdsSdk& sdk = *s.parts.adsSdk;
    const std::string before = words().Localization();
    words().Localization("English");
    // Kept as the measure for the other languages: one whose banner text equals the English has
    // not been translated.
    const std::string english = words().GetTextByKey("AD_BANNER");
    EXPECT_EQ(english, "AD  ·  BANNER");
    std::vector<std::string> problems;
    const auto show = [&] {
        sdk.CreateBanner("banner", BannerPosition::BottomCenter);
        sdk.ShowBanner("banner");
        s.game.Frames(1);
    };
    const auto check = [&](const std::string& language, const char* when) {
        const UI::Text* label = sdk.bannerText();
        const std::string wanted = words().GetTextByKey("AD_BANNER");
        // Visibility and the null label come first, as the later parts read the label. A text
        // holding "[ERROR" counts as a missing translation.
        if (!sdk.isBannerVisible() || !label || label->text() != wanted || wanted.find("[ERROR") != std::string::npos ||
            (language != "English" && wanted == english) || !label->FitsItsBox())
            problems.push_back(language + " " + when + ": '" + (label ? label->text() : "no label") + "'");
        // The banner is taken down after each check, so the next show builds a new one instead of
        // reusing its text.
        sdk.DestroyBanner("banner");
    };
    for (const std::string& language : ShippedLanguages()) {
        words().Localization(language);
        show();
        check(language, "chosen before the banner shows");
        // The second round shows the banner in English and changes the language under it, so a
        // label that sets its text only on creation would fail here.
        words().Localization("English");
        show();
        words().Localization(language);
        s.game.Frames(1);
        check(language, "chosen while it shows");
    }
    words().Localization(before);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

// Restarts the game with a saved language for each case and reads the panel without running a
// frame itself. The gains in the labels come from the game's data, so the test does not depend on
// the upgrade tables' numbers.
TEST_F(ScreenLayoutTest, TheUpgradeLabelsSpeakTheLanguageFromTheFirstFrame) {
    struct Case {
        const char* language;
        int catchGain;
        std::string fish;  // the plural form of the catch step's gain
        const char* metres;
        const char* perMinute;
    };
    // Russian needs three forms, for 1, 3 and 5; German changes between 1 and 2, while the Turkish
    // word for 2 is the plain singular.
    const Case cases[] = {
        {"Russian", 1, "РЫБА", "м", "/мин"}, {"Russian", 3, "РЫБЫ", "м", "/мин"}, {"Russian", 5, "РЫБ", "м", "/мин"},
        {"German", 1, "FISCH", "m", "/Min."}, {"German", 2, "FISCHE", "m", "/Min."},
        {"English", 1, "FISH", "m", "/min"}, {"Chinese", 2, "条鱼", "米", "/分钟"},
        {"Turkish", 2, "BALIK", "m", "/dk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The preference is written in the restart's callback, so the game comes up in that
        // language instead of being switched later.
        s.Restart([&c] { Preferences::SetString("localization", c.language); });
        // The first frame is the one the panel is first shown on.
        const DataManager& data = s.data();
        EXPECT_EQ(s.panel().DepthValue->text(), "+ " + std::to_string(data.GetLengthValue()) + " " + c.metres);
        EXPECT_EQ(s.panel().offlineEarnValueText->text(), "+ " + std::to_string(data.GetEarnValue()) + " " + c.perMinute);
        // The form is asked of the word service directly with the case's own number, as the panel
        // would show only the gain of the current upgrade.
        const std::string form = words().GetPluralTextByKey("FISH_UNIT", c.catchGain);
        EXPECT_EQ(form, c.fish);
    }
}

// Clicks the language button once per shipped language and compares the name it shows with
// LanguageRules. Languages in the table are also held to a written name and an upper-case word,
// which catches a mistake that the rules and the label would share.
TEST_F(ScreenLayoutTest, TheLanguageButtonNamesEachLanguageInItselfAndCasesByIt) {
    struct Case {
        const char* name;
        const char* languageWord;
    };
    // Turkish is the telling case: its capital of i is the dotted İ, so English case rules would
    // give DIL in place of DİL.
    const std::map<std::string, Case> expected = {
        {"Russian", {"Русский", "ЯЗЫК"}}, {"German", {"Deutsch", "SPRACHE"}}, {"Chinese", {"中文", "语言"}},
        {"Turkish", {"Türkçe", "DİL"}},    {"English", {"English", "LANGUAGE"}}, {"French", {"Français", "LANGUE"}},
    };
    // On an English device the case rules are the shown language's all the same.
    DeviceLanguage::SetOverride("English");
    ASSERT_TRUE(s.Click(*s.panel().btnOpenSettings));
    std::set<std::string> seen;
    for (size_t i = 0; i < ShippedLanguages().size(); ++i) {
        ASSERT_TRUE(s.Click(*s.panel().languageButton));
        const std::string shown = words().Localization();
        seen.insert(shown);
        EXPECT_EQ(s.panel().languageText->text(), LanguageRules::NativeName(DeviceLanguage::LocaleIdOf(shown)));
        if (const auto it = expected.find(shown); it != expected.end()) {
            EXPECT_EQ(s.panel().languageText->text(), it->second.name);
            EXPECT_EQ(words().GetTextByKey("LANGUAGE"), it->second.languageWord);
        }
    }
    // As many clicks as languages and as many different names seen means that none was skipped or
    // shown twice.
    EXPECT_EQ(seen.size(), ShippedLanguages().size()) << "the button goes through every language";
    DeviceLanguage::ClearOverride();
    words().Localization("English");
}

TEST_F(ScreenLayoutTest, TheUpgradeHintShowsOncePerInstallOverAnAffordableUpgrade) {
    UpgradeHint* hint = s.panel().upgradeTutor->GetComponent<UpgradeHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(s.data().IsUpgradeTutorPassed());
    // Exactly the price of the length upgrade is added, so at least one button can be afforded
    // when the cast is over.
    s.wallet().AddMoney(s.data().GetPriceLength());
    s.StopBarAt(60.0f);
    ASSERT_TRUE(s.CollectPayout(40.0));
    s.game.Frames(2);
    ASSERT_TRUE(s.panel().upgradeTutor->activeInHierarchy()) << "shown after the cast";
    // The flag is set by the showing itself, before anything is bought, so leaving the hint alone
    // does not bring it back.
    EXPECT_TRUE(s.data().IsUpgradeTutorPassed());
    ASSERT_NE(hint->target(), nullptr);
    EXPECT_TRUE(hint->target()->interactable());
    EXPECT_EQ(UI::FrameOnScreen(*s.panel().upgradeTutor).ScreenRect().center().x,
              UI::FrameOnScreen(hint->target()->gameObject()).ScreenRect().center().x)
        << "over the affordable button";
    // The cast hint may be inactive or faded to nothing; either way it is not seen beside the
    // upgrade hint.
    EXPECT_FALSE(CastHintText().isActiveAndEnabled() && UI::FrameOnScreen(CastHintText().gameObject()).alpha > 0)
        << "one hint at a time";

    ASSERT_TRUE(s.Click(*hint->target()));
    EXPECT_FALSE(s.panel().upgradeTutor->activeSelf()) << "a bought upgrade ends it";
    s.StopBarAt(60.0f);
    ASSERT_TRUE(s.CollectPayout(40.0));
    s.game.Frames(2);
    EXPECT_FALSE(s.panel().upgradeTutor->activeSelf()) << "shown once";
    s.Restart([] { Preferences::SetInt("numCatch", -1); });
    // Without money the hint could stay away for want of an affordable upgrade, and the last check
    // would prove nothing about the remembered showing.
    s.wallet().AddMoney(100000);
    s.StopBarAt(60.0f);
    ASSERT_TRUE(s.CollectPayout(40.0));
    s.game.Frames(2);
    EXPECT_FALSE(s.panel().upgradeTutor->activeSelf()) << "once per install, across restarts";
}

// The button is not interactable without money, so Click returns false, yet RefusedTap still has
// to notice the tap. The test follows one refusal through its count, shake and sound, then buys
// the same upgrade to see that a purchase adds no refusal.
TEST_F(ScreenLayoutTest, ATapOnAnUnaffordableUpgradeShakesItWithASoftSound) {
    UI::Button& length = *s.panel().lengthButton;
    ASSERT_EQ(s.wallet().Earnings(), 0);
    s.game.Frames(1);
    ASSERT_FALSE(length.interactable());
    auto* refused = length.GetComponent<RefusedTap>();
    ASSERT_NE(refused, nullptr);
    // The shake moves the button's anchored position, so where it stood is noted before the tap
    // and compared once the shaking has ended.
    const Vec2 rest = length.GetComponent<UI::Rect>()->anchoredPosition();
    AudioDevice::ClearHistory();
    EXPECT_FALSE(s.Click(length)) << "not bought";
    EXPECT_EQ(refused->refusals(), 1);
    EXPECT_TRUE(refused->shaking());
    // -1 is the level before any purchase, so the tap has bought nothing.
    EXPECT_EQ(s.data().numLength, -1);
    EXPECT_EQ(s.bar().rotate, true) << "the tap did not cast either";
    int played = 0;
    for (const AudioEvent& e : AudioDevice::History())
        if (e.kind == AudioEvent::Kind::OneShot && e.clip == "sounds/refused.wav") ++played;
    EXPECT_EQ(played, 1);
    ASSERT_TRUE(s.RunUntil([&] { return !refused->shaking(); }, 2.0));
    EXPECT_EQ(length.GetComponent<UI::Rect>()->anchoredPosition().x, rest.x) << "back where it stood";

    // An affordable one is bought, not shaken.
    s.wallet().AddMoney(s.data().GetPriceLength());
    // The money was added directly to the wallet, so the buttons are brought up to date before the
    // click; the button was last seen not interactable.
    s.panel().CheckUpgradeButtons();
    EXPECT_TRUE(s.Click(length));
    EXPECT_EQ(refused->refusals(), 1);
}

TEST_F(ScreenLayoutTest, TheMenuKeyOpensTheSettingsAndClosesThem) {
    ASSERT_FALSE(s.panel().settingsPanel->activeSelf());
    s.Press(Key::Menu);
    EXPECT_TRUE(s.panel().settingsPanel->activeSelf());
    const auto* version = s.panel().versionText;
    ASSERT_NE(version, nullptr);
    // Searched for inside the text, not compared with it, so the label may carry words around the
    // number.
    EXPECT_NE(version->text().find(Device::version()), std::string::npos) << version->text();
    EXPECT_TRUE(version->isActiveAndEnabled());
    s.Press(Key::Menu);
    EXPECT_FALSE(s.panel().settingsPanel->activeSelf());
    // Over the collect panel the key does nothing.
    s.StopBarAt(60.0f);
    // Waits for the collect panel and leaves it open, where CollectPayout would take the catch and
    // close it before the key is pressed.
    ASSERT_TRUE(s.RunUntil([&] { return s.payout().collectCatchBar->activeSelf(); }, 40.0));
    s.Press(Key::Menu);
    EXPECT_FALSE(s.panel().settingsPanel->activeSelf());
}

TEST_F(ScreenLayoutTest, TheOfflineBarSaysHowLongThePlayerWasAway) {
    struct Case {
        const char* language;
        int64_t minutes;
        const char* text;
    };
    // Two units at most are shown and a zero one is dropped: 120 minutes are "2 h", and 25 * 60 +
    // 5 = 1505 minutes are one day, one hour and five minutes, told as "1 d 1 h". Turkish and
    // German put words after the time, so the sentence has to come from the translation.
    const Case cases[] = {
        {"English", 90, "YOU WERE AWAY 1 h 30 min"}, {"English", 120, "YOU WERE AWAY 2 h"},
        {"English", 59, "YOU WERE AWAY 59 min"},     {"English", 25 * 60 + 5, "YOU WERE AWAY 1 d 1 h"},
        {"Russian", 90, "ВАС НЕ БЫЛО 1 ч 30 мин"},   {"German", 90, "DU WARST 1 Std. 30 Min. WEG"},
        {"Turkish", 61, "1 sa 1 dk UZAKTAYDIN"},     {"Chinese", 90, "你离开了1小时 30分钟"},
    };
    for (const Case& c : cases) {
        words().Localization(c.language);
        EXPECT_EQ(AwayText::Format(c.minutes), c.text) << c.language << " " << c.minutes;
    }
    words().Localization("English");

    // Through a real absence: the bar says it.
    const Time::WallClock::time_point lastRun = Time::WallClock::time_point{} + 20000 * 24h;
    // The clock stands 90 minutes and 10 seconds after the saved time, and the whole minutes give
    // "1 h 30 min". The ten seconds keep a fraction lost on the way from turning 90 into 89. It is
    // frozen before the restart, which is when the absence is worked out.
    Time::FreezeWallClock(lastRun + 90min + 10s);
    s.Restart([&] { Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(lastRun)); });
    Time::UnfreezeWallClock();
    ASSERT_TRUE(s.offline().offLineBar->activeSelf());
    EXPECT_EQ(s.offline().awayText->text(), "YOU WERE AWAY 1 h 30 min");
}

// Plays as many full casts as the scene asks for before it changes the sky, so one change is due.
// The result is read twice, from the dumped JSON and from the sky's own object, so a dump that
// disagrees with the scene fails.
TEST_F(ScreenLayoutTest, TheStateDumpTellsTheSkyShown) {
    const int every = s.parts.skies->countToChangeSky;
    for (int cast = 0; cast < every; ++cast) {
        // The payout of the cast before may still be closing, so each round waits for the hook
        // before the bar is stopped.
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().ReadyToThrow(); }, 30.0));
        s.StopBarAt(60.0f);
        ASSERT_TRUE(s.CollectPayout(40.0));
    }
    s.game.Frames(60);
    const auto state = nlohmann::json::parse(DumpState(s.game.runtime(), s.parts));
    // Skies are counted from 0, so 1 is the second in the list.
    EXPECT_EQ(state["sky"], 1);
    EXPECT_TRUE(s.parts.skies->skies[1]->activeSelf());
}

}  // namespace
