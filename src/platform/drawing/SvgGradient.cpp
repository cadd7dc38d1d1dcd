/*
 * Recognises SVG files that are nothing but one top-to-bottom linear gradient, filling either the
 * whole image or a set of convex polygons, and reduces them to shapes and colour stops in 0..1
 * image units. Parse has Tokenise flatten the text into a tag list, sorts the tags by role in one
 * pass, then checks the geometry, fills and stops before building the result. Whatever falls
 * outside this narrow form gives nullopt instead of an approximation. At evaluates the finished
 * stops, and Parse also uses it to work out the colours at the image's two edges.
 */
#include "platform/drawing/SvgGradient.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "platform/base/Cxx20.h"

namespace Engine {
namespace {

// One tag as written. There is no tree: nesting is worked out later from the order of opening and
// closing names. Attribute values stay raw text, and the transparent comparator lets them be
// looked up by string_view without building a string.
struct Tag {
    std::string name;  // "/name" for a closing tag
    std::map<std::string, std::string, std::less<>> attributes;
    bool selfClosing = false;
};

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Splits the file into tags, skipping comments, the XML declaration and text between tags. False on
// anything it does not understand (a CDATA block, a doctype, an unquoted attribute).
bool Tokenise(std::string_view s, std::vector<Tag>& tags) {
    size_t i = 0;
    while (true) {
        const size_t open = s.find('<', i);
        if (open == std::string_view::npos) return true;
        // Only whitespace may stand before a tag; other text there fails the whole file.
        for (size_t k = i; k < open; ++k)
            if (!IsSpace(s[k])) return false;
        if (s.substr(open, 4) == "<!--") {
            const size_t end = s.find("-->", open + 4);
            if (end == std::string_view::npos) return false;
            i = end + 3;
            continue;
        }
        if (s.substr(open, 2) == "<?") {
            const size_t end = s.find("?>", open + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
            continue;
        }
        if (s.substr(open, 2) == "<!") return false;
        size_t k = open + 1;
        Tag tag;
        // The slash becomes part of the name, so a closing tag can be told apart by comparing
        // names such as "/g".
        if (k < s.size() && s[k] == '/') tag.name.push_back(s[k++]);
        while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == ':' || s[k] == '-')) tag.name.push_back(s[k++]);
        // Reads attributes until ">" or "/>" ends the tag. Running out of text inside a tag is a
        // failure, so a truncated file is not half accepted.
        while (true) {
            while (k < s.size() && IsSpace(s[k])) ++k;
            if (k >= s.size()) return false;
            if (s[k] == '>') {
                ++k;
                break;
            }
            if (s.substr(k, 2) == "/>") {
                tag.selfClosing = true;
                k += 2;
                break;
            }
            std::string name;
            while (k < s.size() && !IsSpace(s[k]) && s[k] != '=' && s[k] != '>' && s[k] != '/') name.push_back(s[k++]);
            while (k < s.size() && IsSpace(s[k])) ++k;
            // Rejects an attribute without a value, and also a stray "/" that is not part of "/>",
            // since that leaves the name empty.
            if (name.empty() || k >= s.size() || s[k] != '=') return false;
            ++k;
            while (k < s.size() && IsSpace(s[k])) ++k;
            if (k >= s.size() || (s[k] != '"' && s[k] != '\'')) return false;
            const char quote = s[k++];
            // The value runs to the next quote of the same kind, so a ">" or the other quote
            // inside it is plain data.
            const size_t end = s.find(quote, k);
            if (end == std::string_view::npos) return false;
            // When a name is repeated within a tag, emplace keeps the first value.
            tag.attributes.emplace(std::move(name), std::string(s.substr(k, end - k)));
            k = end + 1;
        }
        tags.push_back(std::move(tag));
        i = k;
    }
}

// The result is a view into the caller's text and lives only as long as that text.
std::string_view Trim(std::string_view v) {
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    return v;
}

// A plain number, "px" allowed; `percent` also takes "50%" as 0.5.
std::optional<float> Number(std::string_view v, bool percent = false) {
    v = Trim(v);
    float scale = 1.0f;
    // Without `percent` the sign is left in place, and the check for leftover characters then
    // refuses the number.
    if (percent && !v.empty() && v.back() == '%') {
        v.remove_suffix(1);
        scale = 0.01f;
    } else if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
        v.remove_suffix(2);
    }
    float value = 0.0f;
    const auto [end, error] = FromChars(v.data(), v.data() + v.size(), value);
    // The number must use up the whole text: "12px" has lost its unit by now and gives 12, while
    // "12em" is refused.
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value * scale;
}

std::optional<Color> HexColor(std::string_view v) {
    v = Trim(v);
    if (v.empty() || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    // The digit count picks the form. In the short form each digit is doubled by multiplying by
    // 17: "#f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0.
    if (v.size() == 6)
        return Color::FromRgba8(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
    if (v.size() == 3)
        return Color::FromRgba8(static_cast<uint8_t>(((value >> 8) & 0xF) * 17), static_cast<uint8_t>(((value >> 4) & 0xF) * 17),
                                static_cast<uint8_t>((value & 0xF) * 17));
    return std::nullopt;
}

// Listing what is allowed, rather than what is forbidden, means an attribute such as transform or
// style makes the file unsuitable instead of being silently ignored.
bool OnlyAttributes(const Tag& tag, std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : tag.attributes) {
        bool known = false;
        for (std::string_view a : allowed) known = known || name == a;
        if (!known) return false;
    }
    return true;
}

// A missing attribute gives the fallback, while one that is present but malformed gives nullopt,
// so callers can refuse bad values without refusing omitted ones.
std::optional<float> Attribute(const Tag& tag, std::string_view name, float fallback, bool percent = false) {
    const auto it = tag.attributes.find(name);
    return it == tag.attributes.end() ? std::optional<float>(fallback) : Number(it->second, percent);
}

// The path data of one closed convex polygon of straight lines (absolute M, L, H, V and Z), in
// image units: 0..1 across and down. nullopt for anything else (curves, relative moves, a second
// subpath, a polygon that folds in or crosses itself).
std::optional<std::vector<Vec2>> ConvexPolygon(std::string_view d, float imageWidth, float imageHeight) {
    std::vector<Vec2> points;
    size_t i = 0;
    // The command in force. It carries over to numbers that follow without a letter, so "L 1 2 3
    // 4" adds two points.
    char command = 0;
    bool closed = false;
    const auto skip = [&] {
        while (i < d.size() && (IsSpace(d[i]) || d[i] == ',')) ++i;
    };
    const auto number = [&]() -> std::optional<float> {
        skip();
        // Collects the longest run of characters that could belong to a number, then requires the
        // conversion to use all of it. Packed text such as "10-5" is therefore refused, not split
        // in two.
        size_t end = i;
        while (end < d.size() && (std::isdigit(static_cast<unsigned char>(d[end])) || d[end] == '.' || d[end] == '-' ||
                                  d[end] == '+' || d[end] == 'e' || d[end] == 'E'))
            ++end;
        if (end == i) return std::nullopt;
        float value = 0.0f;
        const auto [stop, error] = FromChars(d.data() + i, d.data() + end, value);
        if (error != std::errc() || stop != d.data() + end || !std::isfinite(value)) return std::nullopt;
        i = end;
        return value;
    };
    while (true) {
        skip();
        if (i >= d.size()) break;
        // Only separators may follow Z. The Z itself is optional, since a filled outline closes
        // itself.
        if (closed) return std::nullopt;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            command = d[i++];
            if (command == 'Z') {
                closed = true;
                continue;
            }
            if (command != 'M' && command != 'L' && command != 'H' && command != 'V') return std::nullopt;
            if (command == 'M' && !points.empty()) return std::nullopt;
        } else if (command == 'M') {
            command = 'L';  // pairs after a move are lines
        }
        // Coordinates need a command before them, and the path has to begin with M, because H and
        // V take their other coordinate from the previous point.
        if (command == 0 || (command != 'M' && points.empty())) return std::nullopt;
        // Starting from the previous point lets H and V replace a single coordinate: after (3, 4),
        // "H 10" gives (10, 4).
        Vec2 p = points.empty() ? Vec2{} : points.back();
        if (command == 'M' || command == 'L') {
            const auto x = number();
            const auto y = number();
            if (!x || !y) return std::nullopt;
            p = {*x, *y};
        } else {
            const auto v = number();
            if (!v) return std::nullopt;
            (command == 'H' ? p.x : p.y) = *v;
        }
        points.push_back(p);
    }
    // A path that returns to its start before closing would otherwise end in an edge of zero
    // length, which the loop below refuses.
    if (!points.empty() && points.back() == points.front()) points.pop_back();
    if (points.size() < 3) return std::nullopt;
    // Convex and simple: every turn the same way, and the turns add up to one full turn.
    float turning = 0.0f;
    int sign = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const Vec2 a = points[k];
        const Vec2 b = points[(k + 1) % points.size()];
        const Vec2 c = points[(k + 2) % points.size()];
        const Vec2 e1{b.x - a.x, b.y - a.y};
        const Vec2 e2{c.x - b.x, c.y - b.y};
        // An edge of zero length has no direction, so no turn can be measured at it.
        if ((e1.x == 0.0f && e1.y == 0.0f) || (e2.x == 0.0f && e2.y == 0.0f)) return std::nullopt;
        const float cross = e1.x * e2.y - e1.y * e2.x;
        const int s = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
        // Corners that turn opposite ways mean the outline folds in. A straight-on point has s = 0
        // and is allowed.
        if (s != 0 && sign != 0 && s != sign) return std::nullopt;
        if (s != 0) sign = s;
        // Adds the signed angle between the two edges. A square turns four times by 90 degrees,
        // one full turn; a five-pointed star drawn in one stroke also turns the same way at each
        // corner but makes two full turns, so the total tells them apart.
        turning += std::atan2(cross, e1.x * e2.x + e1.y * e2.y);
    }
    // A sign still at 0 means all the points lie on one line. The sum needs its own test because
    // going out and back along a line can also add up to a full turn.
    if (sign == 0 || std::fabs(std::fabs(turning) - 2.0f * Mathf::PI) > 1e-3f) return std::nullopt;
    // Dividing is sound because Parse calls this only after checking that both sizes are above
    // zero.
    for (Vec2& p : points) p = {p.x / imageWidth, p.y / imageHeight};
    return points;
}

}  // namespace

// Returns a result only when every check passes. Each early return means the file is not of this
// simple form, which need not mean that it is broken.
std::optional<SvgGradient> SvgGradient::Parse(std::string_view svg) {
    std::vector<Tag> tags;
    if (!Tokenise(svg, tags) || tags.empty() || tags.front().name != "svg") return std::nullopt;

    const Tag& root = tags.front();
    if (!OnlyAttributes(root, {"xmlns", "width", "height", "viewBox"})) return std::nullopt;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    // The viewBox takes precedence, and width and height are then not even read, because the
    // shapes' coordinates are in viewBox units. "0 0 64 32" gives an image 64 wide and 32 high.
    if (auto box = root.attributes.find("viewBox"); box != root.attributes.end()) {
        float values[4];
        std::string_view rest = box->second;
        for (float& value : values) {
            rest = Trim(rest);
            // The last number has no separator after it; std::min turns the npos of that search
            // into the length of the text.
            const size_t cut = std::min(rest.find_first_of(" ,"), rest.size());
            const std::optional<float> n = Number(rest.substr(0, cut));
            if (!n) return std::nullopt;
            value = *n;
            rest.remove_prefix(cut);
            if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
        }
        // The origin has to be (0, 0), since coordinates are later scaled by the size alone,
        // without an offset.
        if (!Trim(rest).empty() || values[0] != 0.0f || values[1] != 0.0f) return std::nullopt;
        imageWidth = values[2];
        imageHeight = values[3];
    } else {
        const std::optional<float> w = Attribute(root, "width", 0.0f);
        const std::optional<float> h = Attribute(root, "height", 0.0f);
        if (!w || !h) return std::nullopt;
        imageWidth = *w;
        imageHeight = *h;
    }
    // Written as a negated test so that NaN is refused along with zero and negative sizes. Later
    // divisions rely on this.
    if (!(imageWidth > 0.0f && imageHeight > 0.0f)) return std::nullopt;

    // These point into `tags`, which must not grow or be reordered from here on.
    const Tag* rect = nullptr;
    const Tag* gradient = nullptr;
    const Tag* group = nullptr;
    std::vector<const Tag*> paths;
    std::vector<const Tag*> stops;
    bool inGradient = false;
    bool inGroup = false;
    for (size_t i = 1; i < tags.size(); ++i) {
        const Tag& tag = tags[i];
        if (tag.name == "defs" || tag.name == "/defs" || tag.name == "/svg") {
            if (!tag.attributes.empty()) return std::nullopt;
        } else if (tag.name == "linearGradient") {
            // A second gradient would make it unclear which one the fills mean.
            if (gradient) return std::nullopt;
            gradient = &tag;
            // A self-closing gradient has no closing tag to reset the flag, and it can hold no
            // stops.
            inGradient = !tag.selfClosing;
        } else if (tag.name == "/linearGradient") {
            inGradient = false;
        } else if (tag.name == "stop") {
            if (!inGradient) return std::nullopt;
            stops.push_back(&tag);
        } else if (tag.name == "/stop") {
        } else if (tag.name == "rect") {
            if (rect) return std::nullopt;
            rect = &tag;
        } else if (tag.name == "g") {
            // One group, around the paths only, that gives them their fill.
            if (group || !paths.empty() || tag.selfClosing) return std::nullopt;
            group = &tag;
            inGroup = true;
        } else if (tag.name == "/g") {
            if (!inGroup) return std::nullopt;
            inGroup = false;
        } else if (tag.name == "path") {
            // Once there is a group, paths outside it are refused. Together with the rule that the
            // group comes before any path, this means the paths are either all inside it or there
            // is no group.
            if (group && !inGroup) return std::nullopt;
            paths.push_back(&tag);
        } else if (tag.name != "/rect" && tag.name != "/path") {
            return std::nullopt;
        }
    }
    // The comparison is true when there is both a rectangle and a path, or neither, so exactly one
    // kind of shape passes. inGroup still set here means the group was never closed.
    if (!gradient || stops.empty() || (rect != nullptr) == !paths.empty() || inGroup) return std::nullopt;
    const auto id = gradient->attributes.find("id");
    if (id == gradient->attributes.end()) return std::nullopt;
    // `inherited` is the answer for a tag without a fill of its own: whether an enclosing group
    // supplies the gradient.
    const auto filledWithGradient = [&](const Tag& tag, bool inherited) {
        const auto fill = tag.attributes.find("fill");
        if (fill == tag.attributes.end()) return inherited;
        return Trim(fill->second) == "url(#" + id->second + ")";
    };

    SvgGradient result;
    // Top to bottom: x1 = x2. A rectangle over the whole image takes the default bounding-box units
    // (its box is the image); paths take the image's own units, one gradient down all of them.
    if (!OnlyAttributes(*gradient, {"id", "x1", "y1", "x2", "y2", "gradientUnits", "spreadMethod"})) return std::nullopt;
    const auto units = gradient->attributes.find("gradientUnits");
    const std::string_view unitName = units == gradient->attributes.end() ? "objectBoundingBox" : Trim(units->second);
    if (auto spread = gradient->attributes.find("spreadMethod"); spread != gradient->attributes.end() && Trim(spread->second) != "pad")
        return std::nullopt;
    const bool userSpace = !paths.empty();
    if (unitName != (userSpace ? "userSpaceOnUse" : "objectBoundingBox")) return std::nullopt;
    // Percentages are accepted only in bounding-box units, where "50%" means 0.5 of the box; in
    // image units they fail the parse.
    const auto x1 = Attribute(*gradient, "x1", 0.0f, !userSpace);
    const auto y1 = Attribute(*gradient, "y1", 0.0f, !userSpace);
    // The default x2 is the right-hand edge, as in SVG. A gradient that leaves out both x1 and x2
    // therefore runs sideways and fails the x1 = x2 test below.
    const auto x2 = Attribute(*gradient, "x2", userSpace ? imageWidth : 1.0f, !userSpace);
    const auto y2 = Attribute(*gradient, "y2", 0.0f, !userSpace);
    if (!x1 || !y1 || !x2 || !y2 || *x1 != *x2 || !(*y2 > *y1)) return std::nullopt;
    // Brings both unit systems to fractions of the image height: y1 = 16 and y2 = 48 in an image
    // 64 high become 0.25 and 0.75.
    const float lineStart = userSpace ? *y1 / imageHeight : *y1;
    const float lineEnd = userSpace ? *y2 / imageHeight : *y2;

    if (rect) {
        // The rectangle covers the whole image and is filled with the gradient, nothing else.
        if (!OnlyAttributes(*rect, {"x", "y", "width", "height", "fill"})) return std::nullopt;
        const auto x = Attribute(*rect, "x", 0.0f);
        const auto y = Attribute(*rect, "y", 0.0f);
        const auto w = Attribute(*rect, "width", 0.0f);
        const auto h = Attribute(*rect, "height", 0.0f);
        if (!x || !y || !w || !h || *x != 0.0f || *y != 0.0f || *w != imageWidth || *h != imageHeight) return std::nullopt;
        if (rect->attributes.find("fill") == rect->attributes.end() || !filledWithGradient(*rect, false)) return std::nullopt;
        result.wholeImage_ = true;
        result.shapes_.push_back({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    } else {
        if (group && (!OnlyAttributes(*group, {"fill"}) || !filledWithGradient(*group, false))) return std::nullopt;
        for (const Tag* path : paths) {
            // A path without a fill counts as filled only when there is a group, whose fill was
            // checked just above.
            if (!OnlyAttributes(*path, {"d", "fill"}) || !filledWithGradient(*path, group != nullptr)) return std::nullopt;
            const auto d = path->attributes.find("d");
            if (d == path->attributes.end()) return std::nullopt;
            std::optional<std::vector<Vec2>> polygon = ConvexPolygon(d->second, imageWidth, imageHeight);
            if (!polygon) return std::nullopt;
            result.shapes_.push_back(std::move(*polygon));
        }
    }

    // Holds the stops at their true places along the gradient line, which may lie outside 0..1, so
    // that At can sample it at the image's edges. It gets at least one stop, which At needs.
    SvgGradient line;
    float last = 0.0f;
    for (const Tag* stop : stops) {
        if (!OnlyAttributes(*stop, {"offset", "stop-color", "stop-opacity"})) return std::nullopt;
        const auto offset = Attribute(*stop, "offset", 0.0f, true);
        const auto opacity = Attribute(*stop, "stop-opacity", 1.0f);
        const auto colorText = stop->attributes.find("stop-color");
        const std::optional<Color> color = colorText == stop->attributes.end() ? Color::Black() : HexColor(colorText->second);
        if (!offset || !opacity || !color) return std::nullopt;
        // Offsets are clamped to 0..1 and never run backwards.
        last = std::max(last, Mathf::Clamp01(*offset));
        Color c = *color;
        c.a = Mathf::Clamp01(*opacity);
        // Maps the offset from the gradient line to the image: with a line from 0.25 to 0.75, an
        // offset of 0.5 lands at 0.25 + 0.5 * 0.5 = 0.5.
        line.stops_.push_back({lineStart + last * (lineEnd - lineStart), c});
    }
    // The line may start below the top or end past the bottom: the image shows 0..1 of it, and
    // the end colours pad what lies beyond.
    result.stops_.push_back({0.0f, line.At(0.0f)});
    for (const Stop& s : line.stops_)
        if (s.offset > 0.0f && s.offset < 1.0f) result.stops_.push_back(s);
    // Stops at or beyond an edge were left out above, so the finished list runs in order from
    // exactly 0 to exactly 1, and a reader of it needs no padding rule.
    result.stops_.push_back({1.0f, line.At(1.0f)});
    return result;
}

// Needs at least one stop and offsets that never decrease. Positions before the first stop or
// after the last take that stop's colour.
Color SvgGradient::At(float v) const {
    if (v <= stops_.front().offset) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        const Stop& a = stops_[i - 1];
        const Stop& b = stops_[i];
        // Settles on the first segment that ends at or after v. Where two stops share an offset,
        // that exact position still gets the earlier colour, and anything past it blends from the
        // later one.
        if (v > b.offset) continue;
        const float span = b.offset - a.offset;
        // With stops at 0 and 0.5, v = 0.125 gives t = 0.25, a quarter of the way between the two
        // colours.
        const float t = span > 0.0f ? (v - a.offset) / span : 1.0f;
        return {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    }
    return stops_.back().color;
}

// Checking the stops is enough, because blended alpha lies between that of its two neighbours.
// This speaks only of the gradient's colours: polygons may still leave parts of the image
// uncovered.
bool SvgGradient::opaque() const {
    for (const Stop& s : stops_)
        if (s.color.a < 1.0f) return false;
    return true;
}

}  // namespace Engine
