// The direct window's acquisition in the Qt window (offscreen) against the stand-in box
// paced at 9600 Bd; run by hand:
//   QT_QPA_PLATFORM=offscreen ./direkt_bench
// 1. One tick (four reads, meters, extremes, a strip-chart point, a log line, the
//    window painted) over the line-time bound of the characters that crossed, taken
//    from the stand-in's counters; the CPU time of the program's thread beside it.
// 2. A strip-chart append with 10 and with 10 000 points of history.
// 3. The log: 18 000 data lines (an hour at 0.2 s) appended to the file.
#include <stdlib.h>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "direct/DirektPanel.h"
#include "direct/Direktmodul.h"
#include "direct/Protokolldatei.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/ThreadTime.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dmv7test::CpuSecondsOfThread;
using dmv7test::SecondsSince;

namespace {

constexpr int kTakte = 40;
constexpr int kAnhaenge = 1000;
constexpr int kZeilen = 18000;  // an hour at 0.2 s

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Quantil(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Answers the next file dialog with the path, as a user typing the name would.
void DateiWaehlen(const std::string& pfad) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, pfad] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
            name->setText(QString::fromStdString(pfad));
        }
        QMetaObject::invokeMethod(dialog, "accept");
        timer->deleteLater();
    });
    timer->start(20);
}

// What the event loop does after a tick: the model's changes reach the widgets, and
// the widgets that changed paint.
void Zeichnen() {
    ui::qt::SyncNow();
    QApplication::processEvents();
}

// Counts the paint events a widget gets, to show that a tick's frame was drawn.
class Malzaehler : public QObject {
  public:
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        anzahl += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string vorlage = (fs::temp_directory_path() / "dmv7-direkt-bench-XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const fs::path ordner = vorlage;
    fs::current_path(ordner);
    for (const auto& e : fs::directory_iterator(fs::path(DMV7_BENCH_UIR).parent_path())) {
        if (e.path().extension() == ".uir") {
            fs::copy_file(e.path(), ordner / e.path().filename());
        }
    }
    sim::Line box((ordner / "ports" / "com1").string());
    box.SetBaud(9600);
    box.WithBox('1', [](sim::BoxState& b) {
        b.signals[0].form = sim::Signal::Form::kSine;
        b.signals[1].form = sim::Signal::Form::kRamp;
        b.signals[2].form = sim::Signal::Form::kSquare;
        b.signals[3] = b.signals[0];
        b.signals[3].hertz = 0.3;
    });
    {
        FILE* ini = std::fopen("dmv7Steuerung.ini", "w");
        std::fputs("[com]\nport = 1\nlport = 1\n", ini);
        std::fclose(ini);
    }

    if (ui::qt::Initialize(argc, argv) != 0) {
        std::fprintf(stderr, "no display (set QT_QPA_PLATFORM=offscreen)\n");
        return 1;
    }
    DirektmodulAnmelden();
    if (SteuerungStarten(argc, argv) != 0) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    ui::DisplayPanel(gMainpanel);
    ZeigeChildpanel(gDirektpanel);
    ui::SetCtrlVal(gDirektpanel, DIREKTPNL_DATEISPEICHERN, 1);
    ui::SetCtrlVal(gDirektpanel, DIREKTPNL_ABFRAGEN, 1);
    const std::string protokoll = (ordner / "messung.txt").string();
    DateiWaehlen(protokoll);
    Abfragen_Callback(gDirektpanel, DIREKTPNL_ABFRAGEN, ui::event::kCommit, nullptr, 0, 0);
    if (!ProtokolldateiOffen()) {
        std::fprintf(stderr, "no log open\n");
        return 1;
    }
    Zeichnen();

    // 1. Ticks, called as the timer calls them; the timer itself is not run.
    Malzaehler gemalt;
    ui::qt::ControlWidget(gDirektpanel, DIREKTPNL_STRIPCHART)->installEventFilter(&gemalt);
    ui::qt::ControlWidget(gDirektpanel, DIREKTPNL_EINGANG1)->installEventFilter(&gemalt);
    std::vector<double> wand, schranke, cpu;
    std::uint64_t zeichen = 0;
    for (int i = 0; i < kTakte; ++i) {
        box.ResetCounters();
        const auto t0 = Clock::now();
        const double c0 = CpuSecondsOfThread();
        DirektTimer_Callback(gDirektpanel, DIREKTPNL_TIMER, ui::event::kTimerTick, nullptr, 200, 0);
        Zeichnen();
        wand.push_back(SecondsSince(t0));
        cpu.push_back(CpuSecondsOfThread() - c0);
        schranke.push_back(box.LineSeconds());
        zeichen = box.CharactersReceived() + box.CharactersSent();
    }
    if (!ProtokolldateiOffen()) {
        std::fprintf(stderr, "the acquisition stopped during the ticks\n");
        return 1;
    }
    std::printf(
        "tick at 9600 Bd, %d ticks, %llu characters a tick, %.1f paints of strip chart "
        "and meter 1 a tick\n",
        kTakte, static_cast<unsigned long long>(zeichen),
        static_cast<double>(gemalt.anzahl) / kTakte);
    std::printf("  wall  median %7.2f ms  max %7.2f ms\n", Median(wand) * 1e3,
                *std::max_element(wand.begin(), wand.end()) * 1e3);
    std::printf("  line-time bound %7.2f ms\n", Median(schranke) * 1e3);
    std::printf("  ratio wall / bound %6.3f (goal <= 1.05)\n", Median(wand) / Median(schranke));
    std::printf("  cpu   median %7.3f ms (%.1f %% of the wall time)\n", Median(cpu) * 1e3,
                100.0 * Median(cpu) / Median(wand));
    // Where the time goes: the four exchanges alone, and the painting alone.
    std::vector<double> lesen, malen;
    for (int i = 0; i < kTakte; ++i) {
        box.ResetCounters();
        auto t0 = Clock::now();
        for (int n = 0; n < 4; ++n) {
            static_cast<void>(DirektEingangLesen(n));
        }
        lesen.push_back(SecondsSince(t0) / box.LineSeconds());
        t0 = Clock::now();
        Zeichnen();
        malen.push_back(SecondsSince(t0));
    }
    std::printf("  the four reads alone / bound %6.3f, painting alone %6.2f ms\n", Median(lesen),
                Median(malen) * 1e3);

    // 2. Strip-chart appends with a short and a long history, painted each time.
    QWidget* streifen = ui::qt::ControlWidget(gDirektpanel, DIREKTPNL_STRIPCHART);
    double werte[4] = {10, 20, 30, 40};
    auto anhaengen = [&](int punkteProBild) {
        ui::SetCtrlAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, ui::attr::kPointsPerScreen,
                             punkteProBild);
        for (int i = 0; i < punkteProBild; ++i) {
            werte[i % 4] = (i * 7) % 100;
            ui::PlotStripChart(gDirektpanel, DIREKTPNL_STRIPCHART, werte, 4);
        }
        ui::qt::SyncNow();
        streifen->repaint();
        std::vector<double> zeiten;
        for (int i = 0; i < kAnhaenge; ++i) {
            werte[i % 4] = (i * 13) % 100;
            const auto t0 = Clock::now();
            ui::PlotStripChart(gDirektpanel, DIREKTPNL_STRIPCHART, werte, 4);
            ui::qt::SyncNow();
            streifen->repaint();
            zeiten.push_back(SecondsSince(t0));
        }
        return Median(zeiten);
    };
    const double kurz = anhaengen(10);
    const double lang = anhaengen(10000);
    std::printf("strip-chart append (model, sync, paint), %d appends each\n", kAnhaenge);
    std::printf("  history 10     median %8.1f us\n", kurz * 1e6);
    std::printf("  history 10000  median %8.1f us\n", lang * 1e6);
    std::printf("  ratio 10000 / 10 %6.3f (goal: equal within noise)\n", lang / kurz);

    // 3. The log: an hour of lines at 0.2 s into the open file.
    const auto groesse0 = fs::file_size(protokoll);
    std::vector<double> zeilen;
    zeilen.reserve(kZeilen);
    for (int i = 0; i < kZeilen; ++i) {
        const auto t0 = Clock::now();
        if (ProtokollzeileSchreiben() != 0) {
            std::fprintf(stderr, "log line %d failed\n", i);
            return 1;
        }
        zeilen.push_back(SecondsSince(t0));
    }
    const double bytes = static_cast<double>(fs::file_size(protokoll) - groesse0);
    const std::vector<double> erste(zeilen.begin(), zeilen.begin() + 1000);
    const std::vector<double> letzte(zeilen.end() - 1000, zeilen.end());
    std::printf("log, %d data lines\n", kZeilen);
    std::printf("  %.1f bytes a line, %.2f MB an hour at 0.2 s\n", bytes / kZeilen, bytes / 1e6);
    std::printf("  a line: median %6.2f us  slowest 1 %% from %6.2f us\n", Median(zeilen) * 1e6,
                Quantil(zeilen, 0.99) * 1e6);
    std::printf("  first 1000 median %6.2f us, last 1000 median %6.2f us, ratio %5.3f\n",
                Median(erste) * 1e6, Median(letzte) * 1e6, Median(letzte) / Median(erste));
    std::printf("  median line / tick line-time bound %.5f\n", Median(zeilen) / Median(schranke));

    DatenerfassungBeenden();
    SteuerungBeenden();
    ui::qt::Shutdown();
    fs::current_path("/");
    std::error_code ec;
    fs::remove_all(ordner, ec);
    return 0;
}
