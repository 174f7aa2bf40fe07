// A control's view: its widgets' focus, the entries the user types (handed over once,
// when left) and the input it posts to the model; made in control_build.cpp, brought
// up to date in control_update.cpp.
#include "platform/ui/qt/control_views.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/ui/graph.h"
#include "platform/ui/qt/control_parts.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/number_entry.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/widgets.h"

namespace ui::qt {

namespace {
using K = ControlKind;
using namespace views;

// Kinds that post their own presses (signals or their own mouse handlers).
bool IsButtonKind(K k) {
    return k == K::kCommandButton || k == K::kPictureButton || k == K::kPictureToggle ||
           k == K::kToggleButton || k == K::kCheckBox;
}

// Range, format and step only when they change: each of them retypes the field.
void SetSpinFormat(NumberEntry* s, const Control& c) {
    QSignalBlocker block(s);
    if (s->decimals() != Decimals(c))
        s->setDecimals(Decimals(c));
    if (s->minimum() != RangeMin(c) || s->maximum() != RangeMax(c))
        s->setRange(RangeMin(c), RangeMax(c));
    double step = c.increment > 0 ? c.increment : 1.0;
    if (s->singleStep() != step)
        s->setSingleStep(step);
}

// The entries the user is typing in now.
std::set<ControlView*>& Pending() {
    static std::set<ControlView*> pending;
    return pending;
}
}  // namespace

ControlView::ControlView(const Control& c, QWidget* parent, bool inToolbar, bool progressBar)
    : panel_(c.panel), id_(c.id), kind_(c.kind), inToolbar_(inToolbar), progressBar_(progressBar) {
    Build(c, parent);
    Update(c);
}

ControlView::~ControlView() {
    Pending().erase(this);
    delete label_.data();
    delete body_.data();
}

QWidget* ControlView::FocusWidget() const {
    if (kind_ == K::kKnob)
        return entry_ ? entry_.data() : body_.data();
    // A slide takes its keys on the slider (what is typed there goes on in its display)
    // or in its display, whichever the user went to last.
    if (kind_ == K::kSlide && body_) {
        if (displayStop_ && DisplayTakesFocus())
            return entry_;
        if (auto* slider = body_->findChild<QSlider*>())
            return slider;
    }
    if (kind_ == K::kRing && body_) {
        if (auto* combo = body_->findChild<QComboBox*>())
            return combo;
    }
    return body_;
}

bool ControlView::DisplayTakesFocus() const {
    return kind_ == K::kSlide && entry_ && entry_->focusPolicy() != Qt::NoFocus &&
           entry_->isEnabled();
}

bool ControlView::HasQtFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && body_ && (focus == body_ || body_->isAncestorOf(focus));
}

void ControlView::EnterByTab(bool last) {
    if (!HasQtFocus())
        displayStop_ = last && DisplayTakesFocus();
}

bool ControlView::TabWithin(QObject* watched, bool backward) {
    if (!DisplayTakesFocus())
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    const bool inDisplay = w && (w == entry_ || entry_->isAncestorOf(w));
    auto* slider = body_->findChild<QSlider*>();
    if (!slider || inDisplay != backward)
        return false;
    displayStop_ = !backward;
    if (backward) {
        slider->setFocus(Qt::BacktabFocusReason);
    } else {
        entry_->setFocus(Qt::TabFocusReason);
        Entry()->selectAll();  // a number typed replaces the one shown, as in any field
    }
    return true;
}

NumberEntry* ControlView::Entry() const {
    if (kind_ == K::kKnob || kind_ == K::kSlide)
        return static_cast<NumberEntry*>(entry_.data());
    if (kind_ == K::kNumeric && !progressBar_)
        return static_cast<NumberEntry*>(body_.data());
    return nullptr;
}

void ControlView::MarkPending() {
    pending_ = true;
    Pending().insert(this);
}

void ControlView::Unpend() {
    pending_ = false;
    Pending().erase(this);
}

bool ControlView::Shown() const {
    // A click by access key shows the button down for a moment and ends by a timer:
    // when its window was taken down meanwhile, that end is no input, and must not end
    // the entry the user types in by then.
    return body_ && body_->isVisible();
}

bool ControlView::Owns(const InputEvent& e) const {
    return e.panel == panel_ && e.control == id_;
}

void ControlView::FinishEdit(bool always) {
    bool typed = pending_;
    Unpend();
    if (!typed && !always)
        return;
    if (NumberEntry* s = Entry()) {
        const Control* m = FindControl(panel_, id_);
        double shown = m ? m->value.number : s->value();
        if (!typed) {
            PostNumber(shown, true);
            return;
        }
        std::optional<double> v = ParseTypedNumber(s->Typed());
        if (!v) {
            s->Show(shown);  // no number: the old value stays
            return;
        }
        s->Show(*v);  // in the range and format; the model coerces the same way
        PostNumber(*v, true);
    } else if (kind_ == K::kString) {
        PostText(static_cast<QLineEdit*>(body_.data())->text(), true);
    } else if (kind_ == K::kTextBox) {
        PostText(static_cast<QPlainTextEdit*>(body_.data())->toPlainText(), true);
    }
}

void ControlView::ConnectEntry(NumberEntry* entry) {
    entry->typed = [this] { MarkPending(); };
    entry->finished = [this](bool always) { FinishEdit(always); };
    entry->stepped = [this, entry] {
        Unpend();
        PostNumber(entry->value(), true);
    };
}

void ControlView::ShowNumber(const Control& c) {
    NumberEntry* s = Entry();
    SetSpinFormat(s, c);
    if (!pending_ || c.value.number != shownNumber_) {
        s->Show(c.value.number);
        Unpend();
    }
    shownNumber_ = c.value.number;
}

void FinishPendingEdits(const InputEvent* cause) {
    // A copy: finishing an entry posts, and posting finishes the others.
    std::set<ControlView*> pending = Pending();
    for (ControlView* v : pending)
        if (Pending().count(v) && !(cause && v->Owns(*cause)))
            v->FinishEdit(false);
}

void ControlView::WatchInput(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void ControlView::PostPress() {
    if (!Shown())
        return;
    Post({.kind = InputEvent::Kind::kPress, .panel = panel_, .control = id_});
}

void ControlView::PostRelease(bool inside) {
    if (!Shown())
        return;
    Post({.kind = InputEvent::Kind::kRelease, .panel = panel_, .control = inside ? id_ : 0});
}

void ControlView::PostNumber(double v, bool commit) {
    Post({.kind = InputEvent::Kind::kEnterValue,
          .panel = panel_,
          .control = id_,
          .number = v,
          .commit = commit});
}

void ControlView::PostText(const QString& text, bool commit) {
    Post({.kind = InputEvent::Kind::kEnterValue,
          .panel = panel_,
          .control = id_,
          .text = text.toStdString(),
          .commit = commit});
}

void ControlView::PostKey(int code) {
    Post({.kind = InputEvent::Kind::kKey, .panel = panel_, .key = code});
}

void ControlView::PostStep(int code) {
    Post({.kind = InputEvent::Kind::kStep, .panel = panel_, .control = id_, .key = code});
}

// The keys of a slide: on the slider all of them; in its display the ones a number
// field steps by, while Left, Right, Home and End move in the typed text. The model
// steps the slide. A number typed on the slider starts an entry in the display.
bool ControlView::SlideKey(QObject* watched, QKeyEvent* ev) {
    auto* display = Entry();
    if (!display)
        return false;
    const int code = KeyCodeFromQt(ev->key(), ev->modifiers(), ev->text());
    const bool inDisplay = watched == display;
    const bool steps =
        code == key::kUp || code == key::kDown || code == key::kPageUp || code == key::kPageDown ||
        (!inDisplay &&
         (code == key::kLeft || code == key::kRight || code == key::kHome || code == key::kEnd));
    if (steps) {
        PostKey(code);
        return true;
    }
    if (!inDisplay && !display->isReadOnly() && ev->text().size() == 1 &&
        QStringLiteral("0123456789.,-+").contains(ev->text()[0])) {
        display->setFocus(Qt::OtherFocusReason);
        display->selectAll();  // the number typed replaces the one shown
        QCoreApplication::sendEvent(display, ev);
        return true;
    }
    return false;
}

// One step of a slide per notch of the wheel, over the slider and over its display.
void ControlView::SlideWheel(QWheelEvent* ev) {
    wheel_ += ev->angleDelta().y();
    for (; wheel_ >= 120; wheel_ -= 120)
        PostStep(key::kUp);
    for (; wheel_ <= -120; wheel_ += 120)
        PostStep(key::kDown);
}

void ControlView::PostIndex(int index) {
    Post({.kind = InputEvent::Kind::kSelectIndex, .panel = panel_, .control = id_, .index = index});
}

bool ControlView::eventFilter(QObject* watched, QEvent* ev) {
    if (kind_ == K::kSlide && (ev->type() == QEvent::KeyPress || ev->type() == QEvent::Wheel)) {
        auto* slider = body_ ? body_->findChild<QSlider*>() : nullptr;
        if (!slider || !slider->isEnabled())
            return false;
        if (ev->type() == QEvent::KeyPress)
            return SlideKey(watched, static_cast<QKeyEvent*>(ev));
        SlideWheel(static_cast<QWheelEvent*>(ev));
        return true;
    }
    bool mouse = !(kind_ == K::kGraph || kind_ == K::kStripChart || IsButtonKind(kind_));
    switch (mouse ? ev->type() : ev->type() == QEvent::FocusIn ? QEvent::FocusIn : QEvent::None) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
                PostPress();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton && body_) {
                auto* w = static_cast<QWidget*>(watched);
                QPoint at =
                    w->mapTo(body_->window(), static_cast<QMouseEvent*>(ev)->position().toPoint());
                QRect r(body_->mapTo(body_->window(), QPoint(0, 0)), body_->size());
                PostRelease(r.contains(at));
            }
            break;
        case QEvent::FocusIn: {
            if (kind_ == K::kSlide && entry_)
                displayStop_ =
                    watched == entry_ || entry_->isAncestorOf(static_cast<QWidget*>(watched));
            // Only moves by an access key: focus given by window activation or by the
            // model itself (Tab goes through the model) is no input, and a mouse press
            // moves the model's focus itself, without focus events.
            auto reason = static_cast<QFocusEvent*>(ev)->reason();
            if (reason != Qt::ShortcutFocusReason)
                break;
            Post({.kind = InputEvent::Kind::kFocus, .panel = panel_, .control = id_});
            break;
        }
        default:
            break;
    }
    if (ev->type() == QEvent::FocusOut && kind_ == K::kTextBox && watched == body_ &&
        static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason)
        FinishEdit(false);
    return false;
}

}  // namespace ui::qt
