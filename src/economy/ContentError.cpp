/*
 * Turns content text into a JSON object; a syntax error and a root that is not an object both
 * surface as a ContentError.
 */
#include "economy/ContentError.h"

#include <nlohmann/json.hpp>

nlohmann::json ParseContentObject(const std::string& text, const std::string& file) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "(file)", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) throw ContentError(file, "(file)", "expected an object");
    return root;
}
