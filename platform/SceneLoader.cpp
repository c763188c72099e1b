// Scene files: assets/scenes/NAME.json, and the build list assets/scenes/build.json.
#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "platform/ContentSource.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Value.h"
#include "platform/components/Button.h"

namespace sw {

namespace {

// 16u << 20 is 16,777,216 bytes (16 MiB); the same limit goes to the reads of scenes, included
// parts and the build list.
constexpr std::size_t kMaxSceneBytes = 16u << 20;

// A reference to an object by name, held until the objects exist. It carries its own file and
// position because the loader has moved on by the time the name is resolved.
struct PendingRef {
    std::string file, where;  // error prefix
    std::string name;
    std::function<void(SceneObject*)> assign;
};

// Builds one scene in passes: create the objects and fill their components, resolve names, check
// required fields, check button calls. Each pass relies on the one before. No hooks are raised
// here; the engine wakes the created objects only after Load succeeds. Failure travels through
// error_, which the void steps set and their callers test.
class Loader : public LoadContext {
public:
    Loader(Engine& e, std::string file) : engine_(e), file_(std::move(file)) {}

    // Called back by field setters while components are being read, so file_ and where_ describe
    // the field that asked for the object.
    void ResolveObject(const std::string& name, std::function<void(SceneObject*)> assign) override {
        refs_.push_back({file_, where_, name, std::move(assign)});
    }
    // Keeps the first message only, as later ones may just follow from it. The prefix comes from
    // file_ and where_, so both must be set before the call.
    void Error(const std::string& message) override {
        if (error_.empty()) error_ = fmt::format("{}: {}: {}", file_, where_, message);
    }

    // Objects of the parts a scene includes come first, then its own.
    bool LoadObjects(const Value& root, int depth) {
        if (const Value* inc = root.find("include")) {
            if (!inc->isArray()) {
                error_ = file_ + ": include: expected an array of file names";
                return false;
            }
            for (auto& iv : inc->asArray()) {
                // The emptiness test comes before the look at the first character, and the name
                // must be relative without "..", so the entry stays under scenes/.
                if (!iv.isString() || iv.asString().empty() ||
                    iv.asString().find("..") != std::string::npos || iv.asString()[0] == '/') {
                    error_ = file_ + ": include: expected a file name under assets/scenes";
                    return false;
                }
                // The scene itself is depth 0, so a chain may reach five files below it, and a
                // file at depth 5 with an include entry fails. This also ends a file that includes
                // itself.
                if (depth > 4) {
                    error_ = file_ + ": include: nested too deeply";
                    return false;
                }
                std::string text, err, why;
                std::string outer = file_;
                // The entry is used with the extension as written, unlike a scene name, to which
                // LoadSceneFile adds ".json".
                const std::string entry = "scenes/" + iv.asString();
                // Switched before the read, so errors in the part name the part; the outer label
                // is put back after the recursion for the entries and objects that follow.
                file_ = engine_.content().Label(entry);
                Value part;
                auto got = engine_.content().Read(entry, text, kMaxSceneBytes, why);
                if (got != ContentSource::Got::Ok) {
                    error_ = file_ + ": " +
                             (got == ContentSource::Got::Missing ? std::string("no such file") : why) +
                             " (included by " + outer + ")";
                    return false;
                }
                if (!Value::ParseJson(text, part, err)) {
                    error_ = file_ + ": " + err;
                    return false;
                }
                if (!LoadObjects(part, depth + 1)) return false;
                file_ = outer;
            }
        }
        const Value* objs = root.find("objects");
        if (!objs || !objs->isArray()) {
            error_ = file_ + ": expected an object with an \"objects\" array";
            return false;
        }
        std::size_t counter = 0;
        for (auto& ov : objs->asArray()) {
            // Numbers restart in every file, so a position such as objects[0] is only clear
            // together with the file label.
            LoadObject(ov, nullptr, fmt::format("objects[{}]", counter++));
            if (!error_.empty()) return false;
        }
        return true;
    }

    bool Load(const Value& root) {
        if (!LoadObjects(root, 0)) return false;
        // References resolve once every object exists.
        for (auto& r : refs_) {
            file_ = r.file;
            where_ = r.where;
            SceneObject* o = nullptr;
            // The objects of this load are searched first, in creation order, so with a duplicate
            // name the first one wins, and a new object is preferred to a kept one.
            for (auto* c : created_)
                if (c->name() == r.name) {
                    o = c;
                    break;
                }
            // Reaches objects from outside this load, such as kept ones, switched off or not.
            if (!o) o = engine_.FindObjectIncludingInactive(r.name);
            if (!o) {
                Error(fmt::format("no object named \"{}\" in the scene", r.name));
                return false;
            }
            r.assign(o);
            // The assign callback may itself report an error, for instance when the object does
            // not suit the field.
            if (!error_.empty()) return false;
        }
        // Must follow the references, which are what fills many fields; the button check below
        // needs the resolved call targets as well.
        if (!CheckRequired()) return false;
        // Button wiring must name methods that exist.
        for (auto& [file, where, button] : buttons_) {
            file_ = file;
            where_ = where;
            if (!CheckCalls(where, "onClick", button->onClick) ||
                !CheckCalls(where, "onPress", button->onPress) ||
                !CheckCalls(where, "onRelease", button->onRelease))
                return false;
        }
        return true;
    }

    // Looks up the method of each call on the target's components in order; the first component
    // that has the name decides, even if a later one would take the argument. Calls without a
    // target are skipped.
    bool CheckCalls(const std::string& where, const char* list, const std::vector<ButtonCall>& calls) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            auto& call = calls[i];
            if (!call.target) continue;
            bool found = false;
            for (auto& c : call.target->components()) {
                const MethodInfo* m = c->type() ? c->type()->findMethod(call.method) : nullptr;
                if (!m) continue;
                // A method without an argument accepts a call that carries one; otherwise the
                // kinds must agree. An int method called with a string fails, at a position like
                // "onClick[0].method".
                bool argOk = (m->arg == MethodInfo::Arg::None) ||
                             (m->arg == MethodInfo::Arg::Int && call.arg == ButtonCall::Arg::Int) ||
                             (m->arg == MethodInfo::Arg::String && call.arg == ButtonCall::Arg::String);
                if (!argOk) {
                    where_ = fmt::format("{}.{}[{}].method", where, list, i);
                    Error(fmt::format(
                        "\"{}\" on {} takes {}", call.method, c->typeName(),
                        m->arg == MethodInfo::Arg::Int ? "an int argument" : "a string argument"));
                    return false;
                }
                found = true;
                break;
            }
            if (!found) {
                where_ = fmt::format("{}.{}[{}].method", where, list, i);
                Error(fmt::format("no method \"{}\" on {}", call.method, call.target->name()));
                return false;
            }
        }
        return true;
    }

    // Every required field was given and, now that references are resolved, holds what its
    // component needs: a controller never wakes with a field it dereferences left empty.
    bool CheckRequired() {
        for (const Described& d : described_) {
            file_ = d.file;
            for (const FieldInfo& f : d.type->fields) {
                if (!f.required) continue;
                where_ = d.path + "." + f.name;
                // Being given means the key stood in the file and its setter reported no error; a
                // default value in the component does not count.
                bool given = std::find(d.given.begin(), d.given.end(), f.name) != d.given.end();
                if (!given) {
                    Error(fmt::format("{} needs this field ({})", d.type->name, FieldKindName(f.kind)));
                    return false;
                }
                // The second test looks at the value itself: a field can be given and still be
                // left empty. A field without a lacks function passes, and an empty answer means
                // nothing is wanting.
                std::string why = f.lacks ? f.lacks(*d.component) : "";
                if (!why.empty()) {
                    Error(fmt::format("{} {}", d.type->name, why));
                    return false;
                }
            }
        }
        return true;
    }

    const std::vector<SceneObject*>& created() const { return created_; }
    const std::string& error() const { return error_; }

private:
    // Accepts exactly three numbers and leaves out untouched on failure.
    static bool ReadVec3(const Value& v, Vec3& out) {
        if (!v.isArray() || v.asArray().size() != 3) return false;
        for (auto& e : v.asArray())
            if (!e.isNumber()) return false;
        out = {float(v.asArray()[0].asNumber()), float(v.asArray()[1].asNumber()),
               float(v.asArray()[2].asNumber())};
        return true;
    }

    // Creates the object, then reads its keys, its components and last its children, so a parent
    // stands before its nested children in created_. Returning early leaves the object in the
    // graph; the caller has to test error_ to see that something failed.
    void LoadObject(const Value& ov, SceneObject* parent, const std::string& path) {
        where_ = path;
        if (!ov.isObject()) {
            Error(std::string("expected an object, found ") + ov.kindName());
            return;
        }
        const Value* nameV = ov.find("name");
        if (!nameV || !nameV->isString() || nameV->asString().empty()) {
            Error("name: expected a non-empty string");
            return;
        }
        // Carries the name into error positions and on into the children's paths, as in objects[2]
        // "Door".children[0].
        std::string label = fmt::format("{} \"{}\"", path, nameV->asString());
        where_ = label;
        SceneObject* o = engine_.CreateObject(nameV->asString());
        created_.push_back(o);
        if (parent) o->SetParent(parent, false);
        const Value* componentsV = nullptr;
        const Value* childrenV = nullptr;
        // Components and children are only remembered in this loop and read after it, so the
        // object's own settings are in place first, whatever the order of keys in the file.
        for (auto& [key, v] : ov.asObject()) {
            where_ = label;
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.isString()) return Error("tag: expected a string");
                o->setTag(v.asString());
            } else if (key == "active") {
                if (!v.isBool()) return Error("active: expected true or false");
                o->SetActiveRaw(v.asBool());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3 p;
                if (!ReadVec3(v, p)) return Error(key + ": expected [x, y, z]");
                if (key == "position")
                    o->setLocalPosition(p);
                else if (key == "rotation")
                    o->setLocalEulerAngles(p);
                else
                    o->setLocalScale(p);
            } else if (key == "parent") {
                if (!v.isString()) return Error("parent: expected an object name");
                std::string pn = v.asString();
                SceneObject* self = o;
                // The named parent may come later in the file, so the link waits for the reference
                // pass. It then replaces the parent an object got from being nested under
                // "children".
                refs_.push_back(
                    {file_, label + ": parent", pn, [self](SceneObject* p) { self->SetParent(p, false); }});
            } else if (key == "components") {
                componentsV = &v;
            } else if (key == "children") {
                childrenV = &v;
            } else if (key == "persistent") {
                if (!v.isBool()) return Error("persistent: expected true or false");
                // Only noted here: keeping acts on the root of the tree, which is not settled
                // until the parent references are resolved.
                if (v.asBool()) persistentObjects_.push_back(o);
            } else if (key == "comment") {
            } else {
                // An unknown key stops the load, so a misspelt setting does not pass unnoticed.
                return Error(fmt::format("unknown key \"{}\"", key));
            }
        }
        if (componentsV) {
            if (!componentsV->isArray()) return Error("components: expected an array");
            std::size_t ci = 0;
            for (auto& cv : componentsV->asArray()) {
                std::string cpath = fmt::format("{}: components[{}]", label, ci++);
                where_ = cpath + ".type";
                const Value* typeV = cv.find("type");
                if (!typeV || !typeV->isString()) return Error("expected a component type name");
                const TypeInfo* ti = Registry::Get().Find(typeV->asString());
                if (!ti) return Error(fmt::format("no component type \"{}\"", typeV->asString()));
                auto comp = ti->create();
                // Taken before the move below, which leaves comp empty; the object owns the
                // component from then on.
                Component* c = comp.get();
                o->Attach(std::move(comp), typeid(*c), false);
                // Added before the fields are read, as the loop below appends each key to the last
                // entry.
                described_.push_back({file_, cpath, c, ti, {}});
                for (auto& [key, v] : cv.asObject()) {
                    if (key == "type") continue;
                    where_ = cpath + "." + key;
                    if (key == "enabled") {
                        if (!v.isBool()) return Error("expected true or false");
                        // "enabled" belongs to every component and is handled apart from the
                        // fields its type declares.
                        c->setEnabled(v.asBool());
                        continue;
                    }
                    const FieldInfo* f = ti->findField(key);
                    if (!f) return Error(fmt::format("no field \"{}\" on {}", key, ti->name));
                    // The setter gets the loader as its context, through which it can report an
                    // error or ask for an object by name; where_ must already point at this field.
                    f->set(*c, v, *this);
                    if (!error_.empty()) return;
                    described_.back().given.push_back(key);
                }
                // Checked only at the end of Load, when the targets of the calls are known.
                if (auto* b = dynamic_cast<Button*>(c)) buttons_.emplace_back(file_, cpath, b);
            }
        }
        if (childrenV) {
            if (!childrenV->isArray()) return Error("children: expected an array");
            std::size_t k = 0;
            for (auto& chv : childrenV->asArray()) {
                LoadObject(chv, o, fmt::format("{}.children[{}]", label, k++));
                if (!error_.empty()) return;
            }
        }
    }

public:
    std::vector<SceneObject*> persistentObjects_;

private:
    Engine& engine_;
    std::string file_;
    std::string where_;
    std::string error_;
    std::vector<PendingRef> refs_;
    std::vector<SceneObject*> created_;
    // What CheckRequired needs to know about one component: its position for messages, its type
    // and the keys the file gave. The component pointer does not own.
    struct Described {
        std::string file, path;
        Component* component;
        const TypeInfo* type;
        std::vector<std::string> given;
    };
    std::vector<Described> described_;
    std::vector<std::tuple<std::string, std::string, Button*>> buttons_;
};

}  // namespace

// Reads the file before anything is unloaded, so a missing or unreadable scene file leaves the
// live objects untouched while the engine is told to quit.
bool Engine::LoadSceneFile(const std::string& name) {
    const std::string entry = "scenes/" + name + ".json";
    std::string label = content_->Label(entry);
    std::string text, why;
    auto got = content_->Read(entry, text, kMaxSceneBytes, why);
    if (got != ContentSource::Got::Ok) {
        ContentError(
            fmt::format("{}: {}", label, got == ContentSource::Got::Missing ? "no such scene file" : why));
        Quit(2, "content error: " + firstError_);
        return false;
    }
    return LoadSceneFromText(name, text, label);
}

bool Engine::LoadSceneFromText(const std::string& name, const std::string& json, const std::string& label) {
    // Only a change of name unloads here; under the same name the new objects join whatever is
    // live. This happens before parsing, so with a new name even broken JSON costs the old scene.
    if (sceneName_ != name) {
        UnloadScene();
        sceneName_ = name;
    }
    Value root;
    std::string err;
    if (!Value::ParseJson(json, root, err)) {
        ContentError(fmt::format("{}: {}", label, err));
        Quit(2, "content error: " + firstError_);
        return false;
    }
    Loader loader(*this, label);
    if (!loader.Load(root)) {
        ContentError(loader.error());
        Quit(2, "content error: " + firstError_);
        return false;
    }
    // Done once the parents are final and before the hooks, which thus find the objects already
    // marked as kept.
    for (auto* o : loader.persistentObjects_) DontDestroyOnLoad(o);
    // Creation hooks, in file order, once everything exists.
    for (auto* o : loader.created()) {
        // A hook may ask to quit; the remaining objects are then left unwoken.
        if (quit_) break;
        if (!o->destroyed()) Awaken(o);
    }
    return !failed_;
}

void Engine::LoadBuildList() {
    std::string text, why;
    const std::string entry = "scenes/build.json";
    auto got = content_->Read(entry, text, kMaxSceneBytes, why);
    // The build list is optional: without the file, buildList_ stays as it was and no error is
    // raised. Other failures are reported, but unlike a broken scene they do not call Quit here.
    if (got == ContentSource::Got::Missing) return;
    if (got != ContentSource::Got::Ok) {
        ContentError(content_->Label(entry) + ": " + why);
        return;
    }
    Value v;
    std::string err;
    if (!Value::ParseJson(text, v, err)) {
        ContentError(content_->Label(entry) + ": " + err);
        return;
    }
    const Value* list = v.find("scenes");
    if (!list || !list->isArray()) {
        ContentError(content_->Label(entry) + ": scenes: expected an array of scene names");
        return;
    }
    // Names are appended in file order; entries that are not strings are passed over without an
    // error.
    for (auto& s : list->asArray())
        if (s.isString()) buildList_.push_back(s.asString());
}

}  // namespace sw
