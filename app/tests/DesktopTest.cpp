// The program on a desktop as its users meet it: the real resource in the Qt window
// (offscreen), real key and mouse events, a German locale. What is checked is what the
// user sees and what reaches the files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolTip>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Programm.h"
#include "app/tests/ProgramFiles.h"
#include "app/tests/WindowButtons.h"
#include "characteristic/KennlinienAnsicht.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "dmv7rsteuerung.h"
#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Einstellungsdatei.h"
#include "frame/Fehleranzeige.h"
#include "frame/Fenstermodule.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/model.h"
#include "platform/ui/progress.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/real_input.h"
#include "platform/ui/qt/widgets.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/Testkonfiguration.h"

namespace fs = std::filesystem;
using namespace ui::qt::testing;

namespace {

class Desktop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Qt takes the desktop's locale from here on, as it does for the program.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        ASSERT_EQ(ui::qt::Initialize(0, nullptr), 0);
    }

    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(dir_.path());
        dmv7test::CopyProgramFiles(dir_.path());
        // A settings file with the test configuration, so no pop-up about a missing one
        // comes first.
        dmv7test::Spit(kEinstellungsdatei, "[com]\nport = -1\n" + dmv7test::TestkonfigAbschnitt());
        FenstermoduleAnmelden();
        static char name[] = "dmv7r-steuerung";
        char* argv[] = {name, nullptr};
        ASSERT_EQ(SteuerungStarten(1, argv), 0);
        ASSERT_EQ(ui::DisplayPanel(gMainpanel), 0);
        Settle();
        ui::qt::PanelWidget(gMainpanel)->activateWindow();
        Settle();
    }

    void TearDown() override {
        if (gMainpanel > 0) {
            SteuerungBeenden();
        }
        ComPanelZuruecksetzen();
        FenstermoduleZuruecksetzen();
        SteuerungZuruecksetzen();
        gHilfeAktiv = 0;
        (void)ui::SetMouseCursor(ui::cursor::kNormal);
        ui::ResetUserInterface();
        fs::current_path(before_);
    }

    static QWidget* Widget(int panel, int control) {
        ui::qt::SyncNow();
        return ui::qt::ControlWidget(panel, control);
    }
    static void ClickOn(int panel, int control) { Click(Widget(panel, control)); }
    static QWindow* MainWindow() { return WindowOf(ui::qt::PanelWidget(gMainpanel)); }

    dmv7test::TempDir dir_{"dmv7-desktop"};
    fs::path before_;
};

// ---- Number fields ----------------------------------------------------------------

// The values a number field (a numeric's, a knob's or a slide's display) can show that
// need the most room: its limits with its precision, and for an unlimited side (the
// resource's default limits are beyond any value a user types) a value of eight
// integer digits.
std::vector<double> WidestValues(const ui::Control& c) {
    constexpr double kUnlimited = 1e100;
    const double low = c.hasRange && c.minValue > -kUnlimited ? c.minValue : -99999999.0;
    const double high = c.hasRange && c.maxValue < kUnlimited ? c.maxValue : 99999999.0;
    return {low, high};
}

TEST_F(Desktop, EveryNumberFieldShowsItsWidestValueWhole) {
    std::vector<std::string> cut;
    int measured = 0;
    for (int panel : ui::PanelHandles()) {
        const ui::Panel* p = ui::FindPanel(panel);
        if (p == nullptr || ui::FindProgressDialog(panel) != nullptr) {
            continue;
        }
        // Shown (with the windows it sits in), so every field has its final layout.
        std::vector<int> chain;
        for (const ui::Panel* q = p; q != nullptr; q = ui::FindPanel(q->parent)) {
            chain.insert(chain.begin(), q->handle);
        }
        for (int h : chain) {
            ASSERT_EQ(ui::DisplayPanel(h), 0);
        }
        Settle();
        for (const auto& [id, control] : p->controls) {
            if (control->kind != ui::ControlKind::kNumeric &&
                control->kind != ui::ControlKind::kKnob &&
                control->kind != ui::ControlKind::kSlide) {
                continue;
            }
            QWidget* w = Widget(panel, id);
            auto* edit = w != nullptr ? w->findChild<QLineEdit*>() : nullptr;
            ASSERT_NE(edit, nullptr) << p->name << "_" << control->name;
            for (double v : WidestValues(*control)) {
                ASSERT_EQ(ui::SetCtrlVal(panel, id, v), 0);
                Settle();
                const QString text = edit->text();
                const QMargins m = edit->textMargins();
                // A line edit keeps two pixels free either side of its text.
                const int room = edit->contentsRect().width() - m.left() - m.right() - 4;
                const int needed = QFontMetrics(edit->font()).horizontalAdvance(text);
                ++measured;
                if (needed > room) {
                    cut.push_back(p->name + "_" + control->name + " \"" + text.toStdString() +
                                  "\" " + std::to_string(needed) + " > " + std::to_string(room));
                }
            }
        }
        for (int h : chain) {
            if (h != gMainpanel) {
                (void)ui::HidePanel(h);
            }
        }
    }
    EXPECT_GT(measured, 40);
    std::string list;
    for (const std::string& c : cut) {
        list += "\n  " + c;
    }
    EXPECT_TRUE(cut.empty()) << "text wider than its field (pixels needed > room):" << list;
}

// ---- Texts read whole ----------------------------------------------------------------

// What a text field shows the user: its lines (a line edit's one) and its tool tip.
struct Shown {
    QStringList lines;
    QString toolTip;
};
Shown ShownText(QWidget* w) {
    if (auto* d = dynamic_cast<ui::qt::TextDisplay*>(w)) {
        return {d->ShownLines(), d->toolTip()};
    }
    auto* e = qobject_cast<QLineEdit*>(w);
    return {QStringList{e != nullptr ? e->text() : QString()}, w->toolTip()};
}

// The tool tip the user gets by resting the mouse on the middle of `w`, as Qt delivers
// the hover: a move of the mouse onto the window, and the tool-tip event to the widget
// under it once the mouse rests; empty when none shows.
QString HoverToolTip(QWidget* w) {
    QElapsedTimer t;
    t.start();
    auto waitFor = [&t](bool visible) {
        while (QToolTip::isVisible() != visible && t.elapsed() < 3000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    // A tip goes a moment after it is hidden.
    QToolTip::hideText();
    waitFor(false);
    QWindow* win = WindowOf(w);
    QTest::mouseMove(win, QPoint(1, 1));
    QTest::mouseMove(win, w->mapTo(w->window(), w->rect().center()));
    waitFor(true);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    waitFor(false);
    return text;
}

// "" when the field shows the text whole (each line within the room inside its frame,
// as a line edit keeps it, and the lines holding the text, no "…"); else what is wrong.
std::string ReadWhole(QWidget* w, const std::string& text) {
    const Shown s = ShownText(w);
    QFontMetrics fm(w->font());
    const QRect room = w->rect().adjusted(4, 2, -4, -2);
    if (s.lines.size() * fm.lineSpacing() > room.height()) {
        return std::to_string(s.lines.size()) + " lines in " + std::to_string(room.height()) +
               " pixels";
    }
    for (const QString& line : s.lines) {
        if (fm.horizontalAdvance(line) > room.width()) {
            return "\"" + line.toStdString() + "\" " + std::to_string(fm.horizontalAdvance(line)) +
                   " > " + std::to_string(room.width()) + " pixels";
        }
    }
    // Wrapped at a space or after a hyphen: the lines hold every other character.
    auto squeezed = [](QString t) { return t.remove(' '); };
    if (squeezed(s.lines.join(' ')) == squeezed(QString::fromStdString(text)) &&
        s.toolTip.isEmpty()) {
        return "";
    }
    return "shows \"" + s.lines.join('|').toStdString() + "\", tool tip \"" +
           s.toolTip.toStdString() + "\"";
}

// The error displays of the four device windows, and how the user gets to each.
struct Fehleranzeige {
    int button;  // of the main window
    int panel, led, field, number;
    const char* name;
};
std::vector<Fehleranzeige> Fehleranzeigen() {
    return {
        {MAINPANEL_COM, gCompanel, COMPNL_FEHLERLED, COMPNL_FEHLERSTRING, COMPNL_FEHLERNR,
         "connection"},
        {MAINPANEL_DIREKT, gDirektpanel, DIREKTPNL_FEHLERLED, DIREKTPNL_FEHLERSTRING,
         DIREKTPNL_FEHLERNR, "direct"},
        {MAINPANEL_KURVEN, gKurvenpanel, KURVENPNL_FEHLERLED, KURVENPNL_FEHLERSTRING,
         KURVENPNL_FEHLERNR, "curve"},
        {MAINPANEL_KENNLINIE, gKennlinienpanel, KENNLPNL_FEHLERLED, KENNLPNL_FEHLERSTRING,
         KENNLPNL_FEHLERNR, "characteristic"},
    };
}

// Every text of the error catalogue, as the program puts it into the error displays of
// the connection, direct, curve and characteristic windows, reads whole in each.
TEST_F(Desktop, EveryErrorTextReadsWholeInEveryErrorDisplay) {
    // A code of every class the catalogue tells apart, and its text as the program
    // shows it.
    std::vector<std::pair<int, std::string>> texts;
    for (int klasse = 0; klasse >= -1100; --klasse) {
        const int code = klasse * 1000 - 1;
        ComFehlerSetzen(code);
        std::string text;
        ASSERT_EQ(ui::GetCtrlVal(gCompanel, COMPNL_FEHLERSTRING, &text), 0);
        bool known = text.empty();
        for (const auto& [c, t] : texts) {
            known = known || t == text;
        }
        if (!known) {
            texts.emplace_back(code, text);
        }
    }
    EXPECT_GE(texts.size(), 40u);
    std::vector<std::string> unread;
    for (const Fehleranzeige& w : Fehleranzeigen()) {
        ClickOn(gMainpanel, w.button);
        Settle();
        ASSERT_EQ(AktivesChildpanel(), w.panel) << w.name;
        for (const auto& [code, text] : texts) {
            ComFehlerSetzen(code);
            Settle();
            const std::string wrong = ReadWhole(Widget(w.panel, w.field), text);
            if (!wrong.empty()) {
                unread.push_back(std::string(w.name) + " " + std::to_string(-code) + ": " + wrong);
            }
        }
        ZeigeChildpanel(-1);
        Settle();
    }
    std::string list;
    for (const std::string& u : unread) {
        list += "\n  " + u;
    }
    EXPECT_TRUE(unread.empty()) << "error texts not readable whole:" << list;
}

// A text that does not fit its field ends in "…" and shows whole where the mouse rests on
// it, in every error display and comment preview: nothing lies over the field, and the
// field takes the tool-tip event the widget under the mouse gets.
TEST_F(Desktop, TheMouseRestingOnACutTextShowsItWhole) {
    const std::string lang =
        "Ein Text, der länger ist als jeder Text des Fehlerkatalogs und deshalb auch mit einer "
        "Zeile mehr nicht in das Feld passt: er endet in der Anzeige mit Auslassungspunkten, und "
        "die Maus zeigt ihn ganz.";
    struct Feld {
        int button, panel, field;
        const char* name;
    };
    std::vector<Feld> felder = {
        {MAINPANEL_KURVEN, gKurvenpanel, KURVENPNL_KOMMENTARVORSCHAU, "curve preview"},
        {MAINPANEL_KENNLINIE, gKennlinienpanel, KENNLPNL_KOMMENTARVORSCHAU,
         "characteristic preview"},
    };
    for (const Fehleranzeige& a : Fehleranzeigen()) {
        felder.push_back({a.button, a.panel, a.field, a.name});
    }
    for (const Feld& f : felder) {
        SCOPED_TRACE(f.name);
        ClickOn(gMainpanel, f.button);
        Settle();
        ASSERT_EQ(ui::SetCtrlVal(f.panel, f.field, lang), 0);
        Settle();
        QWidget* w = Widget(f.panel, f.field);
        const Shown s = ShownText(w);
        ASSERT_FALSE(s.lines.isEmpty());
        EXPECT_TRUE(s.lines.back().endsWith(QChar(0x2026))) << s.lines.back().toStdString();
        EXPECT_EQ(HoverToolTip(w).toStdString(), lang);
        ZeigeChildpanel(-1);
        Settle();
    }
}

// A menu item chosen with the mouse, as a user does.
void ChooseMenuItem(int panel, const QString& menu, const QString& item) {
    auto* bar = ui::qt::PanelWidget(panel)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* top = nullptr;
    for (QAction* a : bar->actions()) {
        if (QString(a->text()).remove('&') == menu) {
            top = a;
        }
    }
    ASSERT_NE(top, nullptr) << menu.toStdString();
    Click(bar, bar->actionGeometry(top).center());
    QMenu* popup = top->menu();
    QElapsedTimer t;
    t.start();
    while (!popup->isVisible() && t.elapsed() < 2000) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(popup->isVisible()) << menu.toStdString();
    for (QAction* a : popup->actions()) {
        if (QString(a->text()).remove('&') == item) {
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                              popup->actionGeometry(a).center());
            Settle();
            return;
        }
    }
    ADD_FAILURE() << "no item " << item.toStdString();
}

// Answers the file dialog with `file` while it is up.
class FileDialogAnswer {
  public:
    explicit FileDialogAnswer(std::string file)
        : closer_([file] {
              auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
              auto* name = fd != nullptr ? fd->findChild<QLineEdit*>("fileNameEdit") : nullptr;
              if (name != nullptr && name->text() != QString::fromStdString(file)) {
                  name->setText(QString::fromStdString(file));
                  QTest::keyClick(WindowOf(fd), Qt::Key_Return);
              }
          }) {}

  private:
    Closer closer_;
};

// The comment editor of a window, typed into and closed by its OK, as a user does.
void EditComment(int panel, int button, const QString& comment) {
    Closer type([&] {
        const auto& popups = ui::PopupStack();
        if (popups.empty()) {
            return;
        }
        const int editor = popups.back();
        QWidget* box = ui::qt::ControlWidget(editor, KOMM1PNL_TEXTBOX);
        if (box == nullptr || !box->isVisible() || box->property("typed").toBool()) {
            return;
        }
        box->setProperty("typed", true);
        Click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, comment);
        Click(ui::qt::ControlWidget(editor, KOMM1PNL_OK));
    });
    Click(ui::qt::ControlWidget(panel, button));
    Settle();
}

// The comment preview shows the first 30 characters of the comment from their start,
// whole, after an edit, "Neu", a load and an append: a wide text of capitals and digits.
TEST_F(Desktop, TheCommentPreviewShowsTheFirstThirtyCharactersWhole) {
    const QString comment = QString::fromUtf8("PRÜFLAUF MV-12 ÖLDRUCK 40 BAR, LAUF 3 BEI 20 °C");
    const std::string first30 = "PRÜFLAUF MV-12 ÖLDRUCK 40 BAR,";
    const std::string file = (dir_.path() / "vorschau.dmr").string();
    ClickOn(gMainpanel, MAINPANEL_KURVEN);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKurvenpanel);
    QWidget* preview = Widget(gKurvenpanel, KURVENPNL_KOMMENTARVORSCHAU);
    EditComment(gKurvenpanel, KURVENPNL_KOMMENTAR, comment);
    EXPECT_EQ(ReadWhole(preview, first30), "");
    {
        FileDialogAnswer answer(file);
        ChooseMenuItem(gKurvenpanel, "Datei", "Kurven speichern unter");
    }
    ASSERT_TRUE(fs::exists(file));
    ChooseMenuItem(gKurvenpanel, "Datei", "Neu");
    EXPECT_EQ(ReadWhole(preview, ""), "");
    {
        FileDialogAnswer answer(file);
        ChooseMenuItem(gKurvenpanel, "Datei", "Kurven laden");
    }
    EXPECT_EQ(ReadWhole(preview, first30), "");
    {
        FileDialogAnswer answer(file);
        ChooseMenuItem(gKurvenpanel, "Datei", "Kurven anhängen");
    }
    EXPECT_EQ(ReadWhole(preview, first30), "");
    ZeigeChildpanel(-1);
    Settle();

    ClickOn(gMainpanel, MAINPANEL_KENNLINIE);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKennlinienpanel);
    EditComment(gKennlinienpanel, KENNLPNL_KOMMENTAR, comment);
    EXPECT_EQ(ReadWhole(Widget(gKennlinienpanel, KENNLPNL_KOMMENTARVORSCHAU), first30), "");
}

// The comment editor opens with the keyboard in its text each time, also after its OK
// had the focus the last time: what the user types without a click is the comment.
TEST_F(Desktop, TheCommentEditorTakesTheKeysInItsTextEachTime) {
    const struct {
        int button;
        int* panel;
        int kommentar, vorschau;
    } windows[] = {
        {MAINPANEL_KURVEN, &gKurvenpanel, KURVENPNL_KOMMENTAR, KURVENPNL_KOMMENTARVORSCHAU},
        {MAINPANEL_KENNLINIE, &gKennlinienpanel, KENNLPNL_KOMMENTAR, KENNLPNL_KOMMENTARVORSCHAU},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(ui::FindPanel(*w.panel)->name);
        ClickOn(gMainpanel, w.button);
        Settle();
        ASSERT_EQ(AktivesChildpanel(), *w.panel);
        EditComment(*w.panel, w.kommentar, "erster");
        bool typed = false;
        Closer type([&] {
            const auto& popups = ui::PopupStack();
            if (typed || popups.empty()) {
                return;
            }
            const int editor = popups.back();
            QWidget* box = ui::qt::ControlWidget(editor, KOMM1PNL_TEXTBOX);
            QWidget* focus = QApplication::focusWidget();
            if (box == nullptr || !box->isVisible() || focus == nullptr ||
                focus->window() != box->window()) {
                return;
            }
            typed = true;
            QTest::keyClick(WindowOf(box), Qt::Key_A, Qt::ControlModifier);
            Type(WindowOf(box), "zweiter");
            Click(ui::qt::ControlWidget(editor, KOMM1PNL_OK));
        });
        ClickOn(*w.panel, w.kommentar);
        Settle();
        EXPECT_TRUE(typed);
        EXPECT_EQ(ReadWhole(Widget(*w.panel, w.vorschau), "zweiter"), "");
        ZeigeChildpanel(-1);
        Settle();
    }
}

// ---- The info window ----------------------------------------------------------------

// Enter presses its OK, and Escape and the close box do the same: each ends the wait.
TEST_F(Desktop, TheInfoWindowClosesByEnterEscapeAndItsCloseBox) {
    const struct {
        const char* road;
        std::function<void(QWidget*)> close;
    } roads[] = {
        {"Enter", [](QWidget* w) { QTest::keyClick(WindowOf(w), Qt::Key_Return); }},
        {"Escape", [](QWidget* w) { QTest::keyClick(WindowOf(w), Qt::Key_Escape); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        bool closed = false;
        Closer closer([&] {
            // A key reaches the window only once it has the focus.
            QWidget* info = ui::qt::PanelWidget(gInfopanel);
            if (!closed && info != nullptr && info->isVisible() &&
                QApplication::focusWidget() != nullptr &&
                QApplication::focusWidget()->window() == info->window()) {
                closed = true;
                r.close(info);
            }
        });
        ClickOn(gMainpanel, MAINPANEL_INFO);  // returns when the info window is gone
        Settle();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(ui::qt::PanelWidget(gInfopanel)->isVisible());
        EXPECT_TRUE(ui::PopupStack().empty());
    }
}

// ---- Typed entries --------------------------------------------------------------------

// After the info window, a unit typed into the configuration window and left with Tab
// reaches the record, the configuration file saved next and the settings file.
TEST_F(Desktop, AUnitTypedAfterTheInfoWindowIsSaved) {
    Closer ok([] {
        QWidget* info = ui::qt::PanelWidget(gInfopanel);
        auto* button = static_cast<QAbstractButton*>(Widget(gInfopanel, INFOPNL_OK));
        if (info != nullptr && info->isVisible() && !button->isDown()) {
            QTest::keyClick(WindowOf(info), Qt::Key_O, Qt::AltModifier);
        }
    });
    ClickOn(gMainpanel, MAINPANEL_INFO);
    Settle();
    ClickOn(gMainpanel, MAINPANEL_KONFIG);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKonfigpanel);
    ClickOn(gKonfigpanel, KONFIGPNL_EINHEITOUT1);
    QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
    Type(MainWindow(), "kPa");
    QTest::keyClick(MainWindow(), Qt::Key_Tab);
    Settle();                   // the program's loop runs between two keys
    Type(MainWindow(), "2,5");  // the next field: output 2's lower volt point
    QTest::keyClick(MainWindow(), Qt::Key_Tab);
    Settle();
    std::string unit;
    ASSERT_EQ(ui::GetCtrlVal(gKonfigpanel, KONFIGPNL_EINHEITOUT1, &unit), 0);
    EXPECT_EQ(unit, "kPa");
    double volt = 0;
    ASSERT_EQ(ui::GetCtrlVal(gKonfigpanel, KONFIGPNL_SPANNUNG_OUTMIN2, &volt), 0);
    EXPECT_EQ(volt, 2.5);

    // "Konfigurationsdatei speichern", the name typed into the file dialog.
    const std::string file = (dir_.path() / "neu.dmo").string();
    Closer dialog([&file] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = fd != nullptr ? fd->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (name != nullptr && name->text().isEmpty()) {
            name->setText(QString::fromStdString(file));
            QTest::keyClick(WindowOf(fd), Qt::Key_Return);
        }
    });
    auto* bar = ui::qt::PanelWidget(gKonfigpanel)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::keyClick(MainWindow(), Qt::Key_F10);  // the menus from the keyboard
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove('&'), QString("Datei"));
    for (int i = 0; i < 3 && (menu->activeAction() == nullptr ||
                              menu->activeAction()->text() != "Konfigurationsdatei speichern");
         ++i) {
        QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
    }
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), QString("Konfigurationsdatei speichern"));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
    Settle();
    const std::string saved = dmv7test::Slurp(file);
    ASSERT_EQ(saved.size(), 392u);
    EXPECT_NE(saved.find(std::string("kPa\0", 4)), std::string::npos);
    EXPECT_EQ(std::string(gKonfig.outeinheit[0].data()), "kPa");
    EXPECT_EQ(gKonfig.outmin[1], 2.5);

    SteuerungBeenden();
    gMainpanel = 0;
    const std::string settings = dmv7test::Slurp(kEinstellungsdatei);
    EXPECT_NE(settings.find("outeinheit0 = kPa"), std::string::npos) << settings;
}

// ---- Direct-help mode -----------------------------------------------------------------

// What the help pop-up shows while it is up, then the click that ends it (on an empty
// spot of the connection window, or of the window given).
class HelpWatch {
  public:
    explicit HelpWatch(const int* panel = &gCompanel, QPoint spot = {700, 120})
        : closer_([this, panel, spot] {
              const auto& stack = ui::PopupStack();
              const ui::Panel* p = stack.empty() ? nullptr : ui::FindPanel(stack.back());
              if (p == nullptr || p->titleBarVisible) {
                  return;
              }
              const bool fresh = seen_ != stack.back();
              for (const auto& [id, c] : p->controls) {
                  if (c->kind == ui::ControlKind::kTextMessage && fresh) {
                      texts.push_back(c->value.text);
                  }
              }
              // The pop-up first waits for the release of the click that asked for it: a
              // click in every poll would look like a button held down for ever, so the
              // next click comes only when the last one was not taken.
              if (!fresh && sinceClick_.elapsed() < 100) {
                  return;
              }
              seen_ = stack.back();
              sinceClick_.restart();
              Click(ui::qt::PanelClient(*panel), spot);
          }) {}
    std::vector<std::string> texts;

  private:
    int seen_ = 0;
    QElapsedTimer sinceClick_;
    Closer closer_;
};

TEST_F(Desktop, InHelpModeAClickOnARingShowsItsHelpAndOpensNothing) {
    ClickOn(gMainpanel, MAINPANEL_COM);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gCompanel);
    HelpWatch help;
    ClickOn(gCompanel, COMPNL_DIREKTHILFE);
    Settle();
    ASSERT_EQ(gHilfeAktiv, 1);
    struct Fall {
        int panel, control;
        const char* text;
    } const faelle[] = {
        {gCompanel, COMPNL_PORT,
         "Die Serielle Schnittstelle, an die die DMV-7\nangeschlossen ist."},
        {gCompanel, COMPNL_ADRESSE,
         "Die Geräteadresse des angeschlossenen\nDMV-7 Geräts (ist normalerweise 1)."},
    };
    for (const Fall& f : faelle) {
        help.texts.clear();
        int index = -1;
        ASSERT_EQ(ui::GetCtrlIndex(f.panel, f.control, &index), 0);
        QWidget* focus = QApplication::focusWidget();
        ClickOn(f.panel, f.control);
        Settle();
        EXPECT_EQ(help.texts, std::vector<std::string>{f.text});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the ring's list opened";
        int after = -1;
        ASSERT_EQ(ui::GetCtrlIndex(f.panel, f.control, &after), 0);
        EXPECT_EQ(after, index);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(OffenerComPort(), -1);
    }
    help.texts.clear();
    ClickOn(gCompanel, COMPNL_DIREKTHILFE);  // and off again, no help for it
    Settle();
    EXPECT_EQ(gHilfeAktiv, 0);
    EXPECT_TRUE(help.texts.empty());
}

// ---- The keyboard focus ---------------------------------------------------------------

// The model's name of the control a widget belongs to, "" when none.
std::string ControlOf(QWidget* w) {
    for (int panel : ui::PanelHandles()) {
        const ui::Panel* p = ui::FindPanel(panel);
        for (const auto& [id, c] : p->controls) {
            QWidget* body = ui::qt::ControlWidget(panel, id);
            if (w != nullptr && body != nullptr && (body == w || body->isAncestorOf(w))) {
                return p->name + "_" + c->name;
            }
        }
    }
    return w != nullptr
               ? "(" + w->objectName().toStdString() + " " + w->metaObject()->className() + ")"
               : "(none)";
}

// Tab, as a keyboard user does, until the control named has the focus; false when it
// never comes.
bool TabTo(const std::string& control) {
    for (int i = 0; i < 60 && ControlOf(QApplication::focusWidget()) != control; ++i) {
        QTest::keyClick(WindowOf(ui::qt::PanelWidget(gMainpanel)), Qt::Key_Tab);
        Settle();
    }
    return ControlOf(QApplication::focusWidget()) == control;
}

// In help mode a click into "Anzahl Zyklen" or "Ruhezustand" shows the field's help and
// puts the keyboard into the field, as Tab does: the digits typed next are its value
// (both take committed values in help mode), not keys for "Dither aktiv", which had the
// keyboard before.
TEST_F(Desktop, InHelpModeAClickIntoANumberFieldGivesItTheKeyboard) {
    ClickOn(gMainpanel, MAINPANEL_KURVEN);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKurvenpanel);
    ASSERT_TRUE(TabTo("KURVENPNL_DITHERAKTIV"));
    HelpWatch help(&gKurvenpanel, {750, 438});
    ChooseMenuItem(gKurvenpanel, "Hilfe", "Direkthilfe");
    Settle();
    ASSERT_EQ(gHilfeAktiv, 1);
    const struct {
        int control;
        const char* name;
        const char* typed;
    } faelle[] = {
        {KURVENPNL_ZYKLEN, "KURVENPNL_ZYKLEN", "12"},
        {KURVENPNL_RUHEZUSTAND, "KURVENPNL_RUHEZUSTAND", "4,5"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        help.texts.clear();
        ClickOn(gKurvenpanel, f.control);
        Settle();
        ASSERT_EQ(help.texts.size(), 1u);
        EXPECT_NE(help.texts[0].find(f.control == KURVENPNL_ZYKLEN ? "wie oft" : "stehenbleibt"),
                  std::string::npos)
            << help.texts[0];
        EXPECT_EQ(ControlOf(QApplication::focusWidget()), f.name);
        QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
        Type(MainWindow(), f.typed);
        QTest::keyClick(MainWindow(), Qt::Key_Tab);
        Settle();
    }
    EXPECT_EQ(sgZyklen[0], 12);
    // 4.5 bar on output 1 (-50..450 bar over 0..4095): (4.5 + 50) / 500 x 4095 = 446.4.
    EXPECT_EQ(sgRuhezustand[0], 446);
    int dither = -1;
    ASSERT_EQ(ui::GetCtrlVal(gKurvenpanel, KURVENPNL_DITHERAKTIV, &dither), 0);
    EXPECT_EQ(dither, 0);
    ChooseMenuItem(gKurvenpanel, "Hilfe", "Direkthilfe");
    Settle();
    EXPECT_EQ(gHilfeAktiv, 0);
}

// Shift+Tab out of "Anzahl Zyklen" runs through the curve window and its toolbar, never
// into the main window hidden behind it, so Space cannot press the main window's "?".
TEST_F(Desktop, ShiftTabFromAFieldOfTheCurveWindowStaysInIt) {
    ClickOn(gMainpanel, MAINPANEL_KURVEN);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKurvenpanel);
    ClickOn(gKurvenpanel, KURVENPNL_ZYKLEN);
    Settle();
    QWidget* curves = ui::qt::PanelWidget(gKurvenpanel);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
        Settle();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus != nullptr && curves->isAncestorOf(focus))
            << "Shift+Tab " << i + 1 << " put the focus on " << ControlOf(focus);
    }
    QTest::keyClick(MainWindow(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(gHilfeAktiv, 0);
}

// A control the user can operate from the keyboard: shown, not dimmed, no indicator and
// of a kind that takes input.
bool Operable(const ui::Control& c) {
    using K = ui::ControlKind;
    const bool display = c.kind == K::kTextMessage || c.kind == K::kPicture ||
                         c.kind == K::kTimer || c.kind == K::kLed || c.kind == K::kMeter ||
                         c.kind == K::kStripChart;
    return c.visible && !c.dimmed && !display &&
           (c.kind == K::kGraph || c.mode != ui::CtrlMode::kIndicator);
}

// Tab and Shift+Tab run through every control of each child window that can take the
// keyboard, and never leave the child window for the main window beneath it.
TEST_F(Desktop, TabWalksEachChildWindowAndStaysInIt) {
    for (const auto& w : dmv7test::kWindowButtons) {
        const int panel = *w.panel;
        const std::string name = ui::FindPanel(panel)->name;
        SCOPED_TRACE(name);
        ClickOn(gMainpanel, w.button);
        Settle();
        ASSERT_EQ(AktivesChildpanel(), panel);
        std::set<std::string> expected;
        for (const auto& [id, c] : ui::FindPanel(panel)->controls) {
            if (Operable(*c)) {
                expected.insert(ControlOf(ui::qt::ControlWidget(panel, id)));
            }
        }
        ASSERT_GT(expected.size(), 3u);
        QWidget* child = ui::qt::PanelWidget(panel);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            std::set<std::string> seen;
            for (std::size_t i = 0; i < expected.size() + 2; ++i) {
                QTest::keyClick(MainWindow(), key,
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                Settle();
                QWidget* focus = QApplication::focusWidget();
                ASSERT_TRUE(focus != nullptr && child->isAncestorOf(focus))
                    << "key " << i + 1 << " put the focus on " << ControlOf(focus);
                seen.insert(ControlOf(focus));
            }
            EXPECT_EQ(seen, expected);
        }
        ZeigeChildpanel(-1);
        Settle();
    }
}

// The main window's "?" had the focus when the curve window came over it (from another
// window's menu): Space does not switch help mode on through it, and Tab goes into the
// curve window.
TEST_F(Desktop, TheCoveredHelpButtonOfTheMainWindowTakesNoKey) {
    ASSERT_TRUE(TabTo("MAINPANEL_DIREKTHILFE"));
    ZeigeChildpanel(gKurvenpanel);
    Settle();
    // Should help mode come on, its pop-up goes with a click beside it.
    Closer away([] {
        if (!ui::PopupStack().empty()) {
            Click(ui::qt::PanelClient(gKurvenpanel), {700, 20});
        }
    });
    QTest::keyClick(MainWindow(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(gHilfeAktiv, 0);
    QWidget* curves = ui::qt::PanelWidget(gKurvenpanel);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(MainWindow(), Qt::Key_Tab);
        Settle();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus != nullptr && curves->isAncestorOf(focus))
            << "Tab " << i + 1 << " put the focus on " << ControlOf(focus);
    }
}

// The main window changes while the curve window covers it (its title, the control with
// its keyboard, its size): the keys stay in the curve window, and Space never presses the
// covered "?".
TEST_F(Desktop, TheCoveredMainWindowChangingKeepsTheKeysInTheChildWindow) {
    ASSERT_TRUE(TabTo("MAINPANEL_DIREKTHILFE"));
    ZeigeChildpanel(gKurvenpanel);
    Settle();
    QWidget* curves = ui::qt::PanelWidget(gKurvenpanel);
    Closer away([] {
        if (!ui::PopupStack().empty()) {
            Click(ui::qt::PanelClient(gKurvenpanel), {700, 20});
        }
    });
    int height = 0, width = 0;
    ASSERT_EQ(ui::GetPanelAttribute(gMainpanel, ui::attr::kHeight, &height), 0);
    ASSERT_EQ(ui::GetPanelAttribute(gMainpanel, ui::attr::kWidth, &width), 0);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"title", [] { (void)ui::SetPanelAttribute(gMainpanel, ui::attr::kTitle, "DMV7R"); }},
        {"active control",
         [] {
             (void)ui::SetPanelAttribute(gMainpanel, ui::attr::kActiveControl,
                                         MAINPANEL_DIREKTHILFE);
         }},
        {"size", [height, width] { (void)ui::SetPanelSize(gMainpanel, height + 40, width + 40); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        Settle();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus != nullptr && curves->isAncestorOf(focus))
            << "the focus went to " << ControlOf(focus);
        QTest::keyClick(MainWindow(), Qt::Key_Space);
        Settle();
        EXPECT_EQ(gHilfeAktiv, 0);
        int pressed = -1;
        ASSERT_EQ(ui::GetCtrlVal(gMainpanel, MAINPANEL_DIREKTHILFE, &pressed), 0);
        EXPECT_EQ(pressed, 0);
    }
}

// ---- The curve window's Delete key --------------------------------------------------------

// "Löschen" (Delete) cuts the mark out of the curve when the focus is on the graph or a
// button, and only edits the text while the focus is in a field: typing a number never
// takes the marked lines away.
TEST_F(Desktop, TheDeleteKeyCutsTheMarkOnlyOutsideAField) {
    ClickOn(gMainpanel, MAINPANEL_KURVEN);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKurvenpanel);
    KurvenDaten& kurve = sgKurven[0];
    kurve.punkte.assign(6, KurvenPunkt{.y = 2000, .laenge = 100, .zeitbasis = 2});
    kurve.anzahl = 6;
    KurvenNeuZeichnen();
    Settle();
    // Everything marked by Ctrl+A on the graph.
    ClickOn(gKurvenpanel, KURVENPNL_GRAPH);
    Settle();
    QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(sgMarkierung.aktiv, 1);
    // In "Anzahl Zyklen" Delete takes the character after the cursor, nothing else.
    ClickOn(gKurvenpanel, KURVENPNL_ZYKLEN);
    Settle();
    auto* field = Widget(gKurvenpanel, KURVENPNL_ZYKLEN)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
    Type(MainWindow(), "123");
    QTest::keyClick(MainWindow(), Qt::Key_Home);
    QTest::keyClick(MainWindow(), Qt::Key_Delete);
    Settle();
    EXPECT_EQ(field->text(), QString("23"));
    EXPECT_EQ(kurve.anzahl, 6);
    EXPECT_EQ(sgMarkierung.aktiv, 1);
    QTest::keyClick(MainWindow(), Qt::Key_Tab);  // left: 23 cycles, the mark still there
    Settle();
    int zyklen = -1;
    ASSERT_EQ(ui::GetCtrlVal(gKurvenpanel, KURVENPNL_ZYKLEN, &zyklen), 0);
    EXPECT_EQ(zyklen, 23);
    EXPECT_EQ(kurve.anzahl, 6);
    // On a button (the focus left the field) Delete cuts the marked lines out.
    ASSERT_EQ(ControlOf(QApplication::focusWidget()), "KURVENPNL_RUHEZUSTAND");
    QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    ASSERT_EQ(ControlOf(QApplication::focusWidget()), "KURVENPNL_KOMMENTAR");
    QTest::keyClick(MainWindow(), Qt::Key_Delete);
    Settle();
    EXPECT_LT(kurve.anzahl, 6);
    EXPECT_EQ(sgMarkierung.aktiv, 0);
}

// The rise-time slide of the characteristic window: Tab goes from "Analogausgang2" to
// the slider and on into the display, where a keyboard user types a rise time; while the
// display has the keyboard, the text-editing keys edit its number and choose no menu
// item ("Alles Markieren" stays off the curve); Tab leaves it for the scroll bar and
// Shift+Tab comes back into it.
TEST_F(Desktop, TheRiseTimeDisplayIsATabStopThatKeepsItsEditingKeys) {
    ClickOn(gMainpanel, MAINPANEL_KENNLINIE);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gKennlinienpanel);
    QWidget* slide = Widget(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT);
    auto* display = slide->findChild<QAbstractSpinBox*>();
    auto* field = display != nullptr ? display->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(field, nullptr);
    auto focus = [] { return ControlOf(QApplication::focusWidget()); };
    auto inDisplay = [display] {
        QWidget* f = QApplication::focusWidget();
        return f != nullptr && (f == display || display->isAncestorOf(f));
    };
    ClickOn(gKennlinienpanel, KENNLPNL_BEGRENZUNG);
    Settle();
    QTest::keyClick(MainWindow(), Qt::Key_Tab);
    Settle();
    ASSERT_EQ(focus(), "KENNLPNL_ANSTIEGSZEIT");
    EXPECT_FALSE(inDisplay());  // the slider first
    QTest::keyClick(MainWindow(), Qt::Key_Tab);
    Settle();
    ASSERT_TRUE(inDisplay());
    Type(MainWindow(), "1000\n");
    Settle();
    double zeit = 0.0;
    ASSERT_EQ(ui::GetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, &zeit), 0);
    EXPECT_EQ(zeit, 819.0);  // the box's nearest rise time
    EXPECT_EQ(field->text(), QString("819.0000"));
    EXPECT_TRUE(inDisplay());

    // Clicked into again: the keys edit the number, the menu's shortcuts stay out.
    sgKennlMarkierung.aktiv = 0;
    Click(display);
    Settle();
    ASSERT_TRUE(inDisplay());
    QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(field->selectedText(), QString("819.0000"));
    EXPECT_EQ(sgKennlMarkierung.aktiv, 0);
    QTest::keyClick(MainWindow(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(MainWindow(), Qt::Key_End);
    QTest::keyClick(MainWindow(), Qt::Key_Backspace);
    QTest::keyClick(MainWindow(), Qt::Key_Home);
    QTest::keyClick(MainWindow(), Qt::Key_Delete);
    Settle();
    EXPECT_EQ(field->text(), QString("19.000"));
    QTest::keyClick(MainWindow(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(MainWindow(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(field->text(), QString("819.0000"));
    QTest::keyClick(MainWindow(), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(field->text(), QString("19.000"));
    EXPECT_EQ(sgKennlMarkierung.aktiv, 0);
    EXPECT_TRUE(inDisplay());

    QTest::keyClick(MainWindow(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(focus(), "KENNLPNL_SCROLLBAR");
    ASSERT_EQ(ui::GetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, &zeit), 0);
    EXPECT_EQ(zeit, 409.5 / 21);  // 19 ms typed: the nearest rise time of the box
    QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(inDisplay());
    QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(focus(), "KENNLPNL_ANSTIEGSZEIT");
    EXPECT_FALSE(inDisplay());
    QTest::keyClick(MainWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(focus(), "KENNLPNL_BEGRENZUNG");
}

// ---- The first look -------------------------------------------------------------------

TEST_F(Desktop, AChildWindowsTitleShowsInTheMainWindowsTitleBar) {
    QWidget* main = ui::qt::PanelWidget(gMainpanel);
    EXPECT_EQ(main->windowTitle(), QString("DMV7R-Steuerung"));
    ClickOn(gMainpanel, MAINPANEL_KONFIG);
    Settle();
    EXPECT_EQ(main->windowTitle(), QString("DMV7R-Steuerung - Konfiguration"));
    ClickOn(gKonfigpanel, KONFIGPNL_HAUPTFENSTER);
    Settle();
    EXPECT_EQ(main->windowTitle(), QString("DMV7R-Steuerung"));
}

TEST_F(Desktop, TheMenusOpenByAltAndTheirFirstLetter) {
    ClickOn(gMainpanel, MAINPANEL_KONFIG);
    Settle();
    for (const char* menu : {"Datei", "Fenster"}) {
        QTest::keyClick(MainWindow(), menu[0], Qt::AltModifier);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr) << menu;
        EXPECT_EQ(open->title().remove('&'), QString(menu));
        open->close();
        Settle();
    }
}

// A menu whose first letter a control of its window marks takes its next free letter, so
// Alt and the control's letter presses the control instead of only moving the focus.
TEST_F(Desktop, AControlsAccessKeyWinsOverAMenuOfTheSameLetter) {
    ClickOn(gMainpanel, MAINPANEL_DIREKT);
    Settle();
    ASSERT_EQ(AktivesChildpanel(), gDirektpanel);
    QTest::keyClick(MainWindow(), Qt::Key_I, Qt::AltModifier);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), QString("H&ilfe"));
    open->close();
    Settle();
    // "Zurück zum __Hauptfenster" (a button pressed by its key shows itself down a moment).
    QTest::keyClick(MainWindow(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            Settle();
            return AktivesChildpanel() != gDirektpanel;
        },
        2000));
}

// The window made larger by the user keeps its aspect, and the child window in it with
// every control grows with it.
TEST_F(Desktop, TheContentsGrowAndShrinkWithTheMainWindow) {
    ClickOn(gMainpanel, MAINPANEL_KONFIG);
    Settle();
    QWidget* field = Widget(gKonfigpanel, KONFIGPNL_SKALAOUTMAX1);
    const QRect made = field->geometry();
    QWidget* main = ui::qt::PanelWidget(gMainpanel);
    const QSize client = ui::qt::PanelClient(gMainpanel)->size();
    main->resize(main->width() + client.width() / 2, main->height() + client.height());
    Settle();
    // The height followed the width (1.5 times both), and so did the contents.
    EXPECT_EQ(ui::qt::PanelClient(gMainpanel)->size(), client * 3 / 2);
    const QRect grown = field->geometry();
    EXPECT_NEAR(grown.width(), made.width() * 1.5, 1);
    EXPECT_NEAR(grown.left(), made.left() * 1.5, 1);
    EXPECT_NEAR(ui::qt::PanelWidget(gKonfigpanel)->width(), 798 * 1.5, 1);
    // Smaller than at start: back to the start size.
    main->resize(main->width() - client.width(), main->height() - client.height());
    Settle();
    EXPECT_EQ(ui::qt::PanelClient(gMainpanel)->size(), client);
    EXPECT_EQ(field->geometry(), made);
}

}  // namespace
