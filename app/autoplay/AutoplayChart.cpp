/*
 * Turns the record of an autoplay run into a chart image. WriteReportChart gets one entry a minute
 * from ReportTimeline, splits the entries into series and hands these to a Chart, which turns them
 * into line and label objects in the scene. The runtime then draws one frame, and the screenshot
 * of it is the result. The panels and the time axis line up only because they use the same left
 * and right edges and are given the same number of minutes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/AutoplayReport.h"
#include "core/MainConfig.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

// The chart is a scene of its own, drawn by the game's renderer into a headless frame: three panels
// over the minutes of play (the depth of the casts, the coins a minute, the three upgrades' levels),
// each a frame of lines and the game's text labels. One world unit is 100 pixels.

using namespace Engine;

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 1200;
constexpr float kUnit = 100.0f;
constexpr float kLeft = 1.3f, kRight = 13.4f;  // the panels' plot area, in world units
constexpr int kMostPoints = 400;               // per series: a long run is thinned to this many

const Color kInk = Color::FromRgba8(225, 232, 240);
const Color kGrid = Color::FromRgba8(70, 90, 120);
const Color kPanel = Color::FromRgba8(24, 36, 58);
const Color kLength = Color::FromRgba8(90, 170, 255);
const Color kCatch = Color::FromRgba8(110, 220, 130);
const Color kEarn = Color::FromRgba8(255, 170, 70);
const Color kCoins = Color::FromRgba8(255, 220, 90);
const Color kZone = Color::FromRgba8(120, 140, 170);

class Chart {
public:
    explicit Chart(Scene& scene) : scene_(scene) {}

    void Line(Vec2 a, Vec2 b, Color color, float width, int order = 2) {
        auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
        line->SetPosition(0, {a.x, a.y, 0.0f});
        line->SetPosition(1, {b.x, b.y, 0.0f});
        line->color = color;
        line->width = width;
        line->SetSortingOrder(order);
    }

    // A filled rectangle is one horizontal line at mid-height, as wide as the box is tall: from
    // 0.9 to 3.7 it runs at 2.3 with a width of 2.8.
    void Box(float left, float bottom, float right, float top, Color color) {
        const float middle = (bottom + top) / 2.0f;
        Line({left, middle}, {right, middle}, color, top - bottom, 0);
    }

    void Text(const std::string& text, Vec2 at, float size, Color color, TextAlign align = TextAlign::Left, bool bold = false) {
        GameObject* object = scene_.CreateObject("Label");
        object->transform().SetPosition({at.x, at.y, 0.0f});
        auto* label = object->AddComponent<TextLabel>();
        label->SetText(text);
        label->SetCharacterSize(size);
        label->SetColor(color);
        label->SetAlignment(align);
        label->SetBold(bold);
        label->SetSortingOrder(5);
    }

    // The position in values is the minute, so a series needs an entry for every minute, even one
    // in which nothing happened.
    struct Series {
        std::string name;
        Color color;
        std::vector<double> values;  // one a minute
    };

    // A panel from `bottom` to `top` with its series over `minutes`, a zero-based y axis to the
    // largest value, grid lines and a legend.
    void Panel(const std::string& title, const std::string& unit, float bottom, float top, int minutes,
               const std::vector<Series>& series, const std::vector<std::pair<double, std::string>>& marks = {}) {
        Box(kLeft, bottom, kRight, top, kPanel);
        double most = 0.0;
        for (const Series& s : series)
            for (double v : s.values) most = std::max(most, v);
        // The scale comes from the raw values, while the points drawn are averages of them, so no
        // point rises above the panel's top. It is never zero, so y() can divide by it even when
        // there are no values.
        const double scale = NiceTop(most);
        const float height = top - bottom;
        // With no minutes at all the divisor becomes 1 instead of 0.
        auto x = [&](double minute) { return kLeft + static_cast<float>(minute / std::max(1, minutes)) * (kRight - kLeft); };
        auto y = [&](double v) { return bottom + static_cast<float>(v / scale) * height; };
        for (int i = 0; i <= 4; ++i) {
            const double v = scale * i / 4.0;
            Line({kLeft, y(v)}, {kRight, y(v)}, kGrid, 0.01f, 1);
            Text(Number(v), {kLeft - 0.08f, y(v)}, 0.17f, kInk, TextAlign::Right);
        }
        // Zones close together share one label height: only a zone clear of the last named one is named.
        float lastLabel = -1000.0f;
        for (const auto& [value, name] : marks) {
            // A zone deeper than the scale would be drawn above the panel, so it gets neither line
            // nor name.
            if (value > scale) continue;
            Line({kLeft, y(value)}, {kRight, y(value)}, kZone, 0.008f, 1);
            // This expects the marks in rising order: a mark lower than the last named one gives a
            // negative distance and loses its name. The zone's line is drawn either way.
            if (y(value) - lastLabel < 0.16f) continue;
            Text(name, {kRight - 0.05f, y(value) + 0.09f}, 0.13f, kZone, TextAlign::Right);
            lastLabel = y(value);
        }
        Text(title + " (" + unit + ")", {kLeft, top + 0.2f}, 0.24f, kInk, TextAlign::Left, true);
        float legend = kRight;
        // The legend is laid out from the right edge leftwards, so going through the series
        // backwards makes it read in their given order. The width of a name is estimated from its
        // length: the 5 letters of "catch" move the next name 0.8 units left.
        for (auto it = series.rbegin(); it != series.rend(); ++it) {
            Text(it->name, {legend, top + 0.2f}, 0.2f, it->color, TextAlign::Right, true);
            legend -= 0.25f + 0.11f * static_cast<float>(it->name.size());
        }
        for (const Series& s : series) {
            const size_t n = s.values.size();
            // Rounded up, so that the limit holds: 1000 minutes give a step of 3 and 334 points,
            // where rounding down would give 2 and 500 points.
            const size_t step = std::max<size_t>(1, (n + kMostPoints - 1) / kMostPoints);
            Vec2 previous{};
            bool first = true;
            for (size_t i = 0; i < n; i += step) {
                double v = 0.0;
                // The last group may be shorter than the step, so its average and its position
                // both use its real size.
                const size_t end = std::min(n, i + step);
                for (size_t j = i; j < end; ++j) v += s.values[j];
                v /= static_cast<double>(end - i);
                // A point sits in the middle of the minutes it averages: minute 0 alone is drawn
                // at 0.5, minutes 3 to 5 together at 4.5.
                const Vec2 p{x(static_cast<double>(i) + 0.5 * static_cast<double>(end - i)), y(v)};
                if (!first) Line(previous, p, s.color, 0.035f, 3);
                previous = p;
                first = false;
            }
        }
    }

    void TimeAxis(float at, int minutes) {
        // Wider steps for longer runs keep the labels apart: 45 minutes are marked every 10, 200
        // minutes every 60.
        const int step = minutes <= 20 ? 2 : minutes <= 60 ? 10 : minutes <= 180 ? 30 : minutes <= 720 ? 60 : 180;
        for (int m = 0; m <= minutes; m += step) {
            // The same mapping as x() in Panel; change both together or the ticks no longer match
            // the curves.
            const float px = kLeft + static_cast<float>(m) / static_cast<float>(std::max(1, minutes)) * (kRight - kLeft);
            Line({px, at}, {px, at + 0.08f}, kInk, 0.015f, 4);
            // Whole hours are written as hours only from 120 minutes on: a 200-minute run reads 0,
            // 60, 2 h, 3 h.
            Text(m >= 120 && m % 60 == 0 ? std::to_string(m / 60) + " h" : std::to_string(m), {px, at - 0.15f}, 0.17f, kInk,
                 TextAlign::Center);
        }
        Text("minutes of play", {kRight, at - 0.42f}, 0.17f, kInk, TextAlign::Right);
    }

private:
    // Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten, so that the quarter grid lines get
    // short labels: 37 becomes 50, 230 becomes 250.
    static double NiceTop(double most) {
        if (most <= 0.0) return 1.0;
        const double magnitude = std::pow(10.0, std::floor(std::log10(most)));
        for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (f * magnitude >= most) return f * magnitude;
        // Reached only if rounding in the logarithm leaves the magnitude slightly too small.
        return 10.0 * magnitude;
    }
    static std::string Number(double v) {
        char text[32];
        if (v >= 10000.0)
            std::snprintf(text, sizeof text, "%.0fk", v / 1000.0);
        else
            std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
        return text;
    }

    Scene& scene_;
};

}  // namespace

// Returns false, with a message on stderr, when the image can't be written.
bool WriteReportChart(const AutoplayRecord& record, const std::filesystem::path& file) {
    const std::vector<ReportMinute> timeline = ReportTimeline(record);
    // A last minute that was cut short counts as a whole one here.
    const int minutes = static_cast<int>(timeline.size());
    RuntimeOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    Runtime runtime(options);
    Scene& scene = runtime.scene();
    {
        // The batch ends with this block, before the frame below is run.
        const Scene::Batch batch(scene);
        GameObject* eye = scene.CreateObject("Chart Camera");
        eye->transform().SetPosition({kWidth / kUnit / 2.0f, kHeight / kUnit / 2.0f, -10.0f});
        auto* camera = eye->AddComponent<Camera>();
        // Half the view's height, 6 units. With the camera at (7, 6) the view spans 0 to 14 across
        // and 0 to 12 up, so the origin is the bottom left corner.
        camera->SetOrthographicSize(kHeight / kUnit / 2.0f);
        camera->SetBackgroundColor(Color::FromRgba8(14, 22, 38));

        Chart chart(scene);
        const AutoplayOptions& o = record.options;
        char title[200];
        std::snprintf(title, sizeof title, "Reel Deep autoplay: %zu casts, %.0f min, cast %s, spend %s, payout %s, seed %llu",
                      record.casts.size(), record.playSeconds / 60.0, Name(o.timing), Name(o.spending), Name(o.payouts),
                      static_cast<unsigned long long>(o.seed));
        chart.Text(title, {kLeft, 11.65f}, 0.26f, kInk, TextAlign::Left, true);

        Chart::Series depth{"deepest cast", kLength, {}}, line{"line", kInk, {}}, coins{"coins/min", kCoins, {}};
        Chart::Series length{"length", kLength, {}}, catches{"catch", kCatch, {}}, earn{"earn", kEarn, {}};
        for (const ReportMinute& m : timeline) {
            depth.values.push_back(m.depth);
            line.values.push_back(m.line);
            coins.values.push_back(static_cast<double>(m.coins));
            // The run's last minute is cut short: its coins are shown as a rate a minute.
            const double left = record.playSeconds - m.minute * 60.0;
            // With 30 seconds left, 50 coins are shown as 100. With 10 seconds left the previous
            // minute's value is repeated, unless this is the only minute; then the rate is worked
            // out anyway, over at least one second.
            if (left < 60.0) {
                // A few seconds say nothing of a rate: such a tail repeats the minute before it.
                if (left >= 20.0 || coins.values.size() < 2) coins.values.back() *= 60.0 / std::max(left, 1.0);
                else coins.values.back() = coins.values[coins.values.size() - 2];
            }
            length.values.push_back(m.lengthLevel);
            catches.values.push_back(m.catchLevel);
            earn.values.push_back(m.earnLevel);
        }
        std::vector<std::pair<double, std::string>> zones;
        for (const AutoplayRecord::ZoneReached& z : record.zones) zones.push_back({z.minDepth, z.name});
        // The gaps between panels leave room for the title and legend, which stand 0.2 units above
        // each panel's top.
        chart.Panel("Depth of the casts", "m", 7.9f, 10.9f, minutes, {line, depth}, zones);
        chart.Panel("Coins a minute", "catches and offline", 4.4f, 7.2f, minutes, {coins});
        chart.Panel("Upgrade levels", "steps bought", 0.9f, 3.7f, minutes, {length, catches, earn});
        chart.TimeAxis(0.9f, minutes);
    }
    // The objects are only drawn when a frame runs, so this has to come before the screenshot.
    runtime.Frame();
    if (!runtime.Screenshot(file)) {
        std::fprintf(stderr, "reeldeep: cannot write the chart %s\n", file.string().c_str());
        return false;
    }
    return true;
}
