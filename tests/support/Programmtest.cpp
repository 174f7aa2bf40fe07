/*
 * Provides the fixture behind the program tests. SetUp saves the working directory, changes into a
 * fresh temporary folder, copies the .uir files there and creates the ports folder, then clears
 * the callback registry, resets the frame and builds the test driver. It then resets and registers
 * each module in the order given; TearDown resets them in reverse, resets the frame and restores
 * the old directory. SchreibeIni merges the test configuration into the settings text, and the
 * value helpers read controls through the model.
 */
#include "tests/support/Programmtest.h"

#include <cstdio>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/ui/model.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace dmv7test {

// Copies every .uir file found beside DMV7_TEST_UIR, overwriting any copy already in the folder.
void RessourceKopieren(const std::filesystem::path& ordner) {
    // The resource and its parts lie side by side in ui/.
    const std::filesystem::path vorlage = DMV7_TEST_UIR;
    for (const auto& e : std::filesystem::directory_iterator(vorlage.parent_path())) {
        if (e.path().extension() == ".uir") {
            std::filesystem::copy_file(e.path(), ordner / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

namespace {

// Trims spaces, tabs and carriage returns from both ends; a line of only blanks yields an empty
// string.
std::string Getrimmt(std::string s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, e - a + 1);
}

// The text with its section "konfig" taken out and the test configuration, with the
// text's keys of that section over it, appended.
std::string MitTestkonfig(const std::string& text) {
    auto schluessel = TestkonfigSchluessel();
    std::string rest;
    bool imKonfig = false;
    std::istringstream zeilen(text);
    // Any header line sets imKonfig and dropped headers are only "[konfig]" ones. Lines before the
    // first header or in other sections are kept verbatim. Example: "[konfig]\nvinmax = 2\nfoo =
    // 3\n[com]\nport = 1" keeps "[com]\nport = 1\n", sets vinmax to 2 and appends foo = 3 to the
    // section written at the end.
    for (std::string zeile; std::getline(zeilen, zeile);) {
        const std::string t = Getrimmt(zeile);
        if (!t.empty() && t.front() == '[') {
            imKonfig = t == "[konfig]";
            if (imKonfig) {
                continue;
            }
        }
        if (!imKonfig) {
            rest += zeile + "\n";
            continue;
        }
        const auto gleich = t.find('=');
        // Lines in "konfig" without '=' are dropped from the result.
        if (gleich == std::string::npos) {
            continue;
        }
        const std::string k = Getrimmt(t.substr(0, gleich));
        const std::string v = Getrimmt(t.substr(gleich + 1));
        bool ersetzt = false;
        for (auto& [name, wert] : schluessel) {
            if (name == k) {
                wert = v;
                ersetzt = true;
            }
        }
        if (!ersetzt) {
            schluessel.emplace_back(k, v);
        }
    }
    return rest + TestkonfigAbschnitt(schluessel);
}

}  // namespace

Programmtest::Programmtest(std::vector<Modul> module) : module_(std::move(module)) {}

void Programmtest::SetUp() {
    // Saved so TearDown can return there before the folder is removed.
    altesVerzeichnis_ = std::filesystem::current_path();
    verzeichnis_ = MakeTempDir("dmv7-programm");
    ASSERT_FALSE(verzeichnis_.empty());
    // From here on, relative paths such as "dmv7Steuerung.ini" refer to the temporary folder.
    std::filesystem::current_path(verzeichnis_);
    RessourceKopieren(verzeichnis_);
    std::filesystem::create_directory(verzeichnis_ / "ports");
    ui::ClearCallbackRegistry();
    SteuerungZuruecksetzen();
    d_ = std::make_unique<ui::testing::Driver>();
    // What each help pop-up shows, seen when it is drawn.
    d_->OnDraw([this] { HilfeGezeichnet(); });
    // Each module's static state is reset before it registers, so nothing from an earlier test
    // carries over.
    for (const Modul& m : module_) {
        if (m.zuruecksetzen != nullptr) {
            m.zuruecksetzen();
        }
        if (m.anmelden != nullptr) {
            m.anmelden();
        }
    }
}

void Programmtest::TearDown() {
    // The windows go first (their discard events may still need the modules), then
    // the modules' state, then the frame's, which closes the port.
    d_.reset();
    for (auto m = module_.rbegin(); m != module_.rend(); ++m) {
        if (m->zuruecksetzen != nullptr) {
            m->zuruecksetzen();
        }
    }
    SteuerungZuruecksetzen();
    ui::ClearCallbackRegistry();
    box_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed change of directory from throwing during teardown.
    std::filesystem::current_path(altesVerzeichnis_, ec);
    RemoveTempDir(verzeichnis_);
}

sim::Line& Programmtest::Box() {
    if (!box_) {
        // Made on first use only; after BoxAbziehen the next call makes a new one on the same
        // link.
        box_ = std::make_unique<sim::Line>((verzeichnis_ / "ports" / "com1").string());
    }
    return *box_;
}

int Programmtest::Starten() {
    if (!std::filesystem::exists("dmv7Steuerung.ini")) {
        d_->ExpectMessage("Fehler #802201", "INI-Datei nicht gefunden");
    }
    // Static so argv can point at a writable char array that outlives the call.
    static char name[] = "dmv7r-steuerung";
    char* argv[] = {name, nullptr};
    return SteuerungStarten(1, argv);
}

void Programmtest::SchreibeIni(const std::string& text) {
    SchreibeIniIn("dmv7Steuerung.ini", testkonfiguration_ ? MitTestkonfig(text) : text);
}

void Programmtest::SchreibeIniIn(const std::string& pfad, const std::string& text) {
    Spit(pfad, text);
    // Reading the file back makes a failed write fail the test at once.
    ASSERT_EQ(Slurp(pfad), text) << pfad;
}

std::string Programmtest::LiesDatei(const std::string& pfad) {
    return Slurp(pfad);
}

int Programmtest::IntWert(int panel, int control) {
    int v = 0;
    ui::GetCtrlVal(panel, control, &v);
    return v;
}

char Programmtest::CharWert(int panel, int control) {
    char v = 0;
    ui::GetCtrlVal(panel, control, &v);
    return v;
}

std::string Programmtest::Text(int panel, int control) {
    std::string v;
    ui::GetCtrlVal(panel, control, &v);
    return v;
}

int Programmtest::Attribut(int panel, int control, int attr) {
    int v = 0;
    ui::GetCtrlAttribute(panel, control, attr, &v);
    return v;
}

void Programmtest::ErwarteFehler(int code, const std::string& text) {
    // Example: code 802201 expects the LED on and the number -802201; code 0 expects the LED off
    // and 0.
    EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERLED), code != 0 ? 1 : 0);
    EXPECT_EQ(IntWert(gCompanel, COMPNL_FEHLERNR), -code);
    // With code 0 the text must be empty; otherwise it is checked only when one is given.
    if (!text.empty() || code == 0) {
        EXPECT_EQ(Text(gCompanel, COMPNL_FEHLERSTRING), text);
    }
}

void Programmtest::HilfeGezeichnet() {
    const ui::Panel* p = ui::FindPanel(d_->ActivePopup());
    // Only run-time panels without a title bar count as help pop-ups.
    if (p == nullptr || p->resourceId != 0 || p->titleBarVisible) {
        return;
    }
    // Only the first text message control of the pop-up is recorded, along with the pop-up's
    // position and size.
    for (const auto& [id, c] : p->controls) {
        if (c->kind == ui::ControlKind::kTextMessage) {
            hilfetexte_.push_back(c->value.text);
            popupLage_.push_back({p->top, p->left, p->width, p->height});
            return;
        }
    }
}

}  // namespace dmv7test
