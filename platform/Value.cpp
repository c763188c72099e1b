#include "platform/Value.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace sw {

const char* Value::kindName() const {
    switch (v_.index()) {
        case 0:
            return "null";
        case 1:
            return "bool";
        case 2:
            return "number";
        case 3:
            return "string";
        case 4:
            return "array";
        default:
            return "object";
    }
}

namespace {
int LineOf(const std::string& text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The converter below and the value tree's destructor recurse once per level, so a hostile
// file nested many thousands deep would overflow the stack; real content stays far below.
constexpr int kMaxDepth = 256;

// The byte where the nesting first goes deeper than kMaxDepth, or npos. Brackets inside
// strings do not count.
std::size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

bool Value::ParseJson(const std::string& text, Value& out, std::string& error) {
    if (std::size_t at = TooDeepAt(text); at != std::string::npos) {
        error = "line " + std::to_string(LineOf(text, at)) + ": nested deeper than " +
                std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        // ordered_json keeps the file's key order for readable errors
        auto j = nlohmann::ordered_json::parse(text);
        std::function<Value(const nlohmann::ordered_json&)> conv =
            [&](const nlohmann::ordered_json& n) -> Value {
            if (n.is_object()) {
                Value::Object o;
                for (auto it = n.begin(); it != n.end(); ++it) o.emplace_back(it.key(), conv(it.value()));
                return Value(std::move(o));
            }
            if (n.is_array()) {
                Value::Array a;
                for (auto& e : n) a.push_back(conv(e));
                return Value(std::move(a));
            }
            if (n.is_boolean()) return Value(n.get<bool>());
            if (n.is_number()) return Value(n.get<double>());
            if (n.is_string()) return Value(n.get<std::string>());
            return Value();
        };
        out = conv(j);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[json.exception...] parse error at line L, column C: why".
        std::string why = e.what();
        std::size_t col = why.find(", column ");
        std::size_t colon = col == std::string::npos ? std::string::npos : why.find(": ", col);
        std::string where = "line " + std::to_string(LineOf(text, e.byte ? e.byte - 1 : 0));
        if (colon != std::string::npos)
            error = where + why.substr(col, colon - col) + ": " + why.substr(colon + 2);
        else
            error = where + ": " + why;
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace sw
