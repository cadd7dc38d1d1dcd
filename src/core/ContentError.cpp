#include "core/ContentError.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Content files nest a few levels; anything deeper is not one, and is refused before it costs
// memory.
constexpr int kMostNesting = 32;

// Follows the parser through the file, so that a number the parser cannot hold can be reported
// by the field it was meant for.
class FieldTracker {
public:
    // For the parser's callback: keeps every value, and throws on nesting past kMostNesting.
    bool Follow(int depth, json::parse_event_t event, const json& parsed, const std::string& file) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= kMostNesting) throw ContentError(file, Path(), "nested deeper than " + std::to_string(kMostNesting) + " levels");
                CountElement();
                open_.push_back({event == json::parse_event_t::array_start, {}, 0});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!open_.empty()) open_.pop_back();
                break;
            case json::parse_event_t::key:
                if (!open_.empty()) open_.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::value:
                CountElement();
                break;
        }
        return true;
    }

    // Where the parser is now: "upgradesConfig.lengthLine[3]"; "(file)" at the top level.
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i < open_.size(); ++i) {
            const Container& c = open_[i];
            if (c.array) {
                // An open child is the element counted last; a value being read is the next one.
                const size_t index = i + 1 < open_.size() ? c.elements - 1 : c.elements;
                path += "[" + std::to_string(index) + "]";
            } else if (!c.key.empty()) {
                if (!path.empty()) path += ".";
                path += c.key;
            }
        }
        return path.empty() ? "(file)" : path;
    }

private:
    struct Container {
        bool array;
        std::string key;
        size_t elements;
    };

    void CountElement() {
        if (!open_.empty() && open_.back().array) ++open_.back().elements;
    }

    std::vector<Container> open_;
};

// The library's message without its "[json.exception.…] " prefix.
std::string Plain(const std::exception& e) {
    const std::string what = e.what();
    const size_t end = what.find("] ");
    return what.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
}

}  // namespace

nlohmann::json ParseContentObject(const std::string& text, const std::string& file) {
    FieldTracker tracker;
    json root;
    try {
        root = json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
            return tracker.Follow(depth, event, parsed, file);
        });
    } catch (const json::parse_error& e) {
        throw ContentError(file, "(file)", "not valid JSON: " + Plain(e));
    } catch (const json::exception& e) {
        // A number too large for any type the parser holds (1e400) is an error of its field.
        throw ContentError(file, tracker.Path(), "not a number the game can hold: " + Plain(e));
    }
    if (!root.is_object()) throw ContentError(file, "(file)", "expected an object");
    return root;
}
