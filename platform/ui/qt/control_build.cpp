// A control's widgets, made for its kind: buttons, fields, rings, painted instruments,
// graphs; each reports its input to the control view.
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

namespace views {

// An indicator's field is read-only, has no arrow buttons and takes no focus, so Tab passes it by.
NumberEntry* NewEntry(QWidget* parent, bool indicator) {
    auto* s = new NumberEntry(parent);
    if (indicator) {
        s->setReadOnly(true);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setFocusPolicy(Qt::NoFocus);
    }
    return s;
}

}  // namespace views

namespace {
using K = ControlKind;
using namespace views;

// Kinds whose label stands outside the body (where labelPos says).
bool LabelOutside(K k) {
    // False for kinds that show their text on or in their own widget, or have none; only the
    // others get a separate QLabel in Build.
    switch (k) {
        case K::kCommandButton:
        case K::kPictureButton:
        case K::kPictureToggle:
        case K::kToggleButton:
        case K::kCheckBox:
        case K::kTextMessage:
        case K::kPicture:
        case K::kTimer:
            return false;
        default:
            return true;
    }
}
}  // namespace

// Makes body_ for the control's kind and connects its Qt signals to the Post and edit methods,
// which send the user's input to the model; values, texts and geometry are filled in later by
// Update. A timer returns before body_ is set, so Update does nothing for it.
void ControlView::Build(const Control& c, QWidget* parent) {
    QWidget* w = nullptr;
    bool indicator = c.mode == CtrlMode::kIndicator;
    bool watch = true;
    switch (c.kind) {
        case K::kCommandButton:
        case K::kPictureButton:
        case K::kPictureToggle:
        case K::kToggleButton: {
            auto* b = new ModelButton(parent);
            // Only the toggle kinds stay down after a click.
            b->setCheckable(c.kind == K::kPictureToggle || c.kind == K::kToggleButton);
            b->setFocusPolicy(Qt::StrongFocus);
            // Keeps the button from becoming the default button of a dialog when it gets focus, so
            // Return is not taken by it.
            b->setAutoDefault(false);
            // Signals, not mouse events: a click by the access key counts the same.
            connect(b, &QAbstractButton::pressed, this, [this] { PostPress(); });
            connect(b, &QAbstractButton::clicked, this, [this] { PostRelease(true); });
            w = b;
            watch = false;
            break;
        }
        case K::kCheckBox: {
            auto* b = new ModelCheckBox(parent);
            connect(b, &QAbstractButton::pressed, this, [this] { PostPress(); });
            connect(b, &QAbstractButton::clicked, this, [this] { PostRelease(true); });
            w = b;
            watch = false;
            break;
        }
        case K::kBinarySwitch:
            w = new SwitchWidget(parent);
            w->setFocusPolicy(Qt::StrongFocus);
            break;
        case K::kLed:
            w = new LedWidget(parent);
            break;
        case K::kNumeric:
            // With progressBar_ set, the numeric becomes a 0..100 bar showing its value and a
            // percent sign, for example "40 %", instead of a number field.
            if (progressBar_) {
                auto* bar = new QProgressBar(parent);
                bar->setRange(0, 100);
                bar->setTextVisible(true);
                bar->setFormat(QStringLiteral("%p %"));
                w = bar;
                break;
            }
            {
                // Otherwise a number field whose input goes through ConnectEntry.
                auto* s = NewEntry(parent, indicator);
                ConnectEntry(s);
                w = s;
            }
            break;
        case K::kString: {
            // A string indicator is only displayed, so it gets no edit signals.
            if (indicator) {
                w = new TextDisplay(parent);
                break;
            }
            auto* e = new QLineEdit(parent);
            // textEdited fires only for the user's typing, not for setText, so only real edits
            // mark the field pending; Return finishes the edit with true, the end of editing with
            // false.
            connect(e, &QLineEdit::textEdited, this, [this] { MarkPending(); });
            connect(e, &QLineEdit::returnPressed, this, [this] { FinishEdit(true); });
            connect(e, &QLineEdit::editingFinished, this, [this] { FinishEdit(false); });
            w = e;
            break;
        }
        case K::kTextMessage: {
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setContentsMargins(1, 1, 1, 1);
            w = l;
            break;
        }
        case K::kTextBox: {
            auto* t = new QPlainTextEdit(parent);
            t->setLineWrapMode(QPlainTextEdit::NoWrap);  // hard lines only
            t->setReadOnly(indicator);
            // Update writes the text while this widget's signals are blocked, so this handler sees
            // the user's edits. Past maxLength the text is cut, for example a 14-character paste
            // into a 10-character box keeps the first 10, and the blocker keeps the shortened
            // setPlainText from running this handler again.
            connect(t, &QPlainTextEdit::textChanged, this, [this, t] {
                QString text = t->toPlainText();
                const Control* m = FindControl(panel_, id_);
                if (m && m->maxLength > 0 && text.size() > m->maxLength) {
                    QSignalBlocker block(t);
                    text.truncate(m->maxLength);
                    t->setPlainText(text);
                    t->moveCursor(QTextCursor::End);
                }
                MarkPending();
            });
            w = t;
            break;
        }
        // The combo box sits in a box widget, where Update finds it by type; activated fires only
        // on the user's choice, not on setCurrentIndex.
        case K::kRing: {
            auto* box = new QWidget(parent);
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(1);
            auto* combo = new QComboBox(box);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            lay->addWidget(combo, 1);
            connect(combo, &QComboBox::activated, this, [this](int i) { PostIndex(i); });
            // An indicator's combo ignores the mouse and takes no focus, so it shows the item but
            // cannot be changed.
            if (indicator) {
                combo->setAttribute(Qt::WA_TransparentForMouseEvents);
                combo->setFocusPolicy(Qt::NoFocus);
            }
            if (c.ringArrows && !indicator) {
                auto* arrows = new QWidget(box);
                auto* al = new QHBoxLayout(arrows);
                al->setContentsMargins(0, 0, 0, 0);
                al->setSpacing(0);
                for (int step : {-1, 1}) {
                    auto* a = new QToolButton(arrows);
                    a->setArrowType(step < 0 ? Qt::LeftArrow : Qt::RightArrow);
                    a->setFocusPolicy(Qt::NoFocus);
                    a->setAutoRepeat(false);
                    a->setFixedWidth(16);
                    connect(a, &QToolButton::clicked, this, [this, step] {
                        const Control* m = FindControl(panel_, id_);
                        if (!m || m->items.empty())
                            return;
                        int n = static_cast<int>(m->items.size());
                        // Steps wrap around: with 3 items, index 2 plus 1 gives 0, and index 0
                        // minus 1 gives (0 - 1 + 3) % 3 = 2; an index below 0 counts as 0.
                        PostIndex(((m->index < 0 ? 0 : m->index) + step + n) % n);
                    });
                    al->addWidget(a);
                }
                lay->addWidget(arrows);
                entry_ = arrows;
            }
            w = box;
            break;
        }
        // The menu opens on any press; Update fills its actions and the button's text.
        case K::kMenuRing: {
            auto* b = new QToolButton(parent);
            b->setPopupMode(QToolButton::InstantPopup);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setMenu(new QMenu(b));
            w = b;
            break;
        }
        case K::kPictureRing:
        case K::kPicture:
            w = new PictureWidget(parent);
            break;
        case K::kMeter:
            w = new MeterWidget(parent);
            break;
        // The box holds the dial, found by its object name in Update, and the number field below
        // it; Update sets both places. Turning the dial posts the value, with commit telling
        // whether the turn has ended.
        case K::kKnob: {
            auto* box = new QWidget(parent);
            auto* dial = new KnobDial(box);
            dial->setObjectName("dial");
            dial->setFocusPolicy(Qt::NoFocus);
            dial->turned = [this](double v, bool commit) { PostNumber(v, commit); };
            auto* s = NewEntry(box, indicator);
            ConnectEntry(s);
            entry_ = s;
            w = box;
            break;
        }
        case K::kSlide: {
            auto* box = new QWidget(parent);
            auto* s = new QSlider(Qt::Vertical, box);
            // Positions 0..kSlideSteps map linearly onto the model's range.
            s->setRange(0, kSlideSteps);
            // The model takes the steps (keys, clicks beside the handle): the slider
            // itself moves only where the model puts it.
            s->setSingleStep(0);
            // With both steps zero, Qt's own key and page steps do not move the handle.
            s->setPageStep(0);
            s->setFocusPolicy(Qt::StrongFocus);
            s->setTickPosition(QSlider::TicksRight);
            s->setTickInterval(kSlideSteps / 10);
            (new SlideScale(box))->setObjectName("scale");
            auto* display = NewEntry(box, indicator);
            display->setButtonSymbols(QAbstractSpinBox::NoButtons);
            ConnectEntry(display);
            entry_ = display;
            auto value = [this](int pos) {
                const Control* m = FindControl(panel_, id_);
                if (!m)
                    return 0.0;
                // For example min 0, max 50 and position 2500 give 0 + 50 * 2500 / 10000 = 12.5.
                return m->minValue + (m->maxValue - m->minValue) * pos / kSlideSteps;
            };
            // Dragging posts uncommitted values; the release posts the slider's final position as
            // committed.
            connect(s, &QSlider::sliderMoved, this,
                    [this, value](int pos) { PostNumber(value(pos), false); });
            connect(s, &QSlider::sliderReleased, this,
                    [this, value, s] { PostNumber(value(s->value()), true); });
            // A click beside the handle becomes a Page Up or Page Down step taken by the model.
            connect(s, &QSlider::actionTriggered, this, [this](int action) {
                switch (action) {
                    case QAbstractSlider::SliderPageStepAdd:
                        PostStep(key::kPageUp);
                        break;
                    case QAbstractSlider::SliderPageStepSub:
                        PostStep(key::kPageDown);
                        break;
                    default:
                        break;  // drags post their values; keys and the wheel go to the model
                }
            });
            w = box;
            break;
        }
        // These views take the panel and control handles and read the model themselves; Update
        // only calls ModelChanged.
        case K::kGraph:
            w = new GraphView(c.panel, c.id, parent);
            watch = false;
            break;
        case K::kStripChart:
            w = new StripChartView(c.panel, c.id, parent);
            watch = false;
            break;
        case K::kTimer:
            return;
    }
    body_ = w;
    // The base pixel font; Update scales it when the window's scale changes.
    w->setFont(ControlFont());
    // Every kind reports its focus; the others also their presses (eventFilter).
    (void)watch;
    WatchInput(w);
    // The bar of a progress pop-up shows its percent inside; its "%" label is for
    // drawing sides without a bar.
    if (LabelOutside(c.kind) && !inToolbar_ && !progressBar_) {
        label_ = new QLabel(parent);
        label_->setFont(ControlFont());
        label_->setTextFormat(Qt::PlainText);
        label_->setBuddy(FocusWidget());
    }
    // Indicators get no shortcut. The key goes through Post, which first hands any pending entry
    // text to the model.
    if (c.shortcut != 0 && c.mode != CtrlMode::kIndicator) {
        auto* sc = new QShortcut(KeySequenceFromCode(c.shortcut), w);
        int code = c.shortcut;
        connect(sc, &QShortcut::activated, this, [this, code] {
            InputEvent e;
            e.kind = InputEvent::Kind::kKey;
            e.panel = panel_;
            e.key = code;
            Post(std::move(e));
        });
    }
    w->show();
}

}  // namespace ui::qt
