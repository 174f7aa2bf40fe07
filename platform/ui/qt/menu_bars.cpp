// The menu bars of the Qt backend's windows, built from the model's menu bars.
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/ui.h"

namespace ui::qt {

// Encodes the structure of a menu bar: each entry's id, kind, parent, submenu and shortcut, plus
// the order of the top-level menus. Labels, the dimmed state and check marks are left out, so
// changes to those are applied to the existing actions instead of rebuilding the bar.
std::string QtBackend::MenuSignature(const MenuBar& b) const {
    std::string s;
    for (auto& [id, e] : b.entries)
        s += std::to_string(id) + ':' + std::to_string(static_cast<int>(e.kind)) + ':' +
             std::to_string(e.parent) + ':' + std::to_string(e.submenu) + ':' +
             std::to_string(e.shortcut) + ';';
    for (int m : b.menus)
        s += std::to_string(m) + ',';
    return s;
}

// Fills `menu` with the children of entry `id`, recursing into submenus. Missing children and
// entries of other kinds are skipped. Only leaf actions get a shortcut. Either map may be null;
// byId collects every action, including those that open submenus.
void QtBackend::BuildMenu(const MenuBar& b, int id, QMenu* menu, std::map<QAction*, int>* ids,
                          std::map<int, QAction*>* byId) {
    auto it = b.entries.find(id);
    if (it == b.entries.end())
        return;
    for (int child : it->second.children) {
        auto ce = b.entries.find(child);
        if (ce == b.entries.end())
            continue;
        const MenuEntry& e = ce->second;
        if (e.kind == MenuEntryKind::kSeparator) {
            menu->addSeparator();
            continue;
        }
        if (e.kind != MenuEntryKind::kItem)
            continue;
        QAction* a;
        if (e.submenu) {
            QMenu* sub = menu->addMenu(MnemonicText(e.label));
            BuildMenu(b, e.submenu, sub, ids, byId);
            a = sub->menuAction();
        } else {
            a = menu->addAction(MnemonicText(e.label));
            a->setShortcut(KeySequenceFromCode(e.shortcut));
        }
        a->setEnabled(!e.dimmed);
        // An action is checkable only while its entry is checked, so unchecked items show no check
        // box.
        a->setCheckable(e.checked);
        a->setChecked(e.checked);
        if (ids)
            (*ids)[a] = child;
        if (byId)
            (*byId)[child] = a;
    }
}

// Gives every top-level menu title a Qt mnemonic. First it collects the letters already claimed by
// "__" marks in menu titles and in the panel's control labels. Each title without a mark then gets
// the first letter or digit that is still free. For example, with "File" and then "Format", the
// titles become "&File" and "F&ormat".
std::map<int, QString> QtBackend::MenuTitles(const MenuBar& b, const Panel& p) {
    std::map<int, QString> titles;
    std::set<QChar> used;
    auto markOf = [&used](const std::string& label) {
        if (auto mark = label.find("__"); mark != std::string::npos && mark + 2 < label.size())
            used.insert(QString::fromUtf8(label.substr(mark + 2)).front().toUpper());
    };
    for (int m : b.menus)
        if (auto e = b.entries.find(m); e != b.entries.end())
            markOf(e->second.label);
    for (const auto& [id, c] : p.controls)
        markOf(c->label);
    for (int m : b.menus) {
        auto e = b.entries.find(m);
        if (e == b.entries.end())
            continue;
        QString title = MnemonicText(e->second.label);
        if (e->second.label.find("__") == std::string::npos) {
            for (qsizetype i = 0; i < title.size(); ++i) {
                QChar c = title[i].toUpper();
                if (title[i].isLetterOrNumber() && !used.count(c)) {
                    used.insert(c);
                    title.insert(i, '&');
                    break;
                }
            }
        }
        titles[m] = title;
    }
    return titles;
}

// Rebuilds the bar when there is none yet, when the panel now uses another bar, or when the
// signature has changed. Otherwise, and also after a rebuild, the loop at the end refreshes texts,
// enabled state and check marks. With no menu bar, the bar and its bookkeeping are dropped;
// deleting a null pointer does nothing.
void QtBackend::ApplyMenuBar(PanelView& v, const Panel& p) {
    const MenuBar* b = p.menuBar ? FindMenuBar(p.menuBar) : nullptr;
    if (!b) {
        delete v.menuBar.data();
        v.menuBarHandle = 0;
        v.actions.clear();
        v.menuSignature.clear();
        return;
    }
    std::string sig = MenuSignature(*b);
    if (!v.menuBar || v.menuBarHandle != b->handle || sig != v.menuSignature) {
        delete v.menuBar.data();
        v.actions.clear();
        v.menuBar = new QMenuBar(v.frame);
        // Keeps the bar inside the window frame instead of a platform-wide menu bar.
        v.menuBar->setNativeMenuBar(false);
        // Index 0 places the bar above the frame's other widgets; this requires the frame's layout
        // to be a QVBoxLayout.
        static_cast<QVBoxLayout*>(v.frame->layout())->insertWidget(0, v.menuBar);
        v.menuBar->show();
        v.menuBarHandle = b->handle;
        v.menuSignature = sig;
        std::map<int, QString> titles = MenuTitles(*b, p);
        for (int m : b->menus) {
            auto e = b->entries.find(m);
            if (e == b->entries.end())
                continue;
            QMenu* menu = v.menuBar->addMenu(titles[m]);
            // The top menu's own action is stored too, so the refresh loop can reset its title.
            v.actions[m] = menu->menuAction();
            BuildMenu(*b, m, menu, nullptr, &v.actions);
        }
        // Handles, not pointers, are captured. The bar is looked up again when an item is
        // triggered, so a bar that no longer exists is only skipped.
        int panel = p.handle, bar = b->handle;
        for (auto& entry : v.actions) {
            int item = entry.first;
            QAction* a = entry.second;
            // With `a` as the context object, the connection ends when the action is destroyed.
            QObject::connect(a, &QAction::triggered, a, [panel, bar, item, a] {
                // The check mark is the program's: undo Qt's own toggle.
                const MenuBar* mb = FindMenuBar(bar);
                if (mb && mb->entries.count(item)) {
                    QSignalBlocker block(a);
                    a->setChecked(mb->entries.at(item).checked);
                }
                Post({.kind = InputEvent::Kind::kMenu,
                      .panel = panel,
                      .menuBar = bar,
                      .item = item});
            });
        }
    }
    // Recomputed on every call, because the controls' "__" marks can change without any change to
    // the menu signature.
    std::map<int, QString> titles = MenuTitles(*b, p);
    for (auto& [id, a] : v.actions) {
        const MenuEntry& e = b->entries.at(id);
        QSignalBlocker block(a);
        // Only top-level menus have an entry in `titles`; items and submenus use their own label.
        a->setText(titles.count(id) ? titles[id] : MnemonicText(e.label));
        a->setEnabled(!e.dimmed);
        a->setCheckable(e.checked);
        a->setChecked(e.checked);
    }
}

}  // namespace ui::qt
