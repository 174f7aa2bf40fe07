// scripts/check-layers against the folders' real README.md rules: on the tree as it
// is, and on copies of the rules with one planted include each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kQuelle = DMV7_SOURCE_DIR;

// Runs the check (on the folder, or on this repository); its exit code and what it
// printed.
int Pruefen(const fs::path& baum, std::string* ausgabe) {
    const dmv7test::TempDir log("dmv7-schichten-log");
    std::string befehl = "'" + (kQuelle / "scripts" / "check-layers").string() + "'";
    if (!baum.empty()) {
        befehl += " '" + baum.string() + "'";
    }
    befehl += " >'" + log.File("ausgabe") + "' 2>&1";
    const int r = std::system(befehl.c_str());
    *ausgabe = dmv7test::Slurp(log.File("ausgabe"));
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

// Every README.md of the source tree, at its place below the folder.
void RegelnKopieren(const fs::path& ziel) {
    for (auto it = fs::recursive_directory_iterator(kQuelle);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.')) {
            it.disable_recursion_pending();
        } else if (name == "README.md") {
            const fs::path wohin = ziel / fs::relative(it->path(), kQuelle);
            fs::create_directories(wohin.parent_path());
            fs::copy_file(it->path(), wohin);
        }
    }
}

TEST(Schichten, DerBaumHaeltSeineRegeln) {
    std::string ausgabe;
    // The files git tracks where there is a checkout, else every file of the tree.
    EXPECT_EQ(Pruefen(fs::exists(kQuelle / ".git") ? fs::path() : kQuelle, &ausgabe), 0) << ausgabe;
}

// One tree with every case planted in a file of its own: the check names exactly the
// refused includes; a tree of the allowed ones alone passes.
TEST(Schichten, EingepflanzteIncludes) {
    struct Fall {
        const char* datei;
        const char* include;
        bool erlaubt;
    } faelle[] = {
        // What the folders must never reach.
        {"device/Pflanze1.cpp", "platform/ui/ui.h", false},
        {"device/Pflanze2.cpp", "frame/Steuerung.h", false},
        {"device/tests/Pflanze3Test.cpp", "platform/ui/ui.h", false},
        {"platform/rs232/pflanze4.cpp", "platform/ui/ui.h", false},
        {"platform/rs232/pflanze5.cpp", "device/QELPWL4.h", false},
        {"sim/pflanze6.cpp", "platform/ui/ui.h", false},
        {"sim/pflanze7.cpp", "device/Geraeteprotokoll.h", false},
        {"platform/util/pflanze8.cpp", "frame/Steuerung.h", false},
        {"platform/ini/pflanze9.cpp", "device/QELPWL4.h", false},
        {"platform/ui/qt/pflanze10.cpp", "curves/Kurvenmodul.h", false},
        {"frame/Pflanze11.cpp", "curves/Kurvenmodul.h", false},
        {"frame/Pflanze12.cpp", "app/Programm.h", false},
        {"curves/Pflanze13.cpp", "characteristic/Kennlinienmodul.h", false},
        {"direct/Pflanze14.cpp", "curves/ScrollBar.h", false},
        {"direct/Pflanze15.cpp", "characteristic/Kennlinienmodul.h", false},
        {"characteristic/Pflanze16.cpp", "curves/Kurvenmodul.h", false},
        {"characteristic/Pflanze17.cpp", "direct/Direktmodul.h", false},
        // What they may.
        {"characteristic/Pflanze20.cpp", "curves/ScrollBar.h", true},
        {"characteristic/Pflanze21.cpp", "curves/editor/Rueckgaengig.h", true},
        {"characteristic/Pflanze22.cpp", "frame/KonfigDaten.h", true},
        {"app/Pflanze23.cpp", "direct/Direktmodul.h", true},
        {"frame/Pflanze24.cpp", "device/QELPWL4.h", true},
        {"frame/Pflanze25.cpp", "platform/ui/ui.h", true},
        {"device/Pflanze26.cpp", "platform/rs232/rs232.h", true},
        {"device/tests/Pflanze27Test.cpp", "sim/sim.h", true},
        {"platform/rs232/pflanze28_test.cpp", "tests/support/TempDir.h", true},
        {"platform/ui/qt/pflanze29.cpp", "platform/util/util.h", true},
        {"platform/util/pflanze30.cpp", "platform/ini/ini.h", true},
        {"tests/Pflanze31.cpp", "curves/Kurvenmodul.h", true},
    };
    dmv7test::TempDir alle("dmv7-schichten");
    dmv7test::TempDir erlaubte("dmv7-schichten-gut");
    RegelnKopieren(alle.path());
    RegelnKopieren(erlaubte.path());
    for (const Fall& f : faelle) {
        for (const dmv7test::TempDir* baum : {&alle, &erlaubte}) {
            if (baum == &erlaubte && !f.erlaubt) {
                continue;
            }
            const fs::path datei = baum->path() / f.datei;
            fs::create_directories(datei.parent_path());
            // Around the planted line: includes the check leaves alone.
            dmv7test::Spit(datei.string(), std::string("#include <QtCore/QString>\n") +
                                               "#include \"Nachbar.h\"\n#include \"" + f.include +
                                               "\"\n");
        }
    }
    std::string ausgabe;
    EXPECT_EQ(Pruefen(alle.path(), &ausgabe), 1) << ausgabe;
    for (const Fall& f : faelle) {
        const std::string meldung = std::string(f.datei) + ":3: includes \"" + f.include + "\"";
        if (f.erlaubt) {
            EXPECT_THAT(ausgabe, Not(HasSubstr(f.datei))) << f.include;
        } else {
            EXPECT_THAT(ausgabe, HasSubstr(meldung));
        }
    }
    EXPECT_EQ(Pruefen(erlaubte.path(), &ausgabe), 0) << ausgabe;
}

}  // namespace
