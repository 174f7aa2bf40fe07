/*
 * Painting and input handling for the custom control widgets and the help, port and logo pictures.
 * The meter and the knob share one dial mapping: AngleFor turns a value into an angle on a
 * 270-degree scale, and KnobDial::ValueAt turns a mouse position back into a value. The knob does
 * not change its own value; it reports drags through its turned callback. TextDisplay keeps its
 * wrapped lines for the size in laidOut_, and lays them out again on a new text, a resize or a
 * font change, and also when it is painted or queried at a different size. PictureWidget draws its
 * loaded file when there is one, and otherwise the port picture or the logo.
 */
#include "platform/ui/qt/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui::qt {

namespace {
// The colour is packed as 0xRRGGBB and bits above the low 24 are ignored. For example, 0xFF0000
// gives (255, 0, 0).
QColor Rgb(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Dial geometry shared by meter and knob: 270 degrees, minimum at lower left.
constexpr double kStartDeg = 225.0, kSweepDeg = 270.0;
// The value's fraction of the range is clamped to 0..1, and an empty or inverted range reads as
// the minimum. The result is in radians, counter-clockwise from the positive x axis, so callers
// subtract the sine because screen y grows downward. With a range of 0..10, 0 gives 225 degrees
// (lower left), 5 gives 90 degrees (straight up) and 10 gives -45 degrees (lower right).
double AngleFor(double v, double min, double max) {
    double f = max > min ? std::clamp((v - min) / (max - min), 0.0, 1.0) : 0.0;
    return (kStartDeg - f * kSweepDeg) * std::numbers::pi / 180.0;
}
// Fixed-point notation is used, with the precision clamped to 0..10 decimals.
QString Num(double v, int precision) {
    return QString::number(v, 'f', std::clamp(precision, 0, 10));
}

// A scale label: no more decimals than the value needs ("1000", "2.5"), so the labels
// of a small dial do not run into each other.
QString ScaleNum(double v, int precision) {
    // Zeros are stripped only when there is a decimal point, so "1000" from precision 0 keeps its
    // zeros. Examples: "2.50" becomes "2.5", and "1000.0" becomes "1000". A small negative such as
    // -0.001 at 2 decimals gives "-0.00", then "-0", and is returned as "0".
    QString t = Num(v, precision);
    if (t.contains('.')) {
        while (t.endsWith('0'))
            t.chop(1);
        if (t.endsWith('.'))
            t.chop(1);
    }
    return t == "-0" ? QStringLiteral("0") : t;
}
}  // namespace

// A widget without the focus gets no mark. The keyboard-focus flag is added so that the style
// draws the mark as it would for keyboard focus. The painter's state is saved and restored, so the
// caller's pen, brush and font are unchanged.
void PaintFocusMark(QWidget& w, QPainter& p) {
    if (!w.hasFocus())
        return;
    QStyleOptionFocusRect mark;
    mark.initFrom(&w);
    mark.state |= QStyle::State_KeyboardFocusChange;
    mark.backgroundColor = w.palette().color(QPalette::Window);
    p.save();
    w.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &p, &w);
    p.restore();
}

// ---- Buttons ------------------------------------------------------------------------

void ModelButton::keyPressEvent(QKeyEvent* event) {
    // Only Return or Enter with no modifiers clicks the button; any other key, including Return
    // with Shift, goes to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---- LED ----------------------------------------------------------------------------

QColor LedWidget::LampColor() const {
    QColor c = on ? Rgb(onColor) : Rgb(offColor);
    if (!isEnabled()) {
        // Dimmed: washed-out grey, whatever the state.
        int g = qGray(c.rgb());
        // The grey is one third the lamp's own grey and two thirds 200. For red, qGray gives 87,
        // so each channel becomes (87 + 400) / 3 = 162. The result always lies between 133 and
        // 218.
        c = QColor::fromRgb((g + 2 * 200) / 3, (g + 2 * 200) / 3, (g + 2 * 200) / 3);
    }
    return c;
}

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The diameter is 2 pixels less than the shorter side, and the circle is centred in the
    // widget.
    int d = std::min(width(), height()) - 2;
    QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    QColor lamp = LampColor();
    p.setPen(QPen(isEnabled() ? QColor(60, 60, 60) : QColor(160, 160, 160), 1));
    p.setBrush(lamp);
    p.drawEllipse(r);
    if (on && isEnabled()) {
        // A small highlight, off the centre so the centre shows the pure colour.
        QRectF h(r.left() + d * 0.22, r.top() + d * 0.18, d * 0.22, d * 0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(h);
    }
}

// ---- Binary switch ------------------------------------------------------------------

void SwitchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    bool enabled = isEnabled();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // Only a switch that is on and enabled shows the green track.
    p.setBrush(on && enabled ? QColor(120, 190, 120) : QColor(215, 215, 215));
    p.drawRoundedRect(track, 4, 4);
    QRectF half = track;
    half.setWidth(track.width() / 2);
    // The track is split into halves: the knob sits in the right half when on and in the left when
    // off, and the label goes in the other half.
    QRectF knob = on ? half.translated(track.width() / 2, 0) : half;
    QRectF text = on ? half : half.translated(track.width() / 2, 0);
    p.setBrush(enabled ? QColor(245, 245, 245) : QColor(230, 230, 230));
    p.drawRoundedRect(knob.adjusted(1, 1, -1, -1), 3, 3);
    p.setPen(enabled ? Qt::black : QColor(150, 150, 150));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(text, Qt::AlignCenter, on ? onText : offText);
    PaintFocusMark(*this, p);
}

// ---- Meter --------------------------------------------------------------------------

void MeterWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFontMetrics fm(font());
    // A row one line high plus 4 pixels is kept at the bottom for the value. The dial fits into
    // the space above it.
    int valueRow = fm.height() + 4;
    double side = std::min<double>(width(), height() - valueRow);
    // The centre moves down by 8% of the side, since the 270-degree scale leaves the bottom of the
    // dial empty.
    QPointF c(width() / 2.0, (height() - valueRow) / 2.0 + side * 0.08);
    double radius = side / 2.0 - 2;
    bool enabled = isEnabled();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(enabled ? QColor(252, 252, 246) : QColor(235, 235, 235));
    p.drawEllipse(c, radius, radius);
    // Scale with labels at five steps.
    p.setPen(enabled ? Qt::black : QColor(150, 150, 150));
    QFont small = font();
    small.setPointSizeF(std::max(6.0, font().pointSizeF() - 1.5));
    p.setFont(small);
    QFontMetrics sm(small);
    // Eleven ticks are drawn at tenths of the range. Even ticks are longer and carry a label, so a
    // range of 0..10 is labelled 0, 2, 4, 6, 8 and 10.
    for (int i = 0; i <= 10; ++i) {
        double v = min + (max - min) * i / 10.0;
        double a = AngleFor(v, min, max);
        double inner = i % 2 == 0 ? radius * 0.78 : radius * 0.84;
        p.drawLine(
            QPointF(c.x() + inner * std::cos(a), c.y() - inner * std::sin(a)),
            QPointF(c.x() + radius * 0.92 * std::cos(a), c.y() - radius * 0.92 * std::sin(a)));
        if (i % 2 == 0) {
            QString t = ScaleNum(v, std::min(precision, 2));
            double lr = radius * 0.58;
            QPointF at(c.x() + lr * std::cos(a), c.y() - lr * std::sin(a));
            int w = sm.horizontalAdvance(t);
            // The label is centred on a point at 58% of the radius: half its width to the left,
            // and half the ascent down.
            p.drawText(QPointF(at.x() - w / 2.0, at.y() + sm.ascent() / 2.0 - 1), t);
        }
    }
    double a = AngleFor(value, min, max);
    p.setPen(QPen(enabled ? QColor(200, 0, 0) : QColor(170, 140, 140), 2));
    p.drawLine(c,
               QPointF(c.x() + radius * 0.88 * std::cos(a), c.y() - radius * 0.88 * std::sin(a)));
    p.setBrush(QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3, 3);
    p.setFont(font());
    p.setPen(enabled ? Qt::black : QColor(150, 150, 150));
    QRect box(0, height() - valueRow, width(), valueRow);
    // Only the middle half of the value row gets the white field, a quarter of the width in from
    // each side.
    p.fillRect(box.adjusted(width() / 4, 1, -width() / 4, -1),
               enabled ? Qt::white : QColor(235, 235, 235));
    p.drawText(box, Qt::AlignCenter, Num(value, precision));
}

// ---- Knob ---------------------------------------------------------------------------

void KnobDial::paintEvent(QPaintEvent*) {
    // Ticks fill the outer 14% of the radius. The minimum and maximum are written along the bottom
    // edge, under the two ends of the scale. The knob's gradient has its centre offset up and to
    // the left. A knob with the focus shows a dotted circle rather than the style's focus mark.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double side = std::min(width(), height());
    QPointF c(width() / 2.0, height() / 2.0);
    double radius = side / 2.0 - 2;
    bool enabled = isEnabled();
    QFont small = font();
    small.setPointSizeF(std::max(6.0, font().pointSizeF() - 1.5));
    p.setFont(small);
    QFontMetrics sm(small);
    p.setPen(enabled ? Qt::black : QColor(150, 150, 150));
    for (int i = 0; i <= 10; ++i) {
        double a = AngleFor(min + (max - min) * i / 10.0, min, max);
        p.drawLine(
            QPointF(c.x() + radius * 0.86 * std::cos(a), c.y() - radius * 0.86 * std::sin(a)),
            QPointF(c.x() + radius * std::cos(a), c.y() - radius * std::sin(a)));
    }
    // Num is used here rather than ScaleNum, so these end labels keep their trailing zeros, to at
    // most 2 decimals.
    QString lo = Num(min, std::min(precision, 2)), hi = Num(max, std::min(precision, 2));
    p.drawText(QPointF(c.x() - radius * 0.75 - sm.horizontalAdvance(lo) / 2.0, height() - 1.0), lo);
    p.drawText(QPointF(c.x() + radius * 0.75 - sm.horizontalAdvance(hi) / 2.0, height() - 1.0), hi);
    double knobR = radius * 0.74;
    QRadialGradient grad(c - QPointF(knobR / 3, knobR / 3), knobR * 1.6);
    grad.setColorAt(0, enabled ? QColor(250, 250, 250) : QColor(235, 235, 235));
    grad.setColorAt(1, enabled ? QColor(150, 150, 160) : QColor(200, 200, 200));
    p.setBrush(grad);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.drawEllipse(c, knobR, knobR);
    double a = AngleFor(value, min, max);
    p.setPen(
        QPen(enabled ? QColor(30, 30, 30) : QColor(150, 150, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + knobR * 0.3 * std::cos(a), c.y() - knobR * 0.3 * std::sin(a)),
               QPointF(c.x() + knobR * 0.9 * std::cos(a), c.y() - knobR * 0.9 * std::sin(a)));
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, radius, radius);
    }
}

// The mapping is the inverse of AngleFor. The atan2 angle, with y flipped, lies between -180 and
// 180 degrees. The angle from the scale's start is folded into [-45, 315), which splits the empty
// bottom wedge at its middle, so a point past either end clamps to the nearer end. Straight up
// gives 135 and so the middle of the range; straight down gives 315, folded to -45, and so the
// minimum.
double KnobDial::ValueAt(QPointF pos) const {
    QPointF c(width() / 2.0, height() / 2.0);
    double deg = std::atan2(c.y() - pos.y(), pos.x() - c.x()) * 180.0 / std::numbers::pi;
    // Angle measured clockwise from the start of the scale.
    double from = kStartDeg - deg;
    while (from < -45)
        from += 360;
    while (from >= 315)
        from -= 360;
    double f = std::clamp(from / kSweepDeg, 0.0, 1.0);
    return min + f * (max - min);
}

void KnobDial::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton)
        return ev->ignore();
    // Only the left button starts a drag.
    dragging_ = true;
    ev->ignore();  // the control also sees the press (left click)
}

void KnobDial::mouseMoveEvent(QMouseEvent* ev) {
    // Moves outside a drag are ignored. The callback may be empty, and it gets a value only when
    // that value differs from the shown one. The value itself is not changed here; the receiver
    // sets it.
    if (!dragging_)
        return;
    double v = ValueAt(ev->position());
    if (turned && v != value)
        turned(v, false);
}

void KnobDial::mouseReleaseEvent(QMouseEvent* ev) {
    // The release ends the drag and reports the final value with commit true, even when it equals
    // the shown value.
    if (!dragging_ || ev->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    if (turned)
        turned(ValueAt(ev->position()), true);
    ev->ignore();
}

// ---- Slide scale --------------------------------------------------------------------

void SlideScale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, font().pointSizeF() - 1.0));
    p.setFont(small);
    QFontMetrics fm(small);
    p.setPen(isEnabled() ? Qt::black : QColor(150, 150, 150));
    // A scale taller than 160 pixels gets five steps, and a shorter one gets two. With height 100,
    // inset 8 and two steps, the labels max, middle and min sit at y 8, 50 and 92.
    int steps = height() > 160 ? 5 : 2;
    for (int i = 0; i <= steps; ++i) {
        double v = max - (max - min) * i / steps;
        double y = inset + (height() - 2.0 * inset) * i / steps;
        p.drawLine(QPointF(0, y), QPointF(3, y));
        p.drawText(QPointF(5, y + fm.ascent() / 2.0 - 1), ScaleNum(v, std::min(precision, 2)));
    }
}

// ---- Text display -------------------------------------------------------------------

TextDisplay::TextDisplay(QWidget* parent) : QWidget(parent) {
    // WA_Hover makes Qt repaint the widget when the mouse enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void TextDisplay::SetText(const QString& text) {
    // Setting the same text again does no layout and no repaint.
    if (text == text_)
        return;
    text_ = text;
    Layout();
}

QRect TextDisplay::TextRect() const {
    // A line edit's frame and the two pixels it keeps free beside its text.
    return rect().adjusted(4, 2, -4, -2);
}

const QStringList& TextDisplay::ShownLines() {
    // A hidden widget gets its resize event only when shown.
    if (laidOut_ != size())
        Layout();
    return lines_;
}

void TextDisplay::Layout() {
    // The size is recorded first, so that ShownLines and paintEvent lay out again only after the
    // size changes.
    laidOut_ = size();
    QString flat = text_;
    // Control characters such as line breaks and tabs become spaces, so the text lays out as one
    // paragraph.
    for (QChar& ch : flat)
        if (ch.unicode() < 0x20)
            ch = ' ';
    const QRect room = TextRect();
    QFontMetrics fm(font());
    // At least one line is always shown, even when the room is lower than one line. For example, a
    // room 40 pixels high with a line spacing of 16 holds 2 lines.
    const int fits = std::max(1, room.height() / fm.lineSpacing());
    QTextLayout layout(flat, font());
    QTextOption option;
    // This wrap mode breaks at spaces when it can, and inside a word that is wider than the room.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> spans;  // start and length of each wrapped line
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, room.width()));
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    lines_.clear();
    bool whole = spans.size() <= fits;
    for (int i = 0; i < std::min<qsizetype>(spans.size(), fits); ++i) {
        if (!whole && i == fits - 1) {
            // The rest of the text on the last line, cut with "…".
            lines_ << fm.elidedText(flat.mid(spans[i].first).trimmed(), Qt::ElideRight,
                                    std::max(1, room.width()));
            break;
        }
        lines_ << flat.mid(spans[i].first, spans[i].second).trimmed();
    }
    // The tool tip holds the full text only when it was cut, and is cleared otherwise.
    setToolTip(whole ? QString() : text_);
    update();
}

void TextDisplay::resizeEvent(QResizeEvent*) {
    Layout();
}

void TextDisplay::changeEvent(QEvent* ev) {
    // The line spacing and wrapping depend on the font, so a font change needs a new layout.
    if (ev->type() == QEvent::FontChange)
        Layout();
    QWidget::changeEvent(ev);
}

void TextDisplay::paintEvent(QPaintEvent*) {
    if (laidOut_ != size())
        Layout();
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    // The background is the style's read-only, sunken line-edit panel.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    const QRect room = TextRect();
    QFontMetrics fm(font());
    const int height = static_cast<int>(lines_.size()) * fm.lineSpacing();
    // The block of lines is centred vertically. When it is taller than the room, it starts at the
    // top.
    int y = room.top() + std::max(0, (room.height() - height) / 2);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    for (const QString& line : lines_) {
        p.drawText(QRect(room.left(), y, room.width(), fm.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.lineSpacing();
    }
}

// ---- Pictures -----------------------------------------------------------------------

void PictureWidget::SetImage(const QString& file, Drawn drawn, int value) {
    // The file is loaded again only when the path changes. An empty path, or a file that QPixmap
    // cannot load, leaves a null pixmap, so the drawn picture is used. The drawn kind and the
    // value are set on every call.
    if (file != file_) {
        file_ = file;
        pixmap_ = file.isEmpty() ? QPixmap() : QPixmap(file);
    }
    drawn_ = drawn;
    value_ = value;
    update();
}

void PaintPortPicture(QPainter& p, const QRect& r, int port) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Only ports 1 to 8 count as open. Any other value, -1 included, draws the grey connector with
    // the text "zu" and a red cross.
    bool open = port >= 1 && port <= 8;
    QRectF area = QRectF(r).adjusted(2, 2, -2, -2);
    double h = area.height();
    // Connector shell (a trapezoid like a 9-pin plug) in the upper part.
    double shellH = h * 0.55;
    QRectF shell(area.left() + area.width() * 0.1, area.top(), area.width() * 0.8, shellH);
    QPainterPath path;
    path.moveTo(shell.topLeft());
    path.lineTo(shell.topRight());
    path.lineTo(shell.right() - shell.width() * 0.1, shell.bottom());
    path.lineTo(shell.left() + shell.width() * 0.1, shell.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(50, 50, 50), 1.2));
    p.setBrush(open ? QColor(90, 140, 210) : QColor(175, 175, 175));
    p.drawPath(path);
    p.setBrush(open ? QColor(250, 220, 80) : QColor(225, 225, 225));
    p.setPen(Qt::NoPen);
    double pin = std::max(1.5, shell.height() * 0.12);
    // The upper row has five pins, and the lower row has four, offset by half a pin spacing. The
    // pin radius is never less than 1.5 pixels.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(
            QPointF(shell.left() + shell.width() * (0.2 + 0.15 * i), shell.top() + shellH * 0.35),
            pin, pin);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(
            QPointF(shell.left() + shell.width() * (0.275 + 0.15 * i), shell.top() + shellH * 0.7),
            pin, pin);
    QFont f = p.font();
    f.setBold(true);
    // The label font is about a third of the area's height, and never below 8 pixels.
    f.setPixelSize(std::max(8, static_cast<int>(h * 0.34)));
    p.setFont(f);
    QRectF textBox(area.left(), shell.bottom(), area.width(), area.bottom() - shell.bottom());
    if (open) {
        p.setPen(QColor(0, 60, 150));
        p.drawText(textBox, Qt::AlignCenter, QStringLiteral("COM%1").arg(port));
    } else {
        p.setPen(QColor(110, 110, 110));
        p.drawText(textBox, Qt::AlignCenter, QStringLiteral("zu"));
        p.setPen(QPen(QColor(200, 0, 0), std::max(2.0, h * 0.07), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(shell.topLeft() + QPointF(2, 2), shell.bottomRight() - QPointF(2, 0));
        p.drawLine(shell.topRight() + QPointF(-2, 2), shell.bottomLeft() + QPointF(2, 0));
    }
    p.restore();
}

QPixmap HelpPixmap(int size) {
    // The background starts transparent, so only the circle and the "?" are opaque. The glyph is
    // three quarters of the size; 16 gives 12 pixels.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 60, 140), 1));
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f;
    f.setBold(true);
    f.setPixelSize(size * 3 / 4);
    p.setFont(f);
    p.setPen(QColor(0, 60, 140));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPicture(p);
    // The focus mark is painted after the picture so that it lies on top of it.
    PaintFocusMark(*this, p);
}

void PictureWidget::PaintPicture(QPainter& p) {
    // A loaded file always wins over the drawn pictures. It is scaled on each paint to fit while
    // keeping its aspect ratio, and centred.
    if (!pixmap_.isNull()) {
        QPixmap s = pixmap_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap((width() - s.width()) / 2, (height() - s.height()) / 2, s);
        return;
    }
    if (drawn_ == Drawn::kPort) {
        PaintPortPicture(p, rect(), value_);
        return;
    }
    // The program's logo: the box with its four outputs and inputs.
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    QLinearGradient grad(box.topLeft(), box.bottomLeft());
    grad.setColorAt(0, QColor(70, 110, 170));
    grad.setColorAt(1, QColor(30, 55, 100));
    p.setPen(QPen(QColor(20, 30, 60), 1));
    p.setBrush(grad);
    p.drawRoundedRect(box, 6, 6);
    QFont f = font();
    f.setBold(true);
    // The logo's font size is the smaller of 30% of the box height and 16% of its width, and never
    // below 8 pixels.
    f.setPixelSize(std::max(8, static_cast<int>(std::min(box.height() * 0.3, box.width() * 0.16))));
    p.setFont(f);
    p.setPen(Qt::white);
    // The name is centred in the upper three quarters of the box, above the row of dots.
    p.drawText(box.adjusted(0, 0, 0, -box.height() * 0.25), Qt::AlignCenter,
               QStringLiteral("DMV-7"));
    p.setBrush(QColor(250, 220, 80));
    p.setPen(Qt::NoPen);
    double r = std::max(1.5, std::min(box.height() * 0.05, box.width() * 0.03));
    // Eight dots are spread from 15% to 85% of the width, at 20% of the height above the bottom.
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(
            QPointF(box.left() + box.width() * (0.15 + 0.1 * i), box.bottom() - box.height() * 0.2),
            r, r);
}

void ToolbarSeparator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The groove is a dark line with a light line one pixel to its right, kept 2 pixels from the
    // top and 3 from the bottom.
    int x = width() / 2 - 1, top = 2, bottom = height() - 3;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x, top, x, bottom);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x + 1, top, x + 1, bottom);
}

}  // namespace ui::qt
