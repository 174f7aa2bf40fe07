// A control's widgets brought up to date from the model: value, texts, range, colours,
// dimming, visibility, place and size (scaled with its window), and its label beside it.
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
}  // namespace
using namespace views;

// Reads everything from the model control c and writes it into the widgets Build made, so it can
// run after any change; scale multiplies the model's pixel positions and sizes. It assumes body_
// has the type Build chose for c.kind, and does nothing when Build made no body.
void ControlView::Update(const Control& c, double scale) {
    if (!body_)
        return;
    QWidget* w = body_;
    // Fonts are rebuilt only when the scale changes, not on every update.
    if (scale != scale_) {
        // A window drawn larger than made draws its texts larger too.
        scale_ = scale;
        QFont f = ControlFont();
        // A pixel font is scaled in whole pixels, for example 12 px at scale 1.5 gives 18 px; a
        // point-sized font is scaled by points.
        if (scale_ != 1.0 && f.pixelSize() > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale_))));
        else if (scale_ != 1.0)
            f.setPointSizeF(f.pointSizeF() * scale_);
        w->setFont(f);
        if (label_)
            label_->setFont(f);
    }
    // Rounds each scaled value, for example a left of 101 at scale 1.5 gives 151.5, rounded to
    // 152.
    auto sc = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    const int L = sc(c.left), T = sc(c.top), W = sc(c.width), H = sc(c.height);
    bool indicator = c.mode == CtrlMode::kIndicator;
    QString label = MnemonicText(c.label);
    // While blocked, writing values into the body emits none of the signals connected in Build, so
    // an update posts nothing back to the model.
    QSignalBlocker blockBody(w);
    switch (c.kind) {
        case K::kCommandButton:
        case K::kToggleButton: {
            auto* b = static_cast<QPushButton*>(w);
            bool on = c.value.number != 0;
            QString text = label;
            // When either state text is set, the button shows the current state's text, even if
            // that one is empty; otherwise the label.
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
            // The icon side is the smaller of width and height less 6, at least 8: for example 30
            // by 24 gives 18.
            int side = std::max(8, std::min(W, H) - 6);
            // Without its picture file: the '?' of the help toggles, or the label.
            if (!file.isEmpty())
                b->setIcon(QIcon(QPixmap(file)));
            else if (c.kind == K::kPictureToggle)
                b->setIcon(QIcon(HelpPixmap(side)));
            else
                b->setIcon(QIcon());
            b->setIconSize(QSize(side, side));
            // Only a picture button without its file shows the label as text; a toggle shows its
            // help picture instead.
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
            // Empty state texts show the German on and off words.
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
                // The value is cut to an int, so 37.9 shows as 37.
                static_cast<QProgressBar*>(w)->setValue(static_cast<int>(c.value.number));
                break;
            }
            ShowNumber(c);
            {
                QPalette pal = w->palette();
                // White or a transparent background falls back to the application's normal field
                // colour.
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
            // Without a maximum length the field takes up to 32767 characters.
            e->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
            // While the user's edit is pending, the typed text is kept unless the model's text
            // changed since it was last shown; shownText_ holds that last model text.
            if (!pending_ || c.value.text != shownText_) {
                QString text = QString::fromUtf8(c.value.text);
                // Text is written only when it differs, so an unchanged field keeps its cursor and
                // selection.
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
                // Compared first, so an unchanged box keeps its cursor and scroll position.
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
            // The list is rebuilt only when the labels differ in count or text.
            bool same = combo->count() == static_cast<int>(c.items.size());
            for (int i = 0; same && i < combo->count(); ++i)
                same = combo->itemText(i) ==
                       QString::fromUtf8(c.items[static_cast<std::size_t>(i)].label);
            if (!same) {
                combo->clear();
                for (const ListItem& item : c.items)
                    combo->addItem(QString::fromUtf8(item.label));
            }
            // An index of -1 leaves the combo with no current item.
            combo->setCurrentIndex(c.index);
            break;
        }
        case K::kMenuRing: {
            auto* b = static_cast<QToolButton*>(w);
            QMenu* menu = b->menu();
            // All actions are made anew on each update, each posting its own index when chosen.
            menu->clear();
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                QAction* a = menu->addAction(QString::fromUtf8(c.items[i].label));
                a->setCheckable(true);
                a->setChecked(static_cast<int>(i) == c.index);
                int index = static_cast<int>(i);
                connect(a, &QAction::triggered, this, [this, index] { PostIndex(index); });
            }
            // The button shows the chosen label with a down arrow, or nothing when the index is
            // outside the list.
            b->setText(c.index >= 0 && c.index < static_cast<int>(c.items.size())
                           ? QString::fromUtf8(c.items[static_cast<std::size_t>(c.index)].label) +
                                 QStringLiteral("  ▾")
                           : QString());
            break;
        }
        case K::kPictureRing: {
            // An index outside the list gives the value -1 and no picture file.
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
            // The field is at most 90 scaled pixels wide and 22 high, centred at the bottom; the
            // dial gets the rest less 2, at least 10. For example width 80 and height 100 at scale
            // 1 give an 80 by 22 field at y 78 and a dial 76 high.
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
            // For example min 0, max 50 and value 12.5 give position 2500; an empty or inverted
            // range gives 0, and the result is clamped to 0..kSlideSteps.
            int pos = span > 0 ? static_cast<int>(std::lround((c.value.number - c.minValue) / span *
                                                              kSlideSteps))
                               : 0;
            // Not moved while the user holds the handle, so a drag is not pulled back to the
            // model's value.
            if (!s->isSliderDown())
                s->setValue(std::clamp(pos, 0, kSlideSteps));
            s->setEnabled(!indicator && !c.dimmed);
            ShowNumber(c);
            // The display takes the bottom, the scale what the slider leaves of the width.
            const int displayH = sc(kKnobEntryHeight);
            // At scale 1 with width 60 and height 200: display 22 high at y 178, slider 26 by 176,
            // scale 34 wide to its right.
            const int slideH = std::max(sc(20), H - displayH - sc(2));
            const int slideW = std::min(W, sc(26));
            s->setGeometry(0, 0, slideW, slideH);
            scale->min = c.minValue;
            scale->max = c.maxValue;
            scale->precision = Decimals(c);
            scale->setGeometry(slideW, 0, std::max(0, W - slideW), slideH);
            // The scale is hidden when fewer than 24 scaled pixels remain beside the slider.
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
    // In a toolbar the layout places the widget; only its width is set, unscaled and at least 40.
    if (!inToolbar_) {
        int width = W, height = H;
        if (c.kind == K::kTextMessage) {
            // A text never shows cut off: at least the size of its text.
            QSize hint = static_cast<QLabel*>(w)->sizeHint();
            width = std::max(width, hint.width());
            height = std::max(height, hint.height());
        }
        // Never smaller than 1 by 1.
        w->setGeometry(L, T, std::max(1, width), std::max(1, height));
    } else {
        w->setFixedWidth(std::max(40, c.width));
    }
    w->setVisible(c.visible);
    if (label_) {
        bool graphLabel = c.kind == K::kGraph || c.kind == K::kStripChart;
        bool show = c.visible && !c.label.empty();
        // A graph hides its label when its label-visible attribute reads 0; an attribute that
        // cannot be read leaves the label shown.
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
                // Graph and strip chart labels are centred on the body; other labels align with
                // its left edge.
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
