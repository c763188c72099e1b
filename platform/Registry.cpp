/*
 * Keeps the component descriptions that are looked up by name or by C++ type, and turns content
 * values into typed fields. A registration calls Add, then fills in the description through the
 * reference it gets back; both Find calls hand out that same object. The ReadField overloads are
 * chosen by the member's type: a value of the wrong kind is reported to the LoadContext and the
 * member keeps what it had. Object references are handed to the context, which assigns them later.
 */
#include "platform/Registry.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace sw {

// Created on first use, so that the static registration objects of other source files can call it
// before main, in whatever order they are initialised.
Registry& Registry::Get() {
    static Registry r;
    return r;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index ti) {
    // Every description lives as long as the registry: a name given twice must not free
    // the one its type (and the type's components) still point to.
    all_.push_back(std::make_unique<TypeInfo>());
    TypeInfo* raw = all_.back().get();
    raw->name = name;
    // A repeated name or type now finds the newest description; pointers to the older one stay
    // valid.
    byName_[name] = raw;
    byType_[ti] = raw;
    return *raw;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index ti) const {
    auto it = byType_.find(ti);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    // The map is unordered; sorting makes the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Reference:
            return "an object reference";
        case FieldKind::List:
            return "a list";
        case FieldKind::Number:
            return "a number";
        case FieldKind::Text:
            return "a text";
        case FieldKind::Flag:
            return "true or false";
        case FieldKind::Vector:
            return "a vector";
        case FieldKind::Colour:
            return "a colour";
        case FieldKind::Custom:
            break;
    }
    return "a value";
}

namespace detail {

// On failure `out` may be partly filled, so callers pass a local buffer and copy it to the field
// only on true.
static bool Numbers(const Value& v, std::size_t n, float* out, LoadContext& c, const char* shape) {
    if (!v.isArray() || v.asArray().size() != n) {
        c.Error(std::string("expected ") + shape);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!v.asArray()[i].isNumber()) {
            c.Error(std::string("expected ") + shape);
            return false;
        }
        out[i] = float(v.asArray()[i].asNumber());
    }
    return true;
}

void ReadField(const Value& v, bool& out, LoadContext& c) {
    if (!v.isBool()) return c.Error(std::string("expected true or false, found ") + v.kindName());
    out = v.asBool();
}
void ReadField(const Value& v, int& out, LoadContext& c) {
    if (!v.isNumber()) return c.Error(std::string("expected an integer, found ") + v.kindName());
    // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2, without an error.
    out = int(v.asNumber());
}
void ReadField(const Value& v, float& out, LoadContext& c) {
    if (!v.isNumber()) return c.Error(std::string("expected a number, found ") + v.kindName());
    out = float(v.asNumber());
}
void ReadField(const Value& v, std::string& out, LoadContext& c) {
    if (!v.isString()) return c.Error(std::string("expected a string, found ") + v.kindName());
    out = v.asString();
}
void ReadField(const Value& v, Vec2& out, LoadContext& c) {
    float f[2];
    if (Numbers(v, 2, f, c, "[x, y]")) out = {f[0], f[1]};
}
void ReadField(const Value& v, Vec3& out, LoadContext& c) {
    float f[3];
    if (Numbers(v, 3, f, c, "[x, y, z]")) out = {f[0], f[1], f[2]};
}
void ReadField(const Value& v, Color& out, LoadContext& c) {
    if (v.isString()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string& s = v.asString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned long n = 0;
            for (std::size_t i = 1; i < s.size(); ++i) {
                char ch = s[i];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return c.Error("expected a colour \"#rrggbb\" or [r, g, b, a]");
                n = n * 16 + unsigned(d);
            }
            // Six digits get an opaque alpha, so both forms unpack alike: "#ff8000" becomes
            // 0xff8000ff, which gives 1, 0.502, 0, 1.
            if (s.size() == 7) n = (n << 8) | 0xff;
            out = {float((n >> 24) & 0xff) / 255.0f, float((n >> 16) & 0xff) / 255.0f,
                   float((n >> 8) & 0xff) / 255.0f, float(n & 0xff) / 255.0f};
            return;
        }
        return c.Error("expected a colour \"#rrggbb\" or [r, g, b, a]");
    }
    float f[4] = {1, 1, 1, 1};
    // Array entries are taken as they are, not divided by 255. Three get alpha 1; anything else
    // must be exactly four numbers.
    if (v.isArray() && v.asArray().size() == 3) {
        if (Numbers(v, 3, f, c, "[r, g, b] or [r, g, b, a]")) out = {f[0], f[1], f[2], 1};
        return;
    }
    if (Numbers(v, 4, f, c, "[r, g, b, a]")) out = {f[0], f[1], f[2], f[3]};
}
void ReadField(const Value& v, SceneObject*& out, LoadContext& c) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    if (!v.isString()) return c.Error(std::string("expected an object name, found ") + v.kindName());
    // The address of the member itself is kept until the name resolves, so the component, or the
    // list holding the entry, must not move before then.
    SceneObject** slot = &out;
    c.ResolveObject(v.asString(), [slot](SceneObject* o) { *slot = o; });
}

Component* FindComponentOf(SceneObject* o, const std::type_info& ti) {
    for (auto& c : o->components()) {
        if (c->destroyed()) continue;
        // Matches the exact type only: a component of a class derived from the wanted one is
        // passed over. With several matches, the first that is not destroyed wins.
        if (typeid(*c) == ti) return c.get();
    }
    return nullptr;
}

}  // namespace detail
}  // namespace sw
