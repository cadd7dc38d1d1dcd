/*
 * Tests the interface from layout up to the finished picture. The layout tests compare computed
 * rectangles with hand-worked screen pixels; the input tests feed pointer events to Input and run
 * frames, so that buttons and scroll views react to what lies under the pointer; the screenshot
 * tests read back rendered pixels. Positions passed to the Create functions are in reference
 * pixels with y growing upwards, while pointers, rectangles and pictures use screen pixels from
 * the top left. On the 540 × 960 screen one reference pixel is half a screen pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/storage/Assets.h"
#include "platform/drawing/Camera.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/HeadlessGame.h"
#include "support/Picture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

void ExpectRect(const RectF& actual, const RectF& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST(UICanvasTest, TheScaleFactorFitsTheReferenceScreenInsideAnyWindow) {
    struct Case {
        const char* what;
        Vec2 screen;
        float scale;
    };
    // The expected factor is the smaller of width / 1080 and height / 1920. For 1280 × 720 that is
    // min(1.185, 0.375) = 0.375, and for 400 × 960 it is min(0.370, 0.5) = 0.370, so the reference
    // screen fits whole on both axes.
    const Case cases[] = {
        {"the phone-shaped window: half size", {540, 960}, 0.5f},
        {"the reference screen itself", {1080, 1920}, 1.0f},
        {"a wide window scales by its height", {1280, 720}, 0.375f},
        {"a narrow window scales by its width", {400, 960}, 400.0f / 1080.0f},
        {"a tall window scales by its width", {540, 1400}, 0.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Canvas::ScaleFactor(c.screen), c.scale) << c.what;
}

TEST(UIRectTest, ElementsAreLaidOutFromAnchorsPivotPositionAndSize) {
    HeadlessGame game;
    Scene& scene = game.scene();
    Canvas* canvas = CreateCanvas(scene);
    Rect* element = CreateElement(scene, "Element", *canvas, Anchors::Center(), {}, {100, 100});
    Rect* scaled = CreateElement(scene, "Scaled", *canvas, Anchors::Center(), {}, {400, 400});
    scaled->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Rect* child = CreateElement(scene, "Child", *scaled, Anchors::TopLeft(), {50, -50}, {100, 100}, {0.0f, 1.0f});

    struct Case {
        const char* what;
        Vec2 screen;
        Anchors anchors;
        Vec2 pivot;
        Vec2 position;
        Vec2 size;
        RectF expected;  // screen pixels from the top left
    };
    // On a stretched axis the size is added to the parent's: -100 on a width of 1080 leaves 980,
    // or 490 screen pixels, with 25 on either side. Elsewhere the position runs from the anchor to
    // the pivot: in the bottom-left case the lower edge is 30 reference pixels up, at 945, and the
    // top 25 above that, at 920. On the wide window the factor is 0.375, so a width of 200 becomes
    // 75.
    const Case cases[] = {
        {"centred", {540, 960}, Anchors::Center(), {0.5f, 0.5f}, {}, {200, 100}, {220, 455, 100, 50}},
        {"hanging from the top edge", {540, 960}, Anchors::Top(), {0.5f, 1.0f}, {0, -40}, {400, 100}, {170, 20, 200, 50}},
        {"a panel along the bottom", {540, 960}, Anchors::BottomStretch(), {0.5f, 0.5f}, {0, 160}, {0, 320}, {0, 800, 540, 160}},
        {"stretched with insets", {540, 960}, Anchors::Stretch(), {0.5f, 0.5f}, {}, {-100, -200}, {25, 50, 490, 860}},
        {"from its bottom-left corner", {540, 960}, Anchors::BottomLeft(), {0.0f, 0.0f}, {20, 30}, {100, 50}, {10, 920, 50, 25}},
        {"centred on a wide window", {1280, 720}, Anchors::Center(), {0.5f, 0.5f}, {}, {200, 100}, {602.5f, 341.25f, 75, 37.5f}},
        {"the bottom panel spans a wide window", {1280, 720}, Anchors::BottomStretch(), {0.5f, 0.5f}, {0, 160}, {0, 320}, {0, 600, 1280, 120}},
        {"top right corner of a wide window", {1280, 720}, Anchors::TopRight(), {1.0f, 1.0f}, {-20, -20}, {200, 100}, {1197.5f, 7.5f, 75, 37.5f}},
    };
    for (const Case& c : cases) {
        // The rectangle is read without running a frame, so ScreenRect has to follow the new
        // screen size and settings at once.
        Device::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        element->SetAnchors(c.anchors);
        element->SetPivot(c.pivot);
        element->SetAnchoredPosition(c.position);
        element->SetSizeDelta(c.size);
        ExpectRect(element->ScreenRect(), c.expected, c.what);
    }

    // Back to half size, as the loop ended on a wide window. The scaled element is 400 * 0.5 * 2 =
    // 400 pixels wide, from 270 - 200 = 70. The child's offset of 50 goes through the same
    // factors, giving 70 + 50 = 120 and 280 + 50 = 330.
    Device::SetScreenSize(540, 960);
    ExpectRect(scaled->ScreenRect(), {70, 280, 400, 400}, "scaled twice about its centre");
    ExpectRect(child->ScreenRect(), {120, 330, 100, 100}, "a child of it grows and moves with it");
}

// A 540 × 960 headless game with an event system and a canvas holding a 400 × 200 button in the
// middle: screen pixels 170..370 across and 430..530 down.
class UIInputTest : public ::testing::Test {
protected:
    static constexpr Vec2 kOnButton{270, 480};
    static constexpr Vec2 kOffButton{270, 700};

    void SetUp() override {
        events_ = CreateEventSystem(scene());
        canvas_ = CreateCanvas(scene());
        button_ = CreateButton(scene(), "Button", *canvas_, Anchors::Center(), {}, {400, 200}, {}, "Cast");
        button_->onClick().AddListener([this] { ++clicks_; });
        game_.Frames(1);
    }

    Scene& scene() { return game_.scene(); }
    void Down(Vec2 at, int pointer = 0) {
        Input::PointerDown(pointer, at);
        game_.Frames(1);
    }
    void MoveTo(Vec2 at, int pointer = 0) {
        Input::PointerMove(pointer, at);
        game_.Frames(1);
    }
    // Runs two frames, so the checks that follow see the state one frame after the release was
    // handled.
    void Up(Vec2 at, int pointer = 0) {
        Input::PointerUp(pointer, at);
        game_.Frames(2);
    }

    HeadlessGame game_;
    EventSystem* events_ = nullptr;
    Canvas* canvas_ = nullptr;
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(UIInputTest, AClickIsAPointerGoingDownAndUpOverTheSameClickableButton) {
    enum class Cover { None, Image, Text };
    struct Step {
        enum { Down, Move, Up } kind;
        Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool interactable = true;
        Cover cover = Cover::None;
        int clicks;
    };
    // A click needs both ends of the gesture on the button; what happens between them doesn't
    // matter, as the case that slides off and back still counts 1.
    const Case cases[] = {
        {"a tap on it", {{Step::Down, kOnButton}, {Step::Up, kOnButton}}, true, Cover::None, 1},
        {"lifted elsewhere", {{Step::Down, kOnButton}, {Step::Up, kOffButton}}, true, Cover::None, 0},
        {"pressed elsewhere, lifted on it", {{Step::Down, kOffButton}, {Step::Up, kOnButton}}, true, Cover::None, 0},
        {"slid off and back before lifting",
         {{Step::Down, kOnButton}, {Step::Move, kOffButton}, {Step::Move, kOnButton}, {Step::Up, kOnButton}}, true, Cover::None, 1},
        {"not interactable", {{Step::Down, kOnButton}, {Step::Up, kOnButton}}, false, Cover::None, 0},
        {"covered by a later image", {{Step::Down, kOnButton}, {Step::Up, kOnButton}}, true, Cover::Image, 0},
        {"under a text, which lets taps through", {{Step::Down, kOnButton}, {Step::Up, kOnButton}}, true, Cover::Text, 1},
    };
    for (const Case& c : cases) {
        clicks_ = 0;
        button_->SetInteractable(c.interactable);
        std::vector<GameObject*> covers;
        // The cover is 300 screen pixels square around the centre, so it lies over the press point
        // at (270, 480). Being created after the button, it comes before it in the hit test.
        if (c.cover == Cover::Image) covers.push_back(&Create<Image>(scene(), "Cover", *canvas_, Anchors::Center(), {}, {600, 600})->gameObject());
        if (c.cover == Cover::Text) covers.push_back(&Create<Text>(scene(), "Cover", *canvas_, Anchors::Center(), {}, {600, 600})->gameObject());
        for (const Step& step : c.steps) {
            if (step.kind == Step::Down) Down(step.at);
            else if (step.kind == Step::Move) MoveTo(step.at);
            else Up(step.at);
        }
        EXPECT_EQ(clicks_, c.clicks) << c.what;
        // The cases share one scene, so the cover must be gone, and a frame run, before the next
        // press.
        for (GameObject* cover : covers) scene().Destroy(cover);
        game_.Frames(1);
    }
}

TEST_F(UIInputTest, TheButtonGraphicShowsPressedWhileHeldOverItAndDisabled) {
    Graphic* graphic = button_->targetGraphic();
    ASSERT_NE(graphic, nullptr);
    // The button was given no colours of its own, so a default set holds the tints to expect.
    const Button::Colors colors;
    Down(kOnButton);
    EXPECT_EQ(graphic->stateTint(), colors.pressed);
    MoveTo(kOffButton);
    EXPECT_EQ(graphic->stateTint(), colors.normal) << "slid off";
    MoveTo(kOnButton);
    EXPECT_EQ(graphic->stateTint(), colors.pressed) << "back on";
    Up(kOnButton);
    EXPECT_EQ(graphic->stateTint(), colors.normal);
    button_->SetInteractable(false);
    EXPECT_EQ(graphic->stateTint(), colors.disabled);
    EXPECT_EQ(graphic->DrawnColor(1.0f).a, colors.disabled.a) << "the state multiplies the graphic's own colour";
}

TEST_F(UIInputTest, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
    ClickEvent& onClick = button_->onClick();
    onClick.RemoveAllListeners();
    std::vector<std::string> calls;
    const ListenerToken first = onClick.AddListener([&] { calls.push_back("first"); });
    onClick.AddListener([&] { calls.push_back("second"); });
    // Declared ahead of the listener because the lambda reads the token by reference when it runs;
    // the token gets its value once AddListener returns.
    ListenerToken once;
    once = onClick.AddListener([&] {
        calls.push_back("once");
        onClick.RemoveListener(once);
    });
    // One listener removes itself while the event is being invoked, which must neither skip nor
    // repeat a call.
    onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "once"}));

    calls.clear();
    EXPECT_TRUE(onClick.RemoveListener(first));
    EXPECT_FALSE(onClick.RemoveListener(first)) << "already gone";
    Down(kOnButton);
    Up(kOnButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    calls.clear();
    onClick.RemoveAllListeners();
    Down(kOnButton);
    Up(kOnButton);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(onClick.listenerCount(), 0u);
}

TEST_F(UIInputTest, ThePointerIsOverTheInterfaceOnlyOverARaycastTargetOfAnActiveCanvas) {
    ASSERT_EQ(EventSystem::current(), events_);
    Create<Text>(scene(), "Label", *canvas_, Anchors::Top(), {0, -100}, {600, 100});
    Image* blocker = Create<Image>(scene(), "Blocker", *canvas_, Anchors::Bottom(), {0, 100}, {600, 100});
    // A clear image still takes the pointer, as the hit test doesn't depend on its colour; fading
    // the canvas's rect to 0 does let the pointer through.
    blocker->SetColor(Color::Clear());
    // The label's centre is 100 reference pixels below the top, so y = 50; the blocker's is 100
    // above the bottom, so y = 960 - 50 = 910.
    const Vec2 onLabel{270, 50};
    const Vec2 onBlocker{270, 910};

    struct Case {
        const char* what;
        Vec2 mouse;
        bool over;
        bool canvasActive = true;
        float panelAlpha = 1.0f;
    };
    const Case cases[] = {
        {"over the button", kOnButton, true},
        {"over nothing", kOffButton, false},
        {"over a text", onLabel, false},
        {"over an invisible blocker", onBlocker, true},
        {"over the button of an inactive canvas", kOnButton, false, false},
        {"over the button of a canvas faded out", kOnButton, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        canvas_->gameObject().SetActive(c.canvasActive);
        canvas_->GetComponent<Rect>()->SetAlpha(c.panelAlpha);
        // Moving after the state is set gives the event system a frame to look again, even where
        // the point is the same as before.
        MoveTo(c.mouse);
        EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.over) << c.what;
    }
    canvas_->gameObject().SetActive(true);
    canvas_->GetComponent<Rect>()->SetAlpha(1.0f);

    // Parks the mouse off the button, so a true answer below can come from finger 3 alone.
    MoveTo(kOffButton);
    Down(kOnButton, 3);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject()) << "the first finger counts, not the mouse";
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(4)) << "no such finger";
    Up(kOnButton, 3);

    scene().Destroy(&events_->gameObject());
    game_.Frames(1);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

// A list of ten 100-pixel rows in a 600 × 400 viewport (screen pixels 120..420 across, 380..580
// down): it scrolls 600 reference pixels, 300 screen pixels.
class UIScrollViewTest : public UIInputTest {
protected:
    void SetUp() override {
        UIInputTest::SetUp();
        button_->gameObject().SetActive(false);
        scroll_ = CreateScrollView(scene(), "List", *canvas_, Anchors::Center(), {}, {600, 400});
        scroll_->content()->SetSizeDelta({0, 1000});
        // Row i has its centre at 405 + 50 * i on the screen while unscrolled, and is 45 high: row
        // 1 covers 432.5 to 477.5. The listener takes i by value, since the loop variable is gone
        // when a click comes.
        for (int i = 0; i < 10; ++i) {
            Button* row = CreateButton(scene(), "Row" + std::to_string(i), *scroll_->content(), Anchors::TopStretch(),
                                       {0, -50.0f - 100.0f * i}, {-20, 90});
            row->onClick().AddListener([this, i] { rowClicks_.push_back(i); });
        }
        game_.Frames(1);
    }

    // Moves in four steps with a frame each, so the scroll view sees a drag in progress: from y
    // 560 to 460 it passes 535, 510 and 485. The finger is lifted where the last step ended.
    void Drag(Vec2 from, Vec2 to) {
        Down(from);
        for (int step = 1; step <= 4; ++step) MoveTo(from + (to - from) * (step / 4.0f));
        Up(to);
    }

    ScrollView* scroll_ = nullptr;
    std::vector<int> rowClicks_;
};

TEST_F(UIScrollViewTest, DraggingScrollsWithinItsRangeAndClicksNothing) {
    // Without this the content could glide on after the release and the offsets below would not be
    // exact.
    scroll_->SetInertia(false);
    EXPECT_FLOAT_EQ(scroll_->scrollRange(), 600.0f);
    Drag({270, 560}, {270, 460});
    EXPECT_NEAR(scroll_->scrollOffset(), 200.0f, 0.5f) << "the content follows the finger: 100 screen pixels";
    EXPECT_TRUE(rowClicks_.empty());

    // The finger goes up 460 pixels, worth 920, which on top of 200 would pass the range, so the
    // offset stops at 600. The drag goes on though the finger leaves the list, whose top edge is
    // at 380.
    Drag({270, 560}, {270, 100});
    EXPECT_FLOAT_EQ(scroll_->scrollOffset(), 600.0f) << "stops at the end of the list";
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);
    Drag({270, 400}, {270, 900});
    EXPECT_FLOAT_EQ(scroll_->scrollOffset(), 0.0f) << "and at its top";
    EXPECT_TRUE(rowClicks_.empty());
}

TEST_F(UIScrollViewTest, ATapClicksTheRowUnderItButNotRowsScrolledOutOfView) {
    Down({270, 455});
    MoveTo({272, 458});
    Up({272, 458});
    EXPECT_EQ(rowClicks_, std::vector<int>{1}) << "a little jitter is still a tap";

    // 200 reference pixels move the rows up by 100: row 0 goes from 405 to 305, above the
    // viewport's edge at 380, and row 2 takes its place at 405.
    scroll_->SetScrollOffset(200);
    rowClicks_.clear();
    Down({270, 305});
    Up({270, 305});
    EXPECT_TRUE(rowClicks_.empty()) << "row 0 is above the viewport now, clipped away";
    Down({270, 405});
    Up({270, 405});
    EXPECT_EQ(rowClicks_, std::vector<int>{2});
}

TEST_F(UIScrollViewTest, AFlickGlidesOnAndSlowsDownWithinTheRange) {
    Drag({270, 560}, {270, 460});
    const float released = scroll_->scrollOffset();
    game_.Frames(10);
    const float gliding = scroll_->scrollOffset();
    EXPECT_GT(gliding, released);
    game_.Frames(600);
    // The comparison is exact, so the velocity has to end at zero, not just shrink towards it,
    // within these 600 frames, or 10 seconds.
    EXPECT_EQ(scroll_->velocity(), 0.0f);
    EXPECT_LE(scroll_->scrollOffset(), scroll_->scrollRange());
}

// A 540 × 960 screenshot over a temporary assets folder: a red sprite image, a green button and a
// white text on a blue panel.
class UIScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("reeldeep-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "sprites");
        std::ofstream(folder_ / "sprites" / "red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#ff0000"/></svg>)";
        Assets::SetRoot(folder_);
        Scene& scene = game_.scene();
        scene.CreateObject("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        Canvas* canvas = CreateCanvas(scene);
        // Screen pixels 70..470 across, 80..280 down.
        Create<Image>(scene, "Picture", *canvas, Anchors::Top(), {0, -360}, {800, 400})->SetSprite(Sprite("sprites/red.svg"));
        // 170..370 across, 430..530 down.
        CreateButton(scene, "Button", *canvas, Anchors::Center(), {}, {400, 200}, {}, {}, {0, 1, 0, 1});
        // 20..520 across, 700..800 down.
        Create<Image>(scene, "Panel", *canvas, Anchors::Bottom(), {0, 420}, {1000, 200})->SetColor({0, 0, 1, 1});
        text_ = Create<Text>(scene, "Title", *canvas, Anchors::Bottom(), {0, 420}, {1000, 200});
        text_->SetText("Reel Deep 深海");
        text_->SetFontSize(60);
    }
    void TearDown() override {
        Assets::SetRoot({});
        std::filesystem::remove_all(folder_);
    }
    std::unique_ptr<Picture> Shoot() {
        const auto file = folder_ / "shot.png";
        EXPECT_TRUE(game_.runtime().Screenshot(file));
        return std::make_unique<Picture>(file);
    }

    // Pure red, green and blue each fail on two channels and black on three, so what counts is
    // white glyphs; paler edges blended with the panel may drop out.
    static bool White(Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

    std::filesystem::path folder_;
    HeadlessGame game_;
    Text* text_ = nullptr;
};

TEST_F(UIScreenshotTest, ImageButtonAndTextShowInTheirRectangles) {
    const auto picture = Shoot();
    ASSERT_TRUE(picture->loaded());
    EXPECT_TRUE(picture->At(270, 180).Near({255, 0, 0})) << "the image";
    EXPECT_TRUE(picture->At(75, 85).Near({255, 0, 0}));
    EXPECT_TRUE(picture->At(270, 480).Near({0, 255, 0})) << "the button";
    EXPECT_TRUE(picture->At(30, 710).Near({0, 0, 255})) << "the panel under the text";
    EXPECT_TRUE(picture->At(60, 480).Near({0, 0, 0})) << "nothing there";

    EXPECT_GT(picture->Count(20, 700, 520, 800, White), 100) << "the text's glyphs";
    EXPECT_EQ(picture->Count(0, 0, 540, 700, White) + picture->Count(0, 800, 540, 960, White), 0) << "nothing outside it";
}

TEST_F(UIScreenshotTest, TheAlignmentPlacesTheTextInItsRectangle) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool left, right, top, bottom;
    };
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, true, false, true, false},
        {"middle centre: clear of both edges", TextAnchor::MiddleCenter, true, true, false, false},
        {"lower right", TextAnchor::LowerRight, false, true, false, true},
    };
    for (const Case& c : cases) {
        text_->SetAlignment(c.alignment);
        // At 40 the text is about 20 screen pixels tall, so the centred line stays within 735 to
        // 765 and misses both the top and bottom strips; it is wide enough to reach both side
        // strips.
        text_->SetFontSize(40);
        const auto picture = Shoot();
        EXPECT_EQ(picture->Count(20, 700, 220, 800, White) > 0, c.left) << c.what;
        EXPECT_EQ(picture->Count(320, 700, 520, 800, White) > 0, c.right) << c.what;
        EXPECT_EQ(picture->Count(20, 700, 520, 735, White) > 0, c.top) << c.what;
        EXPECT_EQ(picture->Count(20, 765, 520, 800, White) > 0, c.bottom) << c.what;
    }
}

TEST_F(UIScreenshotTest, ADebugLabelShowsOnTopForTheFrameItWasQueuedIn) {
    // The title is white too, so it is emptied before white pixels are counted.
    text_->SetText({});
    game_.Frames(1);
    // No frame may run between queuing and the shot, since the next frame drops the label, as the
    // second half shows.
    DrawDebugLabel(30, 100, "fps 60");
    auto picture = Shoot();
    EXPECT_GT(picture->Count(30, 100, 130, 120, White), 10) << "over the red image";

    game_.Frames(1);
    picture = Shoot();
    EXPECT_EQ(picture->Count(0, 0, 540, 960, White), 0) << "not queued again: gone";
}

}  // namespace
