/*
 * Turns a text script, one event per line, into timed pointer, key and wheel events for a replay.
 * Each line is stripped of its comment, its time and verb are read, and the verb's branch checks
 * the arguments before it adds events. Points are written for a 1080 by 1920 canvas and scaled to
 * the real screen. The first bad line ends the parse with its number and no events, and limits on
 * size, lines, time and drag length bound the result.
 */
#include "InputScript.h"

#include <cmath>
#include <sstream>

namespace {

using Engine::ScriptedInput;
using Kind = Engine::ScriptedInput::Kind;

// How long a scripted tap or key press is held, and the step of a drag's moves.
constexpr double kPressSeconds = 0.05;
constexpr double kDragStep = 1.0 / 60.0;
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
// A turn of the wheel in one event: a few hundred notches is already a wild spin.
constexpr int kMostWheelNotches = 100;

// True only if the rest of the line is exactly `count` finite numbers. After a failure some of
// `values` may be unset, so callers must not read them.
bool ReadNumbers(std::istringstream& in, double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> values[i]) || !std::isfinite(values[i])) return false;
    }
    // One more word on the line means too many arguments: "1 tap 5 5 5" is refused.
    std::string rest;
    return !(in >> rest);
}

// The first `count` values are the coordinates of the line's points.
bool PointsWithinReach(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (std::fabs(values[i]) > kMaxScriptCoordinate) return false;
    return true;
}

// Cast to int because to_string prints a double with six decimals.
const std::string kDay = std::to_string(static_cast<int>(kMaxScriptSeconds));
const std::string kReach = std::to_string(static_cast<int>(kMaxScriptCoordinate));

}  // namespace

InputScriptResult ParseInputScript(const std::string& text, int screenWidth, int screenHeight) {
    InputScriptResult result;
    // Each axis has its own factor: on a 540 by 1920 screen the point (1080, 960) becomes (540,
    // 960).
    const float sx = static_cast<float>(screenWidth) / kReferenceWidth;
    const float sy = static_cast<float>(screenHeight) / kReferenceHeight;
    auto at = [&](double x, double y) { return Engine::Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy}; };
    auto fail = [&](int line, const std::string& why) {
        result.ok = false;
        result.error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
        // Drops the events of the good lines before, so a caller never replays half a script.
        result.events.clear();
        return result;
    };

    if (text.size() > kMaxScriptBytes)
        return fail(0, "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");

    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    double dragSeconds = 0.0;
    while (std::getline(lines, raw)) {
        // Blank and comment lines count too, which keeps the number in a message equal to the line
        // in the file.
        if (++number > kMaxScriptLines)
            return fail(number, "a script holds at most " + std::to_string(kMaxScriptLines) + " lines");
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        double t = 0.0;
        std::string verb;
        // This fails for an empty line as well as for a wrong word. The stream cannot be read on
        // after that, so a second one looks at the line again to tell the two apart.
        if (!(in >> t)) {
            std::string word;
            std::istringstream probe(raw);
            if (!(probe >> word)) continue;  // blank or comment only
            return fail(number, "expected a time in seconds first, got '" + word + "'");
        }
        if (!std::isfinite(t) || t < 0.0 || t > kMaxScriptSeconds)
            return fail(number, "the time must be from 0 to " + kDay + " seconds (a day of play)");
        if (!(in >> verb)) return fail(number, "expected 'tap', 'drag', 'key' or 'wheel' after the time");

        if (verb == "tap") {
            double v[2];
            if (!ReadNumbers(in, v, 2)) return fail(number, "expected 'T tap X Y'");
            if (!PointsWithinReach(v, 2)) return fail(number, "points must lie within " + kReach + " of the canvas origin");
            result.events.push_back({t, Kind::PointerDown, 0, at(v[0], v[1])});
            result.events.push_back({t + kPressSeconds, Kind::PointerUp, 0, at(v[0], v[1])});
        } else if (verb == "drag") {
            double v[5];
            // v[4] is read only once ReadNumbers has filled all five values. A length of zero is
            // refused because it is the divisor of k below.
            if (!ReadNumbers(in, v, 5) || v[4] <= 0.0) return fail(number, "expected 'T drag X1 Y1 X2 Y2 D' with D above 0");
            if (!PointsWithinReach(v, 4)) return fail(number, "points must lie within " + kReach + " of the canvas origin");
            if (t + v[4] > kMaxScriptSeconds) return fail(number, "the drag must end within " + kDay + " seconds (a day of play)");
            dragSeconds += v[4];
            // Every second of dragging adds about 60 moves, and drags may overlap in time, so the
            // sum is limited as well as each one's end.
            if (dragSeconds > kMaxScriptSeconds)
                return fail(number, "the drags of a script may last " + kDay + " seconds together (a day of play)");
            result.events.push_back({t, Kind::PointerDown, 0, at(v[0], v[1])});
            // A drag of 0.04 s moves at about 0.017 and 0.033 s, 42 % and 83 % of the way.
            for (double s = kDragStep; s < v[4]; s += kDragStep) {
                const double k = s / v[4];
                result.events.push_back({t + s, Kind::PointerMove, 0, at(v[0] + (v[2] - v[0]) * k, v[1] + (v[3] - v[1]) * k)});
            }
            // The steps seldom land on the end, so a last move goes exactly there, and the release
            // follows 0.05 s later at the same point.
            result.events.push_back({t + v[4], Kind::PointerMove, 0, at(v[2], v[3])});
            result.events.push_back({t + v[4] + kPressSeconds, Kind::PointerUp, 0, at(v[2], v[3])});
        } else if (verb == "key") {
            std::string name, rest;
            Engine::Key key;
            // A second word is an error, so a key's name has to be a single word.
            if (!(in >> name) || (in >> rest)) return fail(number, "expected 'T key NAME'");
            if (!Engine::ParseKey(name, key)) return fail(number, "unknown key '" + name + "'");
            result.events.push_back({t, Kind::KeyDown, 0, {}, key});
            result.events.push_back({t + kPressSeconds, Kind::KeyUp, 0, {}, key});
        } else if (verb == "wheel") {
            double v[3];
            if (!ReadNumbers(in, v, 3) || std::fabs(v[2]) > kMostWheelNotches)
                return fail(number, "expected 'T wheel X Y N' with N from -" + std::to_string(kMostWheelNotches) + " to " +
                                        std::to_string(kMostWheelNotches));
            if (!PointsWithinReach(v, 2)) return fail(number, "points must lie within " + kReach + " of the canvas origin");
            // The fields are given by position: the key is only there to reach the wheel's amount
            // after it.
            result.events.push_back({t, Kind::Wheel, 0, at(v[0], v[1]), Engine::Key::Space, static_cast<float>(v[2])});
        } else {
            return fail(number, "unknown event '" + verb + "' (expected tap, drag, key or wheel)");
        }
    }
    // Events stand in the order of their lines, not of their times: a long drag's release comes
    // before a tap on the next line that happens earlier.
    return result;
}
