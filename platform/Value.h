#pragma once
// A library-free tree of content values (what a scene file holds), so that
// components can read their fields without seeing the JSON library.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sw {

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;  // keeps file order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(double d) : v_(d) {}
    Value(int i) : v_(double(i)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    bool isNull() const { return v_.index() == 0; }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }
    bool isObject() const { return std::holds_alternative<Object>(v_); }

    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return std::get<double>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }
    Object& asObject() { return std::get<Object>(v_); }

    const Value* find(const std::string& key) const {
        if (!isObject()) return nullptr;
        for (auto& [k, v] : asObject())
            if (k == key) return &v;
        return nullptr;
    }
    const char* kindName() const;

    // Parses JSON text. On failure returns false and sets `error` to "line L: message".
    static bool ParseJson(const std::string& text, Value& out, std::string& error);

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> v_;
};

}  // namespace sw
