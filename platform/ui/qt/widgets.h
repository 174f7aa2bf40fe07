// Painted widgets for the control kinds Qt has no widget for: LED, binary switch,
// meter, knob dial, pictures and the port pictures of the picture rings.
#pragma once

#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ui::qt {

// Buttons whose checked state only the model sets (a click does not toggle them).
// Enter presses a focused button, as Space does.
class ModelButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;
};
class ModelCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

class LedWidget : public QWidget {
  public:
    using QWidget::QWidget;
    bool on = false;
    int onColor = 0xFF0000, offColor = 0xC0C0C0;
    // The colour the lamp shows now (on, off or dimmed), for drawing and tests.
    QColor LampColor() const;

  protected:
    void paintEvent(QPaintEvent*) override;
};

class SwitchWidget : public QWidget {
  public:
    using QWidget::QWidget;
    bool on = false;
    QString onText = "Ein", offText = "Aus";

  protected:
    void paintEvent(QPaintEvent*) override;
};

class MeterWidget : public QWidget {
  public:
    using QWidget::QWidget;
    double min = 0, max = 10, value = 0;
    int precision = 1;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The dial of a knob: dragging turns it; `turned` gets each value and, at the end, the
// final one with commit true.
class KnobDial : public QWidget {
  public:
    using QWidget::QWidget;
    double min = 0, max = 10, value = 0;
    int precision = 1;
    std::function<void(double, bool)> turned;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    double ValueAt(QPointF pos) const;
    bool dragging_ = false;
};

// The scale beside a vertical slide: labels from the maximum (top) to the minimum.
class SlideScale : public QWidget {
  public:
    using QWidget::QWidget;
    double min = 0, max = 10;
    int precision = 1;
    int inset = 8;  // distance of the end labels from the widget's ends (the handle)

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The field of a string indicator (an error display, a preview): its text as one
// paragraph (line breaks read as spaces), wrapped at spaces over the lines its height
// holds. A text that still does not fit ends its last line in "…" and shows whole in
// the tool tip.
class TextDisplay : public QWidget {
  public:
    explicit TextDisplay(QWidget* parent);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // The lines drawn now, "…" included.
    const QStringList& ShownLines();
    // Where the lines go: inside the frame, with a line edit's margins.
    QRect TextRect() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

  private:
    void Layout();
    QString text_;
    QStringList lines_;
    QSize laidOut_;  // the size the lines were made for
};

// A picture file, or a picture drawn here when the file is missing: the port
// pictures (value -1 = no port open, 1..8 = COM1..COM8), the '?' help picture and
// the program's logo.
class PictureWidget : public QWidget {
  public:
    using QWidget::QWidget;
    enum class Drawn { kLogo, kPort };
    void SetImage(const QString& file, Drawn drawn, int value);

  protected:
    void paintEvent(QPaintEvent*) override;
    // A picture ring with the focus shows a focus mark (the widget takes no focus by
    // itself, so Qt would not repaint it).
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

  private:
    void PaintPicture(QPainter& p);
    QPixmap pixmap_;
    Drawn drawn_ = Drawn::kLogo;
    int value_ = 0;
    QString file_;
};

// The separator of a toolbar: a short vertical groove (the style's own separator is
// close to invisible in some styles).
class ToolbarSeparator : public QWidget {
  public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {10, 18}; }

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The style's focus mark round a painted widget that has the focus (a switch, a
// picture ring), as buttons and rings show theirs.
void PaintFocusMark(QWidget& w, QPainter& p);
// Draws a port picture: a 9-pin connector with the port name, or a crossed one.
void PaintPortPicture(QPainter& p, const QRect& r, int port);
// The '?' picture of the direct-help buttons.
QPixmap HelpPixmap(int size);

}  // namespace ui::qt
