// Draws the toolbar images of ui/buttons (16 x 16 BMP files). Run once by hand:
//   QT_QPA_PLATFORM=offscreen dmv7_make_buttons <repo>/ui/buttons
// The images are committed; the program only reads them.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {
// The palette shared by the drawing helpers; each image is painted over the grey that main fills
// in.
const QColor kInk(30, 30, 30), kBlue(30, 80, 190), kRed(200, 30, 30), kGreen(20, 140, 40),
    kPaper(255, 255, 255), kYellow(240, 200, 40), kGrey(128, 128, 128);

// A page outline with a folded top-right corner; the two lines afterwards draw the fold from
// (10,1) down to (10,4) and across to (13,4).
void Page(QPainter& p) {
    QPainterPath path;
    path.moveTo(3, 1);
    path.lineTo(10, 1);
    path.lineTo(13, 4);
    path.lineTo(13, 14);
    path.lineTo(3, 14);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// A zig-zag through four points. It serves as the "data line" in the mark and punktdel images.
void Curve(QPainter& p, QColor c) {
    p.setPen(QPen(c, 1.5));
    QPolygonF pts{{1, 12}, {5, 4}, {9, 10}, {14, 3}};
    p.drawPolyline(pts);
}

// A lens with a handle; `sign` picks the overlay. "+" and "-" share the horizontal bar, "+" adds
// the vertical one, "m" draws a dashed green square and "v" a red zig-zag. Any other string leaves
// the lens empty.
void Magnifier(QPainter& p, const char* sign) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    p.setPen(QPen(kBlue, 1.5));
    std::string s = sign;
    if (s == "+" || s == "-")
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (s == "+")
        p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
    if (s == "m") {
        p.setPen(QPen(kGreen, 1, Qt::DashLine));
        p.drawRect(QRectF(3.5, 3.5, 5, 5));
    }
    if (s == "v") {
        p.setPen(QPen(kRed, 1));
        p.drawPolyline(QPolygonF{{3, 8}, {5, 4}, {7, 7}, {9, 4}});
    }
}

// A curved arrow. With `back` true the curve runs from (4,7) to (12,10) and the head sits on the
// left, its tip at (4,10). Otherwise everything is mirrored about x = 8. The pen is cleared before
// the head so the filled triangle has no outline.
void Arrow(QPainter& p, bool back) {
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (back) {
        arc.moveTo(4, 7);
        arc.cubicTo(6, 2, 13, 3, 12, 10);
    } else {
        arc.moveTo(12, 7);
        arc.cubicTo(10, 2, 3, 3, 4, 10);
    }
    p.drawPath(arc);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    if (back)
        p.drawPolygon(QPolygonF{{1, 5}, {7, 5}, {4, 10}});
    else
        p.drawPolygon(QPolygonF{{15, 5}, {9, 5}, {12, 10}});
}

// A 4×4 filled square whose top-left corner lies 1.5 px up and left of `at`; {8,8}, for example,
// fills 6.5..10.5 on both axes.
void Point(QPainter& p, QPointF at, QColor c) {
    p.fillRect(QRectF(at.x() - 1.5, at.y() - 1.5, 4, 4), c);
}

// A framed tile holding the number n in bold 13-pixel type, centred in the 16×16 image.
void Digit(QPainter& p, int n) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 250, 210));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBlue);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(n));
}

// Maps each image name to the lambda that paints it. main writes one "<name>.bmp" per entry, in
// the map's sorted name order.
std::map<std::string, std::function<void(QPainter&)>> Images() {
    std::map<std::string, std::function<void(QPainter&)>> m;
    // Draws nothing, so the file is just the grey background.
    m["leer"] = [](QPainter&) {};
    m["new"] = [](QPainter& p) { Page(p); };
    m["open"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF{{1, 4}, {5, 4}, {6, 5}, {13, 5}, {13, 13}, {1, 13}});
        p.setBrush(QColor(255, 225, 110));
        p.drawPolygon(QPolygonF{{3, 8}, {15, 8}, {13, 13}, {1, 13}});
    };
    m["save"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    };
    m["cut"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1.3));
        p.drawLine(QPointF(4, 1), QPointF(10, 10));
        p.drawLine(QPointF(12, 1), QPointF(6, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 1.5));
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
    };
    m["copy"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        p.setPen(QPen(kGrey, 1));
        // Text lines at y = 7, 9, 11 and 13 on the front sheet.
        for (int y = 7; y < 14; y += 2)
            p.drawLine(8, y, 13, y);
    };
    m["paste"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 0.5, 4, 3));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 6.5, 8, 9));
    };
    m["del"] = [](QPainter& p) {
        p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    };
    m["undo"] = [](QPainter& p) { Arrow(p, true); };
    m["redo"] = [](QPainter& p) { Arrow(p, false); };
    m["mark"] = [](QPainter& p) {
        Curve(p, kRed);
        p.setPen(QPen(kGreen, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 1.5, 7, 13));
    };
    m["stift"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF{{11, 1}, {15, 5}, {6, 14}, {2, 14}, {2, 10}});
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{{2, 10}, {6, 14}, {2, 14}});
    };
    m["verschieben"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{{8, 0}, {6, 3}, {10, 3}});
        p.drawPolygon(QPolygonF{{8, 16}, {6, 13}, {10, 13}});
        p.drawPolygon(QPolygonF{{0, 8}, {3, 6}, {3, 10}});
        p.drawPolygon(QPolygonF{{16, 8}, {13, 6}, {13, 10}});
        Point(p, {8, 8}, kRed);
    };
    m["punktinfo"] = [](QPainter& p) {
        Point(p, {4, 11}, kRed);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(6.5, 1.5, 8, 8), 2, 2);
        QFont f;
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(6, 1, 9, 9), Qt::AlignCenter, "i");
    };
    m["xyzeigen"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.drawLine(2, 1, 2, 14);
        p.drawLine(2, 14, 15, 14);
        p.setPen(QPen(kGrey, 1, Qt::DotLine));
        p.drawLine(2, 6, 10, 6);
        p.drawLine(10, 6, 10, 14);
        Point(p, {10, 6}, kRed);
    };
    // Copies the drawing function, so both names produce the same picture.
    m["xyzeigen2"] = m["xyzeigen"];
    m["punktdel"] = [](QPainter& p) {
        Curve(p, kRed);
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(6, 2), QPointF(11, 7));
        p.drawLine(QPointF(11, 2), QPointF(6, 7));
    };
    m["geradeteilen"] = [](QPainter& p) {
        p.setPen(QPen(kRed, 1.5));
        p.drawLine(QPointF(1, 13), QPointF(15, 3));
        Point(p, {8, 8}, kBlue);
        Point(p, {1.5, 12.5}, kRed);
        Point(p, {14.5, 3.5}, kRed);
    };
    m["zeitbasis"] = [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kBlue, 1.5));
        p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 9.5));
    };
    m["geradenlaenge"] = [](QPainter& p) {
        p.setPen(QPen(kRed, 1.5));
        p.drawLine(QPointF(2, 5), QPointF(14, 5));
        p.setPen(QPen(kInk, 1));
        p.drawLine(2, 9, 2, 14);
        p.drawLine(14, 9, 14, 14);
        p.drawLine(2, 12, 14, 12);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{{2, 12}, {5, 10}, {5, 14}});
        p.drawPolygon(QPolygonF{{14, 12}, {11, 10}, {11, 14}});
    };
    m["zoomplus"] = [](QPainter& p) { Magnifier(p, "+"); };
    m["zoomminus"] = [](QPainter& p) { Magnifier(p, "-"); };
    m["zoommark"] = [](QPainter& p) { Magnifier(p, "m"); };
    m["zoomvoll"] = [](QPainter& p) { Magnifier(p, "v"); };
    // Produces the entries k1 to k4; k is captured by value so each lambda keeps its own digit.
    for (int k = 1; k <= 4; ++k)
        m["k" + std::to_string(k)] = [k](QPainter& p) { Digit(p, k); };
    m["help"] = [](QPainter& p) {
        p.setPen(QPen(kBlue, 1));
        p.setBrush(QColor(255, 240, 120));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "?");
    };
    return m;
}
}  // namespace

// Writes every image from Images() into the folder given as the only argument. Returns 2 on wrong
// usage and 1 when the folder cannot be made or a file cannot be written.
int main(int argc, char** argv) {
    // A QGuiApplication must exist before QPainter can render text with fonts, so it is created
    // ahead of the argument check.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dmv7_make_buttons <folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders.
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return 1;
    for (auto& [name, draw] : Images()) {
        // BMP has no alpha: the toolbar's grey shows through as the background.
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(QColor(192, 192, 192));
        QPainter p(&img);
        // Antialiasing combined with half-pixel coordinates such as 1.5 keeps 1-pixel lines
        // centred on pixel rows.
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // Painting is ended before saving so the image holds every stroke.
        p.end();
        QString file = dir.filePath(QString::fromStdString(name) + ".bmp");
        // Stops at the first file that fails; files already written stay on disk.
        if (!img.save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
