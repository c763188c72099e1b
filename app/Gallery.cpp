/*
 * Reads the list into entries and moves them through two stages. OnLog, hooked into the engine's
 * log, meets them in list order and queues them with a due time; the frame calls then carry out
 * what is due. Taps are pressed and released before a frame, pictures are taken after it. When the
 * list is used up, the queue is empty and no press is held, the engine is asked to quit, and
 * Finish writes the index. The log hook holds `this`, so the gallery has to live as long as the
 * engine logs through it.
 */
#include "app/Gallery.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/PlayerSight.h"
#include "platform/Api.h"
#include "platform/ImageEncode.h"
#include "platform/components/Button.h"

namespace {

constexpr int kPictureWidth = 800;  // of 1280: small files, still easy to read
constexpr float kPressFor = 0.1f;

std::string Trim(const std::string& s) {
    // The '\r' matters for lists with CRLF line ends, where getline leaves one on the line.
    const auto a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Empty fields are kept, so there is one field more than there are bars: "shot | then | 0 | a |"
// gives five, the last an empty caption. A bar inside a caption makes six, and Read refuses the
// line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto bar = line.find('|', from);
        out.push_back(Trim(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos) return out;
        from = bar + 1;
    }
}

// A picture name makes one file in the folder: letters, digits, '-' and '_' only.
bool FileNameSafe(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

Gallery::Gallery(sw::Engine& engine, std::string dir) : engine_(engine), dir_(std::move(dir)) {
    if (!Read()) return;
    engine_.setInputOverride(true);  // its taps, and the built-in player's, are the only input
    // The earlier sink moves into the new one and runs first, so a line is passed on before it can
    // meet an entry.
    auto earlier = std::move(engine_.onLog);
    engine_.onLog = [this, earlier](const std::string& text) {
        if (earlier) earlier(text);
        OnLog(text);
    };
}

Gallery::~Gallery() = default;

bool Gallery::Read() {
    const std::string path = (std::filesystem::path(dir_) / "shots.txt").string();
    std::ifstream in(path);
    if (!in) {
        error_ = "gallery: cannot read " + path;
        return false;
    }
    std::string heading;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = Trim(line);
        // Tested before the notes, which a heading would otherwise match with its first '#'.
        if (line.rfind("##", 0) == 0) {
            heading = Trim(line.substr(2));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        auto f = Fields(line);
        const std::string where = path + " line " + std::to_string(number) + ": ";
        Entry e{};
        if (f[0] == "shot" && f.size() == 5)
            e.kind = Kind::Shot;
        else if (f[0] == "tap" && f.size() == 4)
            e.kind = Kind::Tap;
        else {
            error_ =
                where +
                "expected \"shot | WHEN | SECONDS | NAME | CAPTION\" or \"tap | WHEN | SECONDS | BUTTON\"";
            return false;
        }
        std::istringstream secs(f[2]);
        // The classic locale keeps the dot as decimal point whatever the global locale is. The eof
        // test refuses trailing text: "1.5" is read to its end, "1.5s" stops at the s.
        secs.imbue(std::locale::classic());
        if (!(secs >> e.delay) || !secs.eof() || e.delay < 0) {
            error_ = where + "\"" + f[2] + "\" is not a number of seconds";
            return false;
        }
        if (f[1].empty() || (e.kind == Kind::Shot && !FileNameSafe(f[3])) || f[3].empty()) {
            error_ = where + "needs a log line (or \"then\") and a name of letters, digits, - and _";
            return false;
        }
        if (f[1] == "then" && entries_.empty()) {
            error_ = where + "the first line needs a log line to wait for, not \"then\"";
            return false;
        }
        e.trigger = f[1] == "then" ? "" : f[1];
        e.name = f[3];
        if (e.kind == Kind::Shot) e.caption = f[4];
        // A heading belongs to the next entry alone. The clear is needed because a moved-from
        // string has no guaranteed content.
        e.heading = std::move(heading);
        heading.clear();
        entries_.push_back(std::move(e));
    }
    if (entries_.empty()) error_ = path + ": lists no pictures";
    return ok();
}

void Gallery::OnLog(const std::string& text) {
    // Each entry waits for its own line after the entry before it was met; "then" entries
    // follow the one before them at once, and one log line may meet several entries.
    const std::string line = Trim(text);
    // The gallery's own lines are passed over, or the report of one picture could meet the next
    // entry.
    if (line.rfind("gallery:", 0) == 0) return;
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_];
        if (e.trigger.empty())
            lastDue_ += e.delay;
        else if (line.rfind(e.trigger, 0) == 0)
            lastDue_ = engine_.time() + e.delay;
        else
            break;
        due_.push_back({next_, lastDue_});
        ++next_;
    }
}

bool Gallery::holdsPlayer() const {
    if (pressing_) return true;
    for (const Due& d : due_)
        if (entries_[d.entry].kind == Kind::Tap) return true;
    return false;
}

void Gallery::BeforeFrame() {
    const float now = engine_.time();
    if (pressing_) {
        if (now >= releaseAt_) {
            engine_.InjectPointer(pressedAt_, false);
            pressing_ = false;
        }
        // Returns in the release frame too, so the next press comes a frame later at the earliest
        // and the two taps stay apart.
        return;
    }
    if (auto d = NextDue(Kind::Tap, now); d != due_.end()) {
        const std::size_t entry = d->entry;
        // Taken off the queue before the press, so a tap that finds no button is logged once and
        // not repeated.
        due_.erase(d);
        Press(entries_[entry]);
    }
}

// Returns the first due entry in list order, even if a later one has been due for longer. The
// small tolerance accepts a frame that falls just short of the time.
std::vector<Gallery::Due>::iterator Gallery::NextDue(Kind kind, float now) {
    for (auto d = due_.begin(); d != due_.end(); ++d)
        if (entries_[d->entry].kind == kind && now >= d->at - 1e-4f) return d;
    return due_.end();
}

void Gallery::Press(const Entry& e) {
    // Any button a person could tap now, also one the built-in player leaves alone.
    sw::SceneObject* o = engine_.FindObject(e.name);
    sw::Collider* col = o ? o->GetComponent<sw::Collider>() : nullptr;
    PlayerSight sight(engine_);
    const sw::Vec2 at = col ? sight.ToScreen(PlayerSight::Centre(col->worldBounds())) : sw::Vec2{};
    // The null tests come first, as the later calls need the object and `at` is only a zero vector
    // without a collider. The last test refuses a button when the pick at its centre finds
    // something else.
    if (!o || !col || !o->GetComponent<sw::Button>() || !PlayerSight::Drawn(*o) ||
        !sw::IsButtonInteractable(o) || engine_.PickCollider(at) != col) {
        engine_.Log("gallery: no button " + e.name + " to tap");
        return;
    }
    engine_.Log("gallery: tap " + e.name);
    engine_.InjectPointer(at, true);
    pressedAt_ = at;
    pressing_ = true;
    releaseAt_ = engine_.time() + kPressFor;
}

void Gallery::AfterFrame() {
    const float now = engine_.time();
    // Erasing invalidates the iterator, so the search starts over after a picture. Several
    // pictures due together are taken from the same frame.
    for (auto d = NextDue(Kind::Shot, now); d != due_.end(); d = NextDue(Kind::Shot, now)) {
        const std::size_t entry = d->entry;
        due_.erase(d);
        Take(entries_[entry]);
    }
    if (!quitAsked_ && next_ == entries_.size() && due_.empty() && !pressing_) {
        quitAsked_ = true;
        engine_.Quit(0, "the gallery is complete");
    }
}

void Gallery::Take(Entry& e) {
    sw::Image frame;
    const std::string file = e.name + ".png";
    if (!engine_.backend().CaptureFrame(frame) ||
        !sw::SavePng(sw::ShrunkTo(frame, kPictureWidth), (std::filesystem::path(dir_) / file).string())) {
        engine_.Log("gallery: could not write " + file);
        return;
    }
    // Set only once the file is saved; Finish reports the pictures still without it.
    e.taken = true;
    engine_.Log("gallery: " + file);
}

bool Gallery::Finish() {
    if (!ok()) return false;
    // Written before the missing pictures are counted, so an incomplete run still gets a page of
    // those it took.
    WriteIndex();
    std::string missed;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Shot && !e.taken) missed += (missed.empty() ? "" : ", ") + e.name;
    if (missed.empty()) return true;
    error_ = "gallery: not taken: " + missed;
    return false;
}

void Gallery::WriteIndex() const {
    std::ofstream out(std::filesystem::path(dir_) / "index.md");
    out << "# Gallery\n\n"
           "One round of the game as the built-in player plays it, a picture at each key moment.\n"
           "Made with `./build/slimeworks --gallery docs/gallery`, which plays the round headless\n"
           "and takes the pictures that `shots.txt` lists; change that list to change the pictures.\n";
    for (const Entry& e : entries_) {
        // Written before the filter below, so a heading that precedes a tap or a missed picture
        // still appears.
        if (!e.heading.empty()) out << "\n## " << e.heading << "\n";
        if (e.kind != Kind::Shot || !e.taken) continue;
        out << "\n![" << e.name << "](" << e.name << ".png)\n\n" << e.caption << "\n";
    }
}
