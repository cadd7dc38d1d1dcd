/*
 * Checks a parser that accepts one narrow kind of SVG, a single rectangle covering the whole image
 * and filled from top to bottom by a linear gradient, and gives colours by height. One helper
 * builds the SVG texts, so a case changes just the gradient's attributes, its stops, the rectangle
 * or what follows it. The first test asks whether Parse returns a value at all; the second samples
 * the result with At, where 0 is the top of the image and 1 the bottom. An SVG outside the narrow
 * form must give an empty result, not an approximate gradient.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/SvgGradient.h"

using namespace Engine;

namespace {

// The raw strings need the ~ delimiter because url(#g)" contains the very characters that would
// end a plain one. A rect argument replaces the whole default rectangle, and extra comes after it,
// so it would be painted on top.
std::string Svg(const std::string& gradientAttributes, const std::string& stops, const std::string& rect = R"~(<rect width="16" height="400" fill="url(#g)"/>)~",
                const std::string& extra = "") {
    return R"~(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="400" viewBox="0 0 16 400"><!-- a band -->)~"
           R"~(<defs><linearGradient id="g" )~" +
           gradientAttributes + ">" + stops + "</linearGradient></defs>" + rect + extra + "</svg>";
}

// The offsets mix plain fractions with a percentage, so both spellings have to be understood. The
// half transparent last stop makes the gradient as a whole not opaque.
const std::string kStops = R"~(<stop offset="0" stop-color="#ff0000"/><stop offset="50%" stop-color="#00ff00"/><stop offset="1" stop-color="#0000ff" stop-opacity="0.5"/>)~";
const std::string kDown = R"~(x1="0%" y1="0%" x2="0%" y2="100%")~";

TEST(SvgGradientTest, OnlyOneRectangleFilledTopToBottomIsAGradient) {
    struct Case {
        const char* what;
        std::string svg;
        bool gradient;
    };
    // The three accepted rows come first; the third merely spells out SVG's default units and
    // spread. Most others break one condition of the accepted form. The cut-off text ends inside
    // the opening linearGradient tag.
    const Case cases[] = {
        {"a water band", Svg(kDown, kStops), true},
        {"fractions instead of percentages", Svg(R"~(x1="0" y1="0" x2="0" y2="1")~", kStops), true},
        {"explicit bounding-box units and pad", Svg(kDown + R"~( gradientUnits="objectBoundingBox" spreadMethod="pad")~", kStops), true},
        {"left to right", Svg(R"~(x1="0%" y1="0%" x2="100%" y2="0%")~", kStops), false},
        {"the default direction is left to right", Svg("", kStops), false},
        {"bottom to top", Svg(R"~(x1="0" y1="1" x2="0" y2="0")~", kStops), false},
        {"user-space units", Svg(kDown + R"~( gradientUnits="userSpaceOnUse")~", kStops), false},
        {"a gradient transform", Svg(kDown + R"~( gradientTransform="rotate(10)")~", kStops), false},
        {"reflected", Svg(kDown + R"~( spreadMethod="reflect")~", kStops), false},
        {"no stops", Svg(kDown, ""), false},
        {"a stop styled with CSS", Svg(kDown, R"~(<stop offset="0" style="stop-color:#fff"/><stop offset="1"/>)~"), false},
        {"a named colour", Svg(kDown, R"~(<stop offset="0" stop-color="red"/><stop offset="1"/>)~"), false},
        {"a rectangle short of the image", Svg(kDown, kStops, R"~(<rect width="16" height="300" fill="url(#g)"/>)~"), false},
        {"a moved rectangle", Svg(kDown, kStops, R"~(<rect x="1" width="16" height="400" fill="url(#g)"/>)~"), false},
        {"a rounded rectangle", Svg(kDown, kStops, R"~(<rect width="16" height="400" rx="2" fill="url(#g)"/>)~"), false},
        {"a flat fill", Svg(kDown, kStops, R"~(<rect width="16" height="400" fill="#123456"/>)~"), false},
        {"another gradient's fill", Svg(kDown, kStops, R"~(<rect width="16" height="400" fill="url(#other)"/>)~"), false},
        {"a shape over it", Svg(kDown, kStops, R"~(<rect width="16" height="400" fill="url(#g)"/>)~", R"~(<path d="M0,0 L16,400"/>)~"), false},
        {"two rectangles", Svg(kDown, kStops, R"~(<rect width="16" height="400" fill="url(#g)"/><rect width="16" height="400" fill="url(#g)"/>)~"), false},
        {"not an SVG", "<html></html>", false},
        {"cut off", Svg(kDown, kStops).substr(0, 120), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SvgGradient::Parse(c.svg).has_value(), c.gradient) << c.what;
}

TEST(SvgGradientTest, ColoursAreInterpolatedDownTheImageAndPaddedBeyondTheLine) {
    const auto full = SvgGradient::Parse(Svg(kDown, kStops));
    ASSERT_TRUE(full);
    struct Probe {
        float v;
        Color expected;
    };
    // Every channel is blended on its own, alpha included. At 0.75, half way from green at 0.5 to
    // blue at 1, green and blue are both 0.5 and alpha is (1 + 0.5) / 2 = 0.75.
    const Probe probes[] = {
        {0.0f, {1, 0, 0, 1}}, {0.25f, {0.5f, 0.5f, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {0.75f, {0, 0.5f, 0.5f, 0.75f}}, {1.0f, {0, 0, 1, 0.5f}},
    };
    for (const Probe& p : probes) {
        const Color c = full->At(p.v);
        EXPECT_NEAR(c.r, p.expected.r, 1e-5f) << p.v;
        EXPECT_NEAR(c.g, p.expected.g, 1e-5f) << p.v;
        EXPECT_NEAR(c.b, p.expected.b, 1e-5f) << p.v;
        EXPECT_NEAR(c.a, p.expected.a, 1e-5f) << p.v;
    }
    EXPECT_FALSE(full->opaque());

    // A line from a quarter down to half way: red above it, blue below, the stops in between.
    const auto part = SvgGradient::Parse(Svg(R"~(x1="0" y1="0.25" x2="0" y2="0.5")~",
                                             R"~(<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/>)~"));
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->opaque());
    EXPECT_EQ(part->At(0.1f), (Color{1, 0, 0, 1}));
    // Height is measured along the gradient's line: (0.375 - 0.25) / (0.5 - 0.25) = 0.5, half way
    // from red to blue.
    EXPECT_NEAR(part->At(0.375f).r, 0.5f, 1e-5f);
    EXPECT_EQ(part->At(0.9f), (Color{0, 0, 1, 1}));
    // The stops run from 0 to 1 although the line covers just a quarter of the height.
    EXPECT_EQ(part->stops().front().offset, 0.0f);
    EXPECT_EQ(part->stops().back().offset, 1.0f);

    // Offsets that run backwards are held at the one before, as SVG says: a hard edge.
    const auto hard = SvgGradient::Parse(Svg(kDown, R"~(<stop offset="0.6" stop-color="#ff0000"/><stop offset="0.2" stop-color="#0000ff"/>)~"));
    ASSERT_TRUE(hard);
    // The second stop's 0.2 is raised to 0.6, so both stops share one offset: just above it the
    // colour is still pure red, just below it pure blue.
    EXPECT_EQ(hard->At(0.59f), (Color{1, 0, 0, 1}));
    EXPECT_EQ(hard->At(0.61f), (Color{0, 0, 1, 1}));
}

}  // namespace
