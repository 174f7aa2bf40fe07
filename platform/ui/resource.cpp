// Parser of the resource text format (see README.md). Every step returns false on the
// first fault and leaves its line and text in an Err.
#include "platform/ui/resource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "platform/ui/resource_syntax.h"

namespace ui::res {

using namespace detail;

// Linear search that returns the first panel with this id, or nullptr. Ids are set by
// NumberByName, so this is meaningful only after Parse has succeeded.
const PanelDef* File::FindPanel(int resourceId) const {
    for (const auto& p : panels)
        if (p.resourceId == resourceId)
            return &p;
    return nullptr;
}

// Same search by constant name; CheckConstants uses it to confirm that a panel's menubar exists.
const MenuBarDef* File::FindBar(const std::string& name) const {
    for (const auto& b : bars)
        if (b.name == name)
            return &b;
    return nullptr;
}

namespace {

// A part's name: a plain file name beside the resource, so a part can neither leave
// the resource's folder nor name a header the generator could not write.
bool IsPartName(const std::string& name) {
    // The name needs at least one character before ".uir", and only letters, digits, '_' and '-'
    // there. "probe-2.uir" passes; ".uir", "a.b.uir" and "../x.uir" fail.
    const std::string ext = ".uir";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    return std::all_of(
        name.begin(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// "<folder of the resource>/<part>", as messages name the part.
std::string PartSource(const std::string& fileName, const std::string& part) {
    // For example, "res/main.uir" with part "p.uir" gives "res/p.uir", and a name with no slash
    // gives the part alone. ParseFile passes an empty part to get just the folder.
    const auto slash = fileName.find_last_of('/');
    return slash == std::string::npos ? part : fileName.substr(0, slash + 1) + part;
}

// There is one Parser per text: the resource and each included part each get their own, all
// writing into the same File and Err. pos is the cursor each Parse method advances through its
// block, so it returns with pos just past its own "end".
struct Parser {
    const std::vector<Line>& lines;
    std::size_t pos = 0;
    File* file;
    Err* e;
    // Index into file->sources of the text being read. It is stored in every def created here, and
    // Err is set back to it after a part.
    int source = 0;
    // Set for the resource itself; parts include nothing further.
    const ReadPart* readPart = nullptr;

    // Unknown keys fail rather than being ignored. top and left also accept the word center, which
    // is stored as kAutoCenter instead of a number.
    bool PanelProp(const Prop& pr, PanelDef* p) {
        const std::string& k = pr.key;
        if (k == "title")
            return StringOf(pr, &p->title, e);
        if (k == "top" || k == "left") {
            int* target = k == "top" ? &p->top : &p->left;
            if (pr.value.kind == Token::kWord && pr.value.text == "center") {
                *target = kAutoCenter;
                return true;
            }
            return IntOf(pr, target, e);
        }
        if (k == "height")
            return IntOf(pr, &p->height, e);
        if (k == "width")
            return IntOf(pr, &p->width, e);
        if (k == "callback") {
            p->callbackLine = pr.line;
            return NameOf(pr, &p->callbackName, e);
        }
        if (k == "menubar") {
            p->menuBarLine = pr.line;
            return NameOf(pr, &p->menuBarName, e);
        }
        if (k == "movable")
            return BoolOf(pr, &p->movable, e);
        if (k == "sizable")
            return BoolOf(pr, &p->sizable, e);
        if (k == "titlebar")
            return BoolOf(pr, &p->titleBarVisible, e);
        if (k == "dimmed")
            return BoolOf(pr, &p->dimmed, e);
        // Keys that IsNumberedAttr accepts are collected in extra.
        if (IsNumberedAttr(pr))
            return NumberedAttr(pr, &p->extra, e);
        return Fail(e, pr.line, "unknown panel property \"" + k + "\"");
    }

    bool ParsePanel(const Line& head) {
        const auto& t = head.tokens;
        // A panel line needs an identifier word after "panel"; its properties start at token 2.
        if (t.size() < 2 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
            return Fail(e, head.line, "expected: panel <CONSTANT> [property=value ...]");
        PanelDef p;
        p.source = source;
        p.line = head.line;
        p.name = t[1].text;
        std::vector<Prop> props;
        TRY(Props(head, 2, &props, e));
        for (const Prop& pr : props)
            TRY(PanelProp(pr, &p));
        // The size is checked after all properties are read, so they may appear in any order.
        if (p.height <= 0 || p.width <= 0)
            return Fail(e, head.line, "panel height and width must be above 0");
        // Control names must be unique within one panel. The same name may appear in two panels,
        // because the generated constants are prefixed with the panel name.
        std::set<std::string> names;
        ControlDef* current = nullptr;
        for (;;) {
            // If the lines run out before "end", the fault is reported at the panel's head line.
            if (pos >= lines.size())
                return Fail(e, head.line, "panel " + p.name + " has no \"end\"");
            const Line& l = lines[pos++];
            // tokens[0] is indexed without a check, so every Line from Tokenise must hold at least
            // one token.
            const std::string& kw = l.tokens[0].text;
            if (l.tokens[0].kind != Token::kWord)
                return Fail(e, l.line, "expected a keyword");
            if (kw == "end") {
                if (l.tokens.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                // The last control is finished before the panel is stored.
                TRY(FinishControl(current, e));
                break;
            }
            if (kw == "control") {
                // The previous control is finished before push_back, because push_back may move
                // the vector's elements and leave current pointing at freed storage.
                TRY(FinishControl(current, e));
                ControlDef c;
                TRY(ParseControl(l, &c, e));
                if (!names.insert(c.data.name).second)
                    return Fail(e, l.line,
                                "control " + c.data.name + " appears twice in " + p.name);
                p.controls.push_back(std::move(c));
                current = &p.controls.back();
            } else if (kw == "item") {
                // An item line belongs to the control opened most recently by a control line.
                TRY(ParseItem(l, current, e));
            } else {
                return Fail(e, l.line, "unknown keyword \"" + kw + "\" in panel " + p.name);
            }
        }
        file->panels.push_back(std::move(p));
        return true;
    }

    bool ItemProps(const Line& l, MenuEntry* entry) {
        std::vector<Prop> props;
        // An item line's properties start after "item", its name and its label, at token 3.
        TRY(Props(l, 3, &props, e));
        for (const Prop& pr : props) {
            if (pr.key == "shortcut")
                TRY(KeyOf(pr, &entry->shortcut, e));
            else if (pr.key == "callback")
                TRY(NameOf(pr, &entry->callbackName, e));
            else if (pr.key == "checked")
                TRY(BoolOf(pr, &entry->checked, e));
            else if (pr.key == "dimmed")
                TRY(BoolOf(pr, &entry->dimmed, e));
            else
                return Fail(e, pr.line, "unknown menu property \"" + pr.key + "\"");
        }
        return true;
    }

    // Entries of one menu or submenu until its "end".
    bool ParseEntries(MenuBarDef& bar, int parent, const std::string& prefix, int headLine,
                      std::set<std::string>& names, int& nextId) {
        // Recursive: a submenu line calls back in with a longer prefix and returns after that
        // submenu's "end", and this loop then resumes with the parent's entries. names and nextId
        // are shared across all levels of one bar.
        for (;;) {
            if (pos >= lines.size())
                return Fail(e, headLine, "menu has no \"end\"");
            const Line& l = lines[pos++];
            const auto& t = l.tokens;
            const std::string& kw = t[0].text;
            if (t[0].kind != Token::kWord)
                return Fail(e, l.line, "expected a keyword");
            if (kw == "end") {
                if (t.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                return true;
            }
            MenuEntryDef d;
            d.line = l.line;
            d.entry.parent = parent;
            // A separator may have no name. It still takes an id but skips the duplicate check, so
            // several unnamed separators are allowed.
            if (kw == "separator") {
                d.entry.kind = MenuEntryKind::kSeparator;
                if (t.size() > 2)
                    return Fail(e, l.line, "expected: separator [NAME]");
                if (t.size() == 2) {
                    if (t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
                        return Fail(e, l.line, "separator name must be a name");
                    d.entry.name = prefix + t[1].text;
                }
                d.entry.id = nextId++;
                if (!d.entry.name.empty() && !names.insert(d.entry.name).second)
                    return Fail(e, l.line, "menu entry " + d.entry.name + " appears twice");
                bar.entries.push_back(d);
                continue;
            }
            if (kw != "item" && kw != "submenu")
                return Fail(e, l.line, "unknown keyword \"" + kw + "\" in a menu");
            if (t.size() < 3 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text) ||
                t[2].kind != Token::kString)
                return Fail(e, l.line, "expected: " + kw + " <NAME> \"<label>\" [property ...]");
            d.entry.kind = MenuEntryKind::kItem;
            // Names carry their path. In menu FILE the item NEW becomes FILE_NEW, and inside
            // submenu FILE_OPEN the item X becomes FILE_OPEN_X.
            d.entry.name = prefix + t[1].text;
            d.entry.label = t[2].text;
            TRY(ItemProps(l, &d.entry));
            d.entry.id = nextId++;
            if (!names.insert(d.entry.name).second)
                return Fail(e, l.line, "menu entry " + d.entry.name + " appears twice");
            // at records where the item sits, because d is copied into the vector and it is that
            // copy which must learn the submenu's id.
            std::size_t at = bar.entries.size();
            bar.entries.push_back(d);
            // A submenu adds two entries: the item that opens it, and a submenu entry parented to
            // that item from which the nested entries hang. For example: menu FILE gets id 2, item
            // OPEN 3, FILE_OPEN_SUBMENU 4, and the first nested item 5.
            if (kw == "submenu") {
                // shortcut is tested for truth, so any shortcut that is set counts.
                if (!d.entry.callbackName.empty() || d.entry.shortcut)
                    return Fail(e, l.line,
                                "an item that opens a submenu has no callback or shortcut");
                MenuEntryDef sub;
                sub.line = l.line;
                sub.entry.kind = MenuEntryKind::kSubmenu;
                sub.entry.parent = d.entry.id;
                sub.entry.id = nextId++;
                sub.entry.name = d.entry.name + "_SUBMENU";
                bar.entries[at].entry.submenu = sub.entry.id;
                bar.entries.push_back(sub);
                TRY(ParseEntries(bar, sub.entry.id, d.entry.name + "_", l.line, names, nextId));
            }
        }
    }

    bool ParseMenuBar(const Line& head) {
        const auto& t = head.tokens;
        // Exactly two tokens are required, so a menubar line takes no properties.
        if (t.size() != 2 || t[1].kind != Token::kWord || !IsIdentifier(t[1].text))
            return Fail(e, head.line, "expected: menubar <CONSTANT>");
        MenuBarDef bar;
        bar.source = source;
        bar.line = head.line;
        bar.name = t[1].text;
        std::set<std::string> names;
        // Ids start at 2 and run over the whole bar in line order, counting menus and entries
        // alike.
        int nextId = 2;
        for (;;) {
            if (pos >= lines.size())
                return Fail(e, head.line, "menubar " + bar.name + " has no \"end\"");
            const Line& l = lines[pos++];
            const auto& lt = l.tokens;
            if (lt[0].kind == Token::kWord && lt[0].text == "end") {
                if (lt.size() != 1)
                    return Fail(e, l.line, "\"end\" stands alone");
                break;
            }
            // Between a menubar and its end only menu lines may stand; items must sit inside a
            // menu.
            if (lt[0].kind != Token::kWord || lt[0].text != "menu" || lt.size() < 3 ||
                lt[1].kind != Token::kWord || !IsIdentifier(lt[1].text) ||
                lt[2].kind != Token::kString)
                return Fail(e, l.line, "expected: menu <NAME> \"<label>\" [dimmed]");
            MenuEntryDef m;
            m.line = l.line;
            m.entry.kind = MenuEntryKind::kMenu;
            m.entry.name = lt[1].text;
            m.entry.label = lt[2].text;
            std::vector<Prop> props;
            TRY(Props(l, 3, &props, e));
            for (const Prop& pr : props) {
                // dimmed is the only property a menu accepts.
                if (pr.key == "dimmed")
                    TRY(BoolOf(pr, &m.entry.dimmed, e));
                else
                    return Fail(e, pr.line, "unknown menu property \"" + pr.key + "\"");
            }
            m.entry.id = nextId++;
            if (!names.insert(m.entry.name).second)
                return Fail(e, l.line, "menu " + m.entry.name + " appears twice");
            bar.entries.push_back(m);
            TRY(ParseEntries(bar, m.entry.id, m.entry.name + "_", l.line, names, nextId));
        }
        file->bars.push_back(std::move(bar));
        return true;
    }

    // include "<part>.uir": the part's panels and menu bars join the resource here.
    bool Include(const Line& l) {
        const auto& t = l.tokens;
        if (t.size() != 2 || t[1].kind != Token::kString)
            return Fail(e, l.line, "expected: include \"<part>.uir\"");
        const std::string& name = t[1].text;
        // readPart is null for the top text when no reader was given (source 0), and always null
        // inside a part, which gives the two messages.
        if (!readPart)
            return Fail(e, l.line,
                        source == 0 ? "cannot read included parts here"
                                    : "a part cannot include further parts");
        if (!IsPartName(name))
            return Fail(e, l.line,
                        "part \"" + name +
                            "\" must be a file name of letters, digits, '_' or '-' ending in .uir");
        // parts lists every part read so far, so a second include of the same name is refused.
        if (std::find(file->parts.begin(), file->parts.end(), name) != file->parts.end())
            return Fail(e, l.line, "part " + name + " is included twice");
        std::string text, why;
        // When ParseFile supplies the reader, why is "cannot open" or "cannot read". This gives,
        // for example, "cannot open the included part p.uir".
        if (!(*readPart)(name, &text, &why))
            return Fail(e, l.line, why + " the included part " + name);
        file->parts.push_back(name);
        // The part's path is formed beside sources[0], the name messages use for the resource.
        file->sources.push_back(PartSource(file->sources[0], name));
        std::vector<Line> partLines;
        // Err points at the part before it is tokenised, so any fault inside reports the part's
        // path. It stays there on failure and is set back only on success.
        e->source = static_cast<int>(file->sources.size() - 1);
        TRY(Tokenise(text, &partLines, e));
        // The part's parser gets a null reader, which refuses nested includes.
        Parser part{partLines, 0, file, e, e->source, nullptr};
        TRY(part.Run());
        e->source = source;
        return true;
    }

    bool Run() {
        while (pos < lines.size()) {
            const Line& l = lines[pos++];
            const Token& kw = l.tokens[0];
            if (kw.kind == Token::kWord && kw.text == "panel")
                TRY(ParsePanel(l));
            else if (kw.kind == Token::kWord && kw.text == "menubar")
                TRY(ParseMenuBar(l));
            else if (kw.kind == Token::kWord && kw.text == "include")
                TRY(Include(l));
            else
                return Fail(
                    e, l.line,
                    "expected \"panel\", \"menubar\" or \"include\", found \"" + kw.text + "\"");
        }
        return true;
    }
};

// Resource ids follow the alphabetical order of the constants, from 1.
template <class Def>
bool NumberByName(std::vector<Def>& defs, const char* what, Err* e) {
    // Sorts pointers, leaving defs in file order, and numbers them by name. Panels MAIN, ABOUT and
    // SETUP get ABOUT 1, MAIN 2 and SETUP 3, wherever they were written.
    std::vector<Def*> sorted;
    for (auto& d : defs)
        sorted.push_back(&d);
    std::sort(sorted.begin(), sorted.end(), [](Def* a, Def* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Sorting puts equal names side by side, so one comparison with the neighbour finds every
        // repeat, including one between the resource and a part.
        if (i > 0 && sorted[i]->name == sorted[i - 1]->name) {
            // Of the two, the one in the later file (the resource, then its parts in
            // include order), else the later line, is the one that repeats.
            const Def* later = std::max(sorted[i], sorted[i - 1], [](const Def* a, const Def* b) {
                return std::pair(a->source, a->line) < std::pair(b->source, b->line);
            });
            e->source = later->source;
            return Fail(e, later->line,
                        std::string(what) + " " + sorted[i]->name + " appears twice");
        }
        sorted[i]->resourceId = static_cast<int>(i + 1);
    }
    return true;
}

// Every generated constant must be unique; every menu bar a panel names must exist.
bool CheckConstants(const File& f, Err* e) {
    // Generated constants are each bar or panel name, plus that name joined by "_" to each entry
    // or control name. Separate defs can still collide: panel A with control B_C and panel A_B
    // with control C both give A_B_C.
    std::set<std::string> constants;
    auto add = [&](const std::string& name, int source, int line) {
        if (constants.insert(name).second)
            return true;
        e->source = source;
        return Fail(e, line, "constant " + name + " used twice");
    };
    // Bars are registered before panels, so a clash between a bar and a panel is reported at the
    // panel's line.
    for (const auto& b : f.bars) {
        TRY(add(b.name, b.source, b.line));
        for (const auto& d : b.entries)
            if (!d.entry.name.empty())
                TRY(add(b.name + "_" + d.entry.name, b.source, d.line));
    }
    for (const auto& p : f.panels) {
        TRY(add(p.name, p.source, p.line));
        for (const auto& c : p.controls)
            TRY(add(p.name + "_" + c.data.name, p.source, c.line));
        // This runs after all parts are parsed, so a panel may name a bar defined in another part.
        if (!p.menuBarName.empty() && !f.FindBar(p.menuBarName)) {
            e->source = p.source;
            return Fail(e, p.menuBarLine, "menubar " + p.menuBarName + " is not defined");
        }
    }
    return true;
}

bool ParseAll(const std::string& text, const ReadPart& readPart, File* f, Err* e) {
    std::vector<Line> lines;
    TRY(Tokenise(text, &lines, e));
    // An empty reader becomes a null pointer, so any include in this text fails with "cannot read
    // included parts here".
    Parser p{lines, 0, f, e, 0, readPart ? &readPart : nullptr};
    TRY(p.Run());
    // Numbering runs only after every part has joined, so ids span the resource and all parts.
    // Duplicate panel or bar names across them are caught here, not while parsing.
    TRY(NumberByName(f->panels, "panel", e));
    TRY(NumberByName(f->bars, "menubar", e));
    return CheckConstants(*f, e);
}

}  // namespace

bool Parse(const std::string& text, const std::string& fileName, File* out, std::string* error,
           const ReadPart& readPart) {
    File f;
    // sources[0] is the name that messages use for the resource; parts append theirs.
    f.sources.push_back(fileName);
    Err e;
    // out is assigned only on success and keeps its old contents on failure. error may be null;
    // otherwise it gets "name:line: message", with the name chosen by e.source.
    if (!ParseAll(text, readPart, &f, &e)) {
        if (error)
            *error = f.sources[e.source] + ":" + std::to_string(e.line) + ": " + e.message;
        return false;
    }
    *out = std::move(f);
    return true;
}

namespace {

// The whole file; false with "cannot open" or "cannot read" in *why.
bool ReadText(const std::string& path, std::string* text, std::string* why) {
    // Binary mode keeps the bytes exactly as they are, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot open";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // bad() marks a read error. An empty file still succeeds, with empty text.
    if (in.bad()) {
        *why = "cannot read";
        return false;
    }
    *text = ss.str();
    return true;
}

}  // namespace

// path is what gets opened; fileName is what messages and sources[0] show. Parts are therefore
// read beside path but named beside fileName.
bool ParseFile(const std::string& path, const std::string& fileName, File* out,
               std::string* error) {
    std::string text, why;
    if (!ReadText(path, &text, &why)) {
        if (error)
            *error = fileName + ": " + why + " the resource file";
        return false;
    }
    // This is empty when path has no slash, so parts are then opened relative to the working
    // directory.
    const std::string folder = PartSource(path, "");
    // Captures folder by reference, which holds because Parse finishes before folder leaves scope.
    const ReadPart readPart = [&folder](const std::string& name, std::string* partText,
                                        std::string* partWhy) {
        return ReadText(folder + name, partText, partWhy);
    };
    return Parse(text, fileName, out, error, readPart);
}

}  // namespace ui::res
