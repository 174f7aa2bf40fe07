// The blocking pop-ups of the Qt backend: messages, the file dialog, pop-up menus.
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/ui.h"

namespace ui::qt {

// Shows a single OK button that both Enter and Escape choose. The answer is always 1, so it is
// dropped.
void QtBackend::MessagePopup(const std::string& title, const std::string& text) {
    GenericPopupSpec spec;
    spec.title = title;
    spec.text = text;
    spec.buttons = {"OK"};
    spec.enterButton = 1;
    spec.escapeButton = 1;
    (void)GenericMessagePopup(spec);
}

// Returns the 1-based number of the chosen button. The dialog is reopened until some button is
// chosen, so with no Escape button the close box cannot end it.
int QtBackend::GenericMessagePopup(const GenericPopupSpec& spec) {
    // Brings the model's pending marks to the widgets first, so ActiveWindow below sees the
    // windows as the model has them.
    Sync();
    QDialog dlg(ActiveWindow());
    dlg.setWindowTitle(QString::fromUtf8(spec.title));
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setMinimumWidth(260);
    auto* lay = new QVBoxLayout(&dlg);
    auto* text = new QLabel(QString::fromUtf8(spec.text), &dlg);
    text->setTextFormat(Qt::PlainText);
    text->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    int answer = 0;
    std::vector<QPushButton*> buttons;
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        auto* b = new QPushButton(MnemonicText(spec.buttons[i]), &dlg);
        int number = static_cast<int>(i) + 1;
        // Keeps the focused button from becoming the default. Only `enterButton` is the default,
        // and the key filter below picks the button for Enter in any case.
        b->setAutoDefault(false);
        b->setDefault(number == spec.enterButton);
        // Capturing `answer` and `dlg` by reference is fine here: the buttons can only be clicked
        // while `dlg.exec()` runs inside this function.
        QObject::connect(b, &QPushButton::clicked, &dlg, [&answer, &dlg, number] {
            answer = number;
            dlg.accept();
        });
        row->addWidget(b);
        buttons.push_back(b);
    }
    row->addStretch();
    lay->addLayout(row);
    // Maps Return/Enter to `enter` and Escape to `escape`. Returning true for these keys also
    // keeps QDialog's own default-button and Escape handling from acting, so this mapping is the
    // only one.
    struct Keys : QObject {
        int enter = 0, escape = 0;
        int* answer = nullptr;
        QDialog* dlg = nullptr;
        bool eventFilter(QObject*, QEvent* ev) override {
            if (ev->type() != QEvent::KeyPress)
                return false;
            int k = static_cast<QKeyEvent*>(ev)->key();
            int pick = (k == Qt::Key_Return || k == Qt::Key_Enter) ? enter
                       : k == Qt::Key_Escape                       ? escape
                                                                   : -1;
            if (pick < 0)
                return false;
            if (pick > 0) {
                *answer = pick;
                dlg->accept();
            }
            return true;  // Enter/Escape without a button do nothing
        }
    } keys;
    keys.enter = spec.enterButton;
    keys.escape = spec.escapeButton;
    keys.answer = &answer;
    keys.dlg = &dlg;
    dlg.installEventFilter(&keys);
    // A key press reaches the focused widget first, so the filter is installed on every button as
    // well as on the dialog.
    for (QPushButton* b : buttons)
        b->installEventFilter(&keys);
    // A `focusButton` of 0 or beyond the button count leaves the focus where Qt puts it.
    if (spec.focusButton >= 1 && spec.focusButton <= static_cast<int>(buttons.size()))
        buttons[static_cast<std::size_t>(spec.focusButton - 1)]->setFocus();
    // Example: escapeButton 2 and the close box is clicked, so `answer` becomes 2 and the loop
    // ends. With escapeButton 0, `answer` stays 0 and the dialog opens again.
    for (;;) {
        dlg.exec();
        if (answer <= 0 && spec.escapeButton > 0)
            answer = spec.escapeButton;  // the close box counts as Escape
        if (answer > 0)
            break;
    }
    // A modal dialog has just gone, so the window in front is activated again, as ActivateFront
    // describes.
    ActivateFront(0);
    return answer;
}

// Result 0 means cancelled or nothing chosen. Result 1 means the path exists, and 2 means a new
// name. The path comes back with native separators.
FileSelectAnswer QtBackend::FileSelectPopup(const FileSelectSpec& spec) {
    Sync();
    QFileDialog dlg(ActiveWindow(), QString::fromUtf8(spec.title));
    // The header tuning below looks up Qt's own tree view, and the label texts are set on Qt's own
    // dialog widgets.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.setWindowModality(Qt::ApplicationModal);
    bool save = spec.button == FileButton::kSave;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save and OK accept a name that does not exist yet. Load and Select require an existing file.
    dlg.setFileMode(save || spec.button == FileButton::kOk ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
    // A read-only model offers no way to make a folder.
    if (!spec.allowMakeDirectory)
        dlg.setOption(QFileDialog::ReadOnly);
    QString dir = spec.defaultDirectory.empty() ? QDir::currentPath()
                                                : QString::fromUtf8(spec.defaultDirectory);
    dlg.setDirectory(dir);
    // Example: spec "*.dmo" and types "*.dmo;*.txt" give "*.dmo", "*.txt" and, unless restricted,
    // the all-files entry. The repeated pattern is not added twice.
    QStringList filters;
    QString pattern = QString::fromUtf8(spec.defaultFileSpec);
    // A pattern is its own description: "*.dmo", not "*.dmo (*.dmo)".
    if (!pattern.isEmpty())
        filters << pattern;
    for (const QString& t : QString::fromUtf8(spec.typeList).split(';', Qt::SkipEmptyParts))
        if (t.trimmed() != pattern)
            filters << t.trimmed();
    if (!spec.restrictToExtension)
        filters << QStringLiteral("Alle Dateien (*)");
    dlg.setNameFilters(filters);
    // "*.dmo" gives the suffix "dmo", which is added to a name typed without one. "*.*" (suffix
    // "*") or an empty pattern set no suffix.
    QString ext = QFileInfo(pattern).suffix();
    if (!ext.contains('*') && !ext.isEmpty())
        dlg.setDefaultSuffix(ext);
    switch (spec.button) {
        case FileButton::kSave:
            dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
            break;
        case FileButton::kLoad:
            dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Laden"));
            break;
        case FileButton::kSelect:
            dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
            break;
        case FileButton::kOk:
            dlg.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
            break;
    }
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    // Room for the German column titles and a folder's type ("Verzeichnis"): the
    // name takes what the others leave.
    dlg.resize(760, 460);
    if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    bool accepted = dlg.exec() == QDialog::Accepted;
    ActivateFront(0);
    if (!accepted || dlg.selectedFiles().isEmpty())
        return {0, {}};
    QString path = dlg.selectedFiles().first();
    FileSelectAnswer a;
    a.path = QDir::toNativeSeparators(path).toStdString();
    // Checked after the dialog closes: in save mode the name may not exist yet, which gives result
    // 2.
    a.result = QFileInfo::exists(path) ? 1 : 2;
    return a;
}

// Returns the id of the chosen entry. It returns 0 when the bar is unknown, the menu is dismissed,
// or an action without an id is triggered.
int QtBackend::RunPopupMenu(int menuBar, int menu, int panel, int top, int left) {
    Sync();
    const MenuBar* bar = FindMenuBar(menuBar);
    if (!bar)
        return 0;
    QMenu qm;
    int chosen = 0;
    // Only actions that BuildMenu records get an id, so the disabled title added below can never
    // be returned.
    std::map<QAction*, int> ids;
    // The menu's title heads it ("Zeitbasis"), as the window's menus carry theirs in the
    // bar: a bold entry that cannot be chosen, and a line.
    if (auto me = bar->entries.find(menu); me != bar->entries.end() && !me->second.label.empty()) {
        QAction* title = qm.addAction(MnemonicText(me->second.label));
        title->setEnabled(false);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        qm.addSeparator();
    }
    BuildMenu(*bar, menu, &qm, &ids, nullptr);
    QAction* a = nullptr;
    QWidget* client = PanelClient(panel);
    // `left`/`top` are in the panel's point units, scaled by PointScale and mapped to screen
    // coordinates. A panel without a client widget opens the menu at the mouse.
    QPoint at =
        client ? client->mapToGlobal(Scaled(QPoint(left, top), PointScale(panel))) : QCursor::pos();
    a = qm.exec(at);
    if (a && ids.count(a))
        chosen = ids[a];
    return chosen;
}

// The search order is: the window of the innermost visible pop-up, then Qt's active window, then
// the first visible top-level panel frame. It returns nullptr when none is found, and the dialogs
// then have no parent.
QWidget* QtBackend::ActiveWindow() {
    for (auto it = PopupStack().rbegin(); it != PopupStack().rend(); ++it)
        if (PanelView* v = View(*it); v && v->frame && v->frame->isVisible())
            return v->frame->window();
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (int h : PanelHandles())
        if (PanelView* v = View(h); v && v->topLevel && v->frame && v->frame->isVisible())
            return v->frame;
    return nullptr;
}

}  // namespace ui::qt
