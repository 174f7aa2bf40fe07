// The Qt backend's class, shared by the files that implement its parts; not part of
// the public interface.
#pragma once

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/qt/control_views.h"

class QMouseEvent;

namespace ui::qt {

// True while `panel` is on the model's pop-up stack.
bool IsPopup(int panel);

// The outer widget of a panel: a window of its own or a frame inside the parent.
class PanelFrame : public QWidget {
  public:
    explicit PanelFrame(int panel) : panel_(panel) {}

  protected:
    void closeEvent(QCloseEvent* ev) override;
    // Not every window manager takes the buttons away (openbox keeps them): a window
    // that may not be minimised or maximised comes back at once.
    void changeEvent(QEvent* ev) override;

  private:
    int panel_;
};

// The client area: reports the user's resizes of a top-level window.
class ClientArea : public QWidget {
  public:
    ClientArea(int panel, QWidget* parent) : QWidget(parent), panel_(panel) {}
    bool reportResize = false;
    QSize applied;  // the size the model asked for last (its echo is not a user resize)

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    int panel_;
};

struct PanelView {
    int handle = 0;
    QPointer<PanelFrame> frame;
    QPointer<ClientArea> client;
    QPointer<QMenuBar> menuBar;
    QPointer<QToolBar> toolBar;
    QPointer<QLabel> titleBar;  // progress pop-ups show their label here
    bool topLevel = false, modal = false, frameless = false;
    Qt::WindowFlags flags;  // the window's kind and title bar buttons, as last set
    bool placed = false;
    int menuBarHandle = 0;
    std::string menuSignature, toolbarSignature;
    std::map<int, QAction*> actions;
    std::map<int, std::unique_ptr<ControlView>> controls;
    int focusApplied = 0;  // the model's focus control when the window last took it
    int toolbarHandle = 0;
    // A main window the user makes larger draws its contents (and the child windows in
    // it) larger by `scale`, from the size it was first shown at.
    QSize madeSize;
    double scale = 1.0;
};

class QtBackend : public Backend, public QObject {
  public:
    // ---- backend.cpp: the views, dirty marks and the waits ------------------------
    QtBackend() { qApp->installEventFilter(this); }
    ~QtBackend() override;
    void Notify(const Change& c) override;
    void ProcessDrawEvents() override;
    // True when the windows shown since the last draw are on the screen (exposed), so a
    // paint reaches them.
    bool FreshWindowsExposed() const;
    static constexpr int kExposeWaitMs = 500;
    Wait WaitForInput(int timeoutMs) override;
    void WakeUp();
    void MeasureText(const std::string& text, int* width, int* height) override;
    // The top-level panel a panel sits in (itself when it has no parent).
    static int TopLevelOf(int panel);
    PanelView* View(int panel);

    // ---- popups.cpp: the blocking pop-ups -----------------------------------------
    void MessagePopup(const std::string& title, const std::string& text) override;
    int GenericMessagePopup(const GenericPopupSpec& spec) override;
    FileSelectAnswer FileSelectPopup(const FileSelectSpec& spec) override;
    int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) override;

    // ---- input.cpp: the mouse poll and cursor --------------------------------------
    MouseState GetMouseState(int panel, int control) override;
    void SetMouseCursor(int style) override;
    void ShowWaitCursor(bool on) override;
    void ApplyCursor();
    // A Tab (backward: Shift+Tab) goes to the model: the control it moves the focus to
    // takes it at its first stop (backward: its last).
    void NoteTab(bool backward) { tabBackward_ = backward; }

    // ---- sync.cpp: the model's marks brought to the widgets ------------------------
    void Sync();
    void SyncOnce();
    // The window in front after a modal window went: the innermost pop-up left, else
    // the window the pop-up belonged to, else the window last active. Activated here, as
    // not every window system (none offscreen) hands the focus back, and Qt takes keys
    // and focus moves only in the active window.
    void ActivateFront(int owner);

  protected:
    // ---- input.cpp: real input at the window, before a widget sees it --------------
    bool eventFilter(QObject* watched, QEvent* ev) override;

  private:
    // ---- input.cpp ------------------------------------------------------------------
    // The control under a point of one of our windows (the window-level event comes
    // before Qt hands it to a widget or moves the focus); {0, 0} = none.
    std::pair<int, int> ControlAt(QObject* watched, QPoint at) const;
    // In direct-help mode a click on a control is only the click: the model gets the
    // press and release, the widget nothing (no list opens, no arrow steps, no field
    // takes the focus).
    bool HelpClick(QObject* watched, QMouseEvent* me);
    // The menu bar a key in `watched` reaches: its panel's, else that of the child
    // window shown in it, else its parent's.
    QMenuBar* MenuBarFor(QObject* watched);
    // The panel whose client or frame (menu bar, toolbar) holds a widget, 0 = none of ours.
    int PanelOf(QObject* o) const;
    // The control a widget (or a control's shortcut) belongs to; {0, 0} = none.
    std::pair<int, int> ControlOf(QObject* o) const;
    ControlView* ViewOf(QObject* o) const;
    // True for a control's widget that cannot take the keyboard where the user sees it.
    bool OutOfSight(QObject* o) const;
    // Input to a window outside the innermost frameless pop-up (Qt's modality keeps
    // the others out): the mouse poll still sees it, the widgets do not.
    bool BlockedByPopup(QObject* watched) const;

    // ---- popups.cpp -----------------------------------------------------------------
    // The window a pop-up belongs to: the innermost pop-up shown, else the active one.
    QWidget* ActiveWindow();

    // ---- frames.cpp: a panel's window or frame --------------------------------------
    void DestroyView(PanelView& v);
    void EnsureFrame(PanelView& v, const Panel& p);

    // ---- menu_bars.cpp ----------------------------------------------------------------
    std::string MenuSignature(const MenuBar& b) const;
    // Fills `menu` with the entries of menu id `id` (a top menu or submenu).
    void BuildMenu(const MenuBar& b, int id, QMenu* menu, std::map<QAction*, int>* ids,
                   std::map<int, QAction*>* byId);
    // The titles of a bar's menus, each with an access key for Alt: the one its label
    // marks ("__"), else its first letter that no other menu of the bar and no control
    // of its window marks (Alt+H would otherwise only move the focus between "Hilfe"
    // and "zurück zum __Hauptfenster").
    static std::map<int, QString> MenuTitles(const MenuBar& b, const Panel& p);
    void ApplyMenuBar(PanelView& v, const Panel& p);

    // ---- toolbars.cpp -----------------------------------------------------------------
    void ApplyToolbar(PanelView& v, const Panel& p);

    // ---- sync.cpp -----------------------------------------------------------------------
    void ApplyPanel(PanelView& v, const Panel& p, bool finalPass);
    // A window's title; a child window shown inside it draws no title bar of its own,
    // so its title joins the window's ("DMV7R-Steuerung - Konfiguration").
    QString WindowTitle(const PanelView& v, const Panel& p);
    void ApplyFocus(PanelView& v, const Panel& p);
    // Takes Qt's focus off a control out of sight (Qt hands it on to the next widget of
    // the window when the focused one is dimmed or hidden, also beneath a child window).
    void KeepFocusInSight();
    void ApplyControl(PanelView& v, Control& c);
    // How much larger than made a panel's controls are drawn: its window's scale.
    double ScaleOf(int panel) const;
    // The unit of positions relative to a panel (the mouse, pop-ups placed in it): the
    // pixel of a window of its own, the scaled unit inside a child window.
    double PointScale(int panel) const;
    static int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }
    static QPoint Scaled(QPoint at, double s) { return {Scaled(at.x(), s), Scaled(at.y(), s)}; }

    std::map<int, std::unique_ptr<PanelView>> views_;
    std::set<int> dirtyPanels_;
    std::set<std::pair<int, int>> dirtyControls_;
    bool popupsDirty_ = false;
    std::set<int> rescaled_;                       // windows whose scale changed in this sync
    std::vector<QPointer<QWidget>> freshWindows_;  // top-level windows shown since the last draw
    QPointer<QWidget> lastFront_;                  // the top-level window (no pop-up) active last
    int popupGoneFrom_ = 0;  // top-level panel of a pop-up removed since the last sync
    bool syncing_ = false;
    bool syncQueued_ = false;
    QEventLoop* loop_ = nullptr;
    QPoint lastGlobal_;
    bool havePos_ = false;
    Qt::MouseButtons buttons_;
    bool pressLatched_ = false;
    std::pair<int, int> helpPress_{0, 0};  // the control a click in help mode began on
    int cursorStyle_ = cursor::kNormal;
    bool waitCursor_ = false;
    bool tabBackward_ = false;  // the last Tab posted was Shift+Tab
};

}  // namespace ui::qt
