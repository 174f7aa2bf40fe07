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
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/number_entry.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/qt/widgets.h"

namespace ui::qt {

namespace {
using K = ControlKind;

// Kinds whose label stands outside the body (where labelPos says).
bool LabelOutside(K k) {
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

// Kinds that post their own presses (signals or their own mouse handlers).
bool IsButtonKind(K k) {
    return k == K::kCommandButton || k == K::kPictureButton || k == K::kPictureToggle ||
           k == K::kToggleButton || k == K::kCheckBox;
}

constexpr int kSlideSteps = 10000;
constexpr int kKnobEntryHeight = 22;

double RangeMin(const Control& c) {
    if (c.hasRange)
        return std::min(c.minValue, c.maxValue);
    return c.value.type == ValueType::kInt ? std::numeric_limits<int>::min() : -1e300;
}
double RangeMax(const Control& c) {
    if (c.hasRange)
        return c.maxValue;
    return c.value.type == ValueType::kInt ? std::numeric_limits<int>::max() : 1e300;
}
int Decimals(const Control& c) {
    return c.value.type == ValueType::kDouble ? std::clamp(c.precision, 0, 15) : 0;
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

NumberEntry* NewEntry(QWidget* parent, bool indicator) {
    auto* s = new NumberEntry(parent);
    if (indicator) {
        s->setReadOnly(true);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setFocusPolicy(Qt::NoFocus);
    }
    return s;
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
    // A slide takes its keys on the slider; what is typed there goes on in its display.
    if (kind_ == K::kSlide && body_)
        if (auto* slider = body_->findChild<QSlider*>())
            return slider;
    if (kind_ == K::kRing && body_) {
        if (auto* combo = body_->findChild<QComboBox*>())
            return combo;
    }
    return body_;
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
    InputEvent e;
    e.kind = InputEvent::Kind::kPress;
    e.panel = panel_;
    e.control = id_;
    Post(std::move(e));
}

void ControlView::PostRelease(bool inside) {
    InputEvent e;
    e.kind = InputEvent::Kind::kRelease;
    e.panel = panel_;
    e.control = inside ? id_ : 0;
    Post(std::move(e));
}

void ControlView::PostNumber(double v, bool commit) {
    InputEvent e;
    e.kind = InputEvent::Kind::kEnterValue;
    e.panel = panel_;
    e.control = id_;
    e.number = v;
    e.commit = commit;
    Post(std::move(e));
}

void ControlView::PostText(const QString& text, bool commit) {
    InputEvent e;
    e.kind = InputEvent::Kind::kEnterValue;
    e.panel = panel_;
    e.control = id_;
    e.text = text.toStdString();
    e.commit = commit;
    Post(std::move(e));
}

void ControlView::PostKey(int code) {
    InputEvent e;
    e.kind = InputEvent::Kind::kKey;
    e.panel = panel_;
    e.key = code;
    Post(std::move(e));
}

void ControlView::PostStep(int code) {
    InputEvent e;
    e.kind = InputEvent::Kind::kStep;
    e.panel = panel_;
    e.control = id_;
    e.key = code;
    Post(std::move(e));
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
    InputEvent e;
    e.kind = InputEvent::Kind::kSelectIndex;
    e.panel = panel_;
    e.control = id_;
    e.index = index;
    Post(std::move(e));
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
            // Only moves by an access key: focus given by window activation or by the
            // model itself (Tab goes through the model) is no input, and a mouse press
            // moves the model's focus itself, without focus events.
            auto reason = static_cast<QFocusEvent*>(ev)->reason();
            if (reason != Qt::ShortcutFocusReason)
                break;
            InputEvent e;
            e.kind = InputEvent::Kind::kFocus;
            e.panel = panel_;
            e.control = id_;
            Post(std::move(e));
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
            b->setCheckable(c.kind == K::kPictureToggle || c.kind == K::kToggleButton);
            b->setFocusPolicy(Qt::StrongFocus);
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
            if (progressBar_) {
                auto* bar = new QProgressBar(parent);
                bar->setRange(0, 100);
                bar->setTextVisible(true);
                bar->setFormat(QStringLiteral("%p %"));
                w = bar;
                break;
            }
            {
                auto* s = NewEntry(parent, indicator);
                ConnectEntry(s);
                w = s;
            }
            break;
        case K::kString: {
            if (indicator) {
                w = new TextDisplay(parent);
                break;
            }
            auto* e = new QLineEdit(parent);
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
        case K::kRing: {
            auto* box = new QWidget(parent);
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(1);
            auto* combo = new QComboBox(box);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            lay->addWidget(combo, 1);
            connect(combo, &QComboBox::activated, this, [this](int i) { PostIndex(i); });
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
            s->setRange(0, kSlideSteps);
            // The model takes the steps (keys, clicks beside the handle): the slider
            // itself moves only where the model puts it.
            s->setSingleStep(0);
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
                return m->minValue + (m->maxValue - m->minValue) * pos / kSlideSteps;
            };
            connect(s, &QSlider::sliderMoved, this,
                    [this, value](int pos) { PostNumber(value(pos), false); });
            connect(s, &QSlider::sliderReleased, this,
                    [this, value, s] { PostNumber(value(s->value()), true); });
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

void ControlView::Update(const Control& c, double scale) {
    if (!body_)
        return;
    QWidget* w = body_;
    if (scale != scale_) {
        // A window drawn larger than made draws its texts larger too.
        scale_ = scale;
        QFont f = ControlFont();
        if (scale_ != 1.0 && f.pixelSize() > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale_))));
        else if (scale_ != 1.0)
            f.setPointSizeF(f.pointSizeF() * scale_);
        w->setFont(f);
        if (label_)
            label_->setFont(f);
    }
    auto sc = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    const int L = sc(c.left), T = sc(c.top), W = sc(c.width), H = sc(c.height);
    bool indicator = c.mode == CtrlMode::kIndicator;
    QString label = MnemonicText(c.label);
    QSignalBlocker blockBody(w);
    switch (c.kind) {
        case K::kCommandButton:
        case K::kToggleButton: {
            auto* b = static_cast<QPushButton*>(w);
            bool on = c.value.number != 0;
            QString text = label;
            if (c.kind == K::kToggleButton && (!c.onText.empty() || !c.offText.empty()))
                text = MnemonicText(on ? c.onText : c.offText);
            b->setText(text);
            if (b->isCheckable())
                b->setChecked(on);
            break;
        }
        case K::kPictureButton:
        case K::kPictureToggle: {
            auto* b = static_cast<QPushButton*>(w);
            QString file = ResolveImagePath(c.imageFile);
            int side = std::max(8, std::min(W, H) - 6);
            // Without its picture file: the '?' of the help toggles, or the label.
            if (!file.isEmpty())
                b->setIcon(QIcon(QPixmap(file)));
            else if (c.kind == K::kPictureToggle)
                b->setIcon(QIcon(HelpPixmap(side)));
            else
                b->setIcon(QIcon());
            b->setIconSize(QSize(side, side));
            b->setText(file.isEmpty() && c.kind == K::kPictureButton ? label : QString());
            if (b->isCheckable())
                b->setChecked(c.value.number != 0);
            b->setToolTip(PlainText(c.label));
            break;
        }
        case K::kCheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            b->setText(label);
            b->setChecked(c.value.number != 0);
            break;
        }
        case K::kBinarySwitch: {
            auto* s = static_cast<SwitchWidget*>(w);
            s->on = c.value.number != 0;
            s->onText = c.onText.empty() ? QStringLiteral("Ein") : QString::fromUtf8(c.onText);
            s->offText = c.offText.empty() ? QStringLiteral("Aus") : QString::fromUtf8(c.offText);
            s->update();
            break;
        }
        case K::kLed: {
            auto* l = static_cast<LedWidget*>(w);
            l->on = c.value.number != 0;
            l->onColor = c.onColor;
            l->offColor = c.offColor;
            l->update();
            break;
        }
        case K::kNumeric:
            if (progressBar_) {
                static_cast<QProgressBar*>(w)->setValue(static_cast<int>(c.value.number));
                break;
            }
            ShowNumber(c);
            {
                QPalette pal = w->palette();
                pal.setColor(QPalette::Base,
                             c.textBgColor == color::kWhite || IsTransparent(c.textBgColor)
                                 ? QApplication::palette().color(QPalette::Base)
                                 : ToQColor(c.textBgColor));
                w->setPalette(pal);
            }
            break;
        case K::kString: {
            if (indicator) {
                static_cast<TextDisplay*>(w)->SetText(QString::fromUtf8(c.value.text));
                break;
            }
            auto* e = static_cast<QLineEdit*>(w);
            e->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
            if (!pending_ || c.value.text != shownText_) {
                QString text = QString::fromUtf8(c.value.text);
                if (e->text() != text) {
                    e->setText(text);
                    // A text longer than the field shows its start, as it reads, not
                    // its end where setText leaves the cursor.
                    if (!e->hasFocus())
                        e->setCursorPosition(0);
                }
                Unpend();
            }
            shownText_ = c.value.text;
            break;
        }
        case K::kTextMessage: {
            auto* l = static_cast<QLabel*>(w);
            l->setText(QString::fromUtf8(c.value.text));
            l->setAutoFillBackground(c.textBgColor != color::kWhite &&
                                     !IsTransparent(c.textBgColor));
            if (l->autoFillBackground()) {
                QPalette pal = l->palette();
                pal.setColor(QPalette::Window, ToQColor(c.textBgColor));
                l->setPalette(pal);
            }
            break;
        }
        case K::kTextBox: {
            auto* t = static_cast<QPlainTextEdit*>(w);
            if (!pending_ || c.value.text != shownText_) {
                QString text = QString::fromUtf8(c.value.text);
                if (t->toPlainText() != text)
                    t->setPlainText(text);
                Unpend();
            }
            shownText_ = c.value.text;
            break;
        }
        case K::kRing: {
            auto* combo = w->findChild<QComboBox*>();
            QSignalBlocker block(combo);
            bool same = combo->count() == static_cast<int>(c.items.size());
            for (int i = 0; same && i < combo->count(); ++i)
                same = combo->itemText(i) ==
                       QString::fromUtf8(c.items[static_cast<std::size_t>(i)].label);
            if (!same) {
                combo->clear();
                for (const ListItem& item : c.items)
                    combo->addItem(QString::fromUtf8(item.label));
            }
            combo->setCurrentIndex(c.index);
            break;
        }
        case K::kMenuRing: {
            auto* b = static_cast<QToolButton*>(w);
            QMenu* menu = b->menu();
            menu->clear();
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                QAction* a = menu->addAction(QString::fromUtf8(c.items[i].label));
                a->setCheckable(true);
                a->setChecked(static_cast<int>(i) == c.index);
                int index = static_cast<int>(i);
                connect(a, &QAction::triggered, this, [this, index] { PostIndex(index); });
            }
            b->setText(c.index >= 0 && c.index < static_cast<int>(c.items.size())
                           ? QString::fromUtf8(c.items[static_cast<std::size_t>(c.index)].label) +
                                 QStringLiteral("  ▾")
                           : QString());
            break;
        }
        case K::kPictureRing: {
            int value =
                c.index >= 0 && c.index < static_cast<int>(c.items.size())
                    ? static_cast<int>(c.items[static_cast<std::size_t>(c.index)].value.number)
                    : -1;
            QString file = c.index >= 0 && c.index < static_cast<int>(c.items.size())
                               ? ResolveImagePath(c.items[static_cast<std::size_t>(c.index)].label)
                               : QString();
            static_cast<PictureWidget*>(w)->SetImage(file, PictureWidget::Drawn::kPort, value);
            break;
        }
        case K::kPicture:
            static_cast<PictureWidget*>(w)->SetImage(ResolveImagePath(c.imageFile),
                                                     PictureWidget::Drawn::kLogo, 0);
            break;
        case K::kMeter: {
            auto* m = static_cast<MeterWidget*>(w);
            m->min = c.minValue;
            m->max = c.maxValue;
            m->value = c.value.number;
            m->precision = Decimals(c);
            m->update();
            break;
        }
        case K::kKnob: {
            auto* dial = static_cast<KnobDial*>(w->findChild<QWidget*>("dial"));
            dial->min = c.minValue;
            dial->max = c.maxValue;
            dial->value = c.value.number;
            dial->precision = Decimals(c);
            dial->setEnabled(!indicator);
            dial->update();
            ShowNumber(c);
            int entryW = std::min(W, sc(90)), entryH = sc(kKnobEntryHeight);
            dial->setGeometry(0, 0, W, std::max(10, H - entryH - 2));
            entry_->setGeometry((W - entryW) / 2, H - entryH, entryW, entryH);
            break;
        }
        case K::kSlide: {
            auto* s = w->findChild<QSlider*>();
            // Found by name: these painted widgets carry no meta-object of their own.
            auto* scale = static_cast<SlideScale*>(w->findChild<QWidget*>("scale"));
            double span = c.maxValue - c.minValue;
            int pos = span > 0 ? static_cast<int>(std::lround((c.value.number - c.minValue) / span *
                                                              kSlideSteps))
                               : 0;
            if (!s->isSliderDown())
                s->setValue(std::clamp(pos, 0, kSlideSteps));
            s->setEnabled(!indicator && !c.dimmed);
            ShowNumber(c);
            // The display takes the bottom, the scale what the slider leaves of the width.
            const int displayH = sc(kKnobEntryHeight);
            const int slideH = std::max(sc(20), H - displayH - sc(2));
            const int slideW = std::min(W, sc(26));
            s->setGeometry(0, 0, slideW, slideH);
            scale->min = c.minValue;
            scale->max = c.maxValue;
            scale->precision = Decimals(c);
            scale->setGeometry(slideW, 0, std::max(0, W - slideW), slideH);
            scale->setVisible(W - slideW >= sc(24));
            scale->update();
            entry_->setGeometry(0, H - displayH, W, displayH);
            break;
        }
        case K::kGraph:
            static_cast<GraphView*>(w)->ModelChanged();
            break;
        case K::kStripChart:
            static_cast<StripChartView*>(w)->ModelChanged();
            break;
        case K::kTimer:
            return;
    }
    w->setEnabled(!c.dimmed);
    if (!inToolbar_) {
        int width = W, height = H;
        if (c.kind == K::kTextMessage) {
            // A text never shows cut off: at least the size of its text.
            QSize hint = static_cast<QLabel*>(w)->sizeHint();
            width = std::max(width, hint.width());
            height = std::max(height, hint.height());
        }
        w->setGeometry(L, T, std::max(1, width), std::max(1, height));
    } else {
        w->setFixedWidth(std::max(40, c.width));
    }
    w->setVisible(c.visible);
    if (label_) {
        bool graphLabel = c.kind == K::kGraph || c.kind == K::kStripChart;
        bool show = c.visible && !c.label.empty();
        if (c.kind == K::kGraph && c.graph) {
            long long v = 1;
            if (c.graph->GetAttribute(kAttrGraphLabelVisible, &v) == 0 && v == 0)
                show = false;
        }
        label_->setText(label);
        label_->setEnabled(!c.dimmed);
        QSize hint = label_->sizeHint();
        // Beside the body: vertically centred, 4 pixels off; above or below: 1 pixel.
        int middle = T + (H - hint.height()) / 2;
        switch (c.labelPos) {
            case LabelPos::kLeft:
                label_->setGeometry(L - 4 - hint.width(), middle, hint.width(), hint.height());
                break;
            case LabelPos::kRight:
                label_->setGeometry(L + W + 4, middle, hint.width(), hint.height());
                break;
            case LabelPos::kBottom:
                label_->setGeometry(graphLabel ? L + (W - hint.width()) / 2 : L, T + H + 1,
                                    hint.width(), hint.height());
                break;
            case LabelPos::kTop:
                label_->setGeometry(graphLabel ? L + (W - hint.width()) / 2 : L,
                                    T - hint.height() - 1, hint.width(), hint.height());
                break;
        }
        label_->setVisible(show);
    }
}

}  // namespace ui::qt
