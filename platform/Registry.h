#pragma once
// Component types by name: how content creates them, sets their fields and
// calls their methods by name.
//
//   SW_COMPONENT(scene1) {
//       t.required("PopUp", &scene1::PopUp)   // the scene must name an object here
//        .field("Speed", &scene1::Speed)      // optional: the member's initialiser is the default
//        .method("OKButton", &scene1::OKButton);
//   }
//
// The loader checks every declared field against the file before any component wakes: a
// missing required field, a name no object has or a value of the wrong kind is one content
// error naming the scene file, the object, the component and the field.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Value.h"

namespace sw {

class SceneObject;

// Collects object references while a scene loads; they are resolved once every object exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Defers `assign(found)` until all objects exist; a missing name is a content error.
    virtual void ResolveObject(const std::string& name, std::function<void(SceneObject*)> assign) = 0;
    // A field value of the wrong kind or shape.
    virtual void Error(const std::string& message) = 0;
};

struct MethodInfo {
    std::string name;
    enum class Arg { None, Int, String } arg = Arg::None;
    std::function<void(Component&)> call0;
    std::function<void(Component&, int)> callInt;
    std::function<void(Component&, const std::string&)> callString;
};

// What a field holds, as content sees it; deduced from the member's type.
enum class FieldKind { Reference, List, Number, Text, Flag, Vector, Colour, Custom };
const char* FieldKindName(FieldKind k);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Custom;
    // A required field must be given; a reference must name an object, a list must have at
    // least `minCount` entries, each naming an object when they are references.
    bool required = false;
    std::size_t minCount = 0;
    std::function<void(Component&, const Value&, LoadContext&)> set;
    // After references resolve: why the value does not hold what the component needs, or "".
    std::function<std::string(const Component&)> lacks;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool hasUpdate = false;
    const MethodInfo* findMethod(std::string_view n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
    const FieldInfo* findField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
public:
    static Registry& Get();
    TypeInfo& Add(const std::string& name, std::type_index ti);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index ti) const;
    std::vector<std::string> Names() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> all_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// --- reading field values from content ---
namespace detail {
void ReadField(const Value& v, bool& out, LoadContext& c);
void ReadField(const Value& v, int& out, LoadContext& c);
void ReadField(const Value& v, float& out, LoadContext& c);
void ReadField(const Value& v, std::string& out, LoadContext& c);
void ReadField(const Value& v, Vec2& out, LoadContext& c);
void ReadField(const Value& v, Vec3& out, LoadContext& c);
void ReadField(const Value& v, Color& out, LoadContext& c);
void ReadField(const Value& v, SceneObject*& out, LoadContext& c);
Component* FindComponentOf(SceneObject* o, const std::type_info& ti);

template <class T>
void ReadField(const Value& v, std::vector<T>& out, LoadContext& c) {
    if (!v.isArray()) {
        c.Error(std::string("expected an array, found ") + v.kindName());
        return;
    }
    out.clear();
    out.resize(v.asArray().size());
    for (std::size_t i = 0; i < out.size(); ++i) ReadField(v.asArray()[i], out[i], c);
}

// A reference to a component: given in content as the name of the object that has it.
template <class T>
requires std::is_base_of_v<Component, T>
void ReadField(const Value& v, T*& out, LoadContext& c) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    if (!v.isString()) {
        c.Error(std::string("expected an object name, found ") + v.kindName());
        return;
    }
    T** slot = &out;
    std::string name = v.asString();
    c.ResolveObject(name, [slot, &c, name](SceneObject* o) {
        *slot = o ? o->GetComponent<T>() : nullptr;
        if (o && !*slot) c.Error("object \"" + name + "\" has no such component");
    });
}
}  // namespace detail

template <class F>
concept ListField = requires(const F& f) {
    typename F::value_type;
    f.size();
};

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<F, bool>)
        return FieldKind::Flag;
    else if constexpr (std::is_arithmetic_v<F>)
        return FieldKind::Number;
    else if constexpr (std::is_same_v<F, std::string>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3>)
        return FieldKind::Vector;
    else if constexpr (std::is_same_v<F, Color>)
        return FieldKind::Colour;
    else if constexpr (std::is_pointer_v<F>)
        return FieldKind::Reference;
    else if constexpr (ListField<F>)
        return FieldKind::List;
    else
        return FieldKind::Custom;
}

// Why a required value lacks what its component needs; "" when it holds it.
template <class F>
std::string Lacks(const F& value, std::size_t minCount) {
    if constexpr (std::is_pointer_v<F>) {
        return value ? "" : "needs an object here";
    } else if constexpr (ListField<F> && !std::is_same_v<F, std::string>) {
        if (value.size() < minCount)
            return "needs a list of at least " + std::to_string(minCount) + " entries, found " +
                   std::to_string(value.size());
        if constexpr (std::is_pointer_v<typename F::value_type>) {
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!value[i]) return "entry " + std::to_string(i) + " needs an object";
        }
        return "";
    } else {
        return "";
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // An optional field: absent, the member keeps its initialiser.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& field(const std::string& name, F Owner::*member) {
        return add(name, member, false, 0);
    }
    // A field the component cannot work without; a list needs at least `minCount` entries.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& required(const std::string& name, F Owner::*member,
                                                               std::size_t minCount = 1) {
        return add(name, member, true, minCount);
    }
    // A field read by custom code (assets, nested settings).
    TypeBuilder& custom(const std::string& name, std::function<void(T&, const Value&, LoadContext&)> fn) {
        FieldInfo f;
        f.name = name;
        f.set = [fn](Component& c, const Value& v, LoadContext& ctx) { fn(static_cast<T&>(c), v, ctx); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)()) {
        MethodInfo m{name, MethodInfo::Arg::None, {}, {}, {}};
        m.call0 = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(int)) {
        MethodInfo m{name, MethodInfo::Arg::Int, {}, {}, {}};
        m.callInt = [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(std::string)) {
        MethodInfo m{name, MethodInfo::Arg::String, {}, {}, {}};
        m.callString = [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(const std::string&)) {
        MethodInfo m{name, MethodInfo::Arg::String, {}, {}, {}};
        m.callString = [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class F, class Owner>
    TypeBuilder& add(const std::string& name, F Owner::*member, bool required, std::size_t minCount) {
        FieldInfo f;
        f.name = name;
        f.kind = KindOf<F>();
        f.required = required;
        f.minCount = minCount;
        f.set = [member](Component& c, const Value& v, LoadContext& ctx) {
            detail::ReadField(v, static_cast<T&>(c).*member, ctx);
        };
        f.lacks = [member, minCount](const Component& c) {
            return Lacks(static_cast<const T&>(c).*member, minCount);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
struct ComponentRegistration {
    ComponentRegistration(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = Registry::Get().Add(name, typeid(T));
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        // Only types that declare their own Update join the per-frame list.
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        TypeBuilder<T> b(info);
        describe(b);
    }
};

}  // namespace sw

// Registers component type T under its own name; the block that follows describes its
// fields and methods through the builder `t`.
#define SW_COMPONENT(T)                                                                    \
    static void sw_describe_##T(::sw::TypeBuilder<T>& t);                                  \
    static const ::sw::ComponentRegistration<T> sw_registration_##T(#T, &sw_describe_##T); \
    static void sw_describe_##T([[maybe_unused]] ::sw::TypeBuilder<T>& t)
