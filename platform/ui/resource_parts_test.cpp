// A resource composed of parts (include lines): one numbering over the whole, every
// fault named by the part and line it stands in, and loading from the composed file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/resource.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

using Parts = std::map<std::string, std::string>;

// Parses the top text with the parts handed over from memory.
bool ParseWithParts(const std::string& top, const Parts& parts, ui::res::File* f,
                    std::string* error) {
    const ui::res::ReadPart read = [&parts](const std::string& name, std::string* text,
                                            std::string* why) {
        auto it = parts.find(name);
        if (it == parts.end()) {
            *why = "cannot open";
            return false;
        }
        *text = it->second;
        return true;
    };
    return ui::res::Parse(top, "dir/top.uir", f, error, read);
}

int PanelId(const ui::res::File& f, const std::string& name) {
    for (const auto& p : f.panels)
        if (p.name == name)
            return p.resourceId;
    return 0;
}

TEST(ResourceParts, OneNumberingOverTheWholeResource) {
    const std::string top =
        "# the windows, one part each\n"
        "include \"b.uir\"\n"
        "panel MITTE\n"
        "end\n"
        "include \"a.uir\"\n";
    const Parts parts = {
        {"a.uir", "panel ANFANG\nend\npanel ZULETZT\n  control X command\nend\n"},
        {"b.uir",
         "panel BETA menubar=LEISTE\n  control E command\n  control F led\nend\n"
         "menubar LEISTE\n  menu M \"M\"\n    item I \"I\"\n  end\nend\n"},
    };
    ui::res::File f;
    std::string error;
    ASSERT_TRUE(ParseWithParts(top, parts, &f, &error)) << error;
    // Panels alphabetical over all parts, controls and menu entries as in one file.
    EXPECT_EQ(PanelId(f, "ANFANG"), 1);
    EXPECT_EQ(PanelId(f, "BETA"), 2);
    EXPECT_EQ(PanelId(f, "MITTE"), 3);
    EXPECT_EQ(PanelId(f, "ZULETZT"), 4);
    ASSERT_EQ(f.bars.size(), 1u);
    EXPECT_EQ(f.bars[0].entries.at(1).entry.id, 3);
    // Reading order: each part's panels stand at its include line.
    ASSERT_EQ(f.panels.size(), 4u);
    EXPECT_EQ(f.panels[0].name, "BETA");
    EXPECT_EQ(f.panels[1].name, "MITTE");
    EXPECT_EQ(f.panels[2].name, "ANFANG");
    EXPECT_EQ(f.parts, (std::vector<std::string>{"b.uir", "a.uir"}));
    EXPECT_EQ(f.sources, (std::vector<std::string>{"dir/top.uir", "dir/b.uir", "dir/a.uir"}));
    EXPECT_EQ(f.sources[f.panels[0].source], "dir/b.uir");
    EXPECT_EQ(f.sources[f.panels[1].source], "dir/top.uir");
    EXPECT_EQ(f.sources[f.bars[0].source], "dir/b.uir");
}

TEST(ResourceParts, FaultsNameThePartAndItsLine) {
    struct Case {
        const char* top;
        const char* part;  // the text of p.uir
        const char* message;
    } cases[] = {
        {"include \"p.uir\"\n", "panel A\n  control X wobble\nend\n",
         "dir/p.uir:2: unknown control kind"},
        // A panel cannot run on into the next file.
        {"include \"p.uir\"\nend\n", "panel A\n", "dir/p.uir:1: panel A has no \"end\""},
        {"panel A\nend\ninclude \"p.uir\"\n", "\n\npanel A\nend\n",
         "dir/p.uir:3: panel A appears twice"},
        // Of two in different files the one in the later file is named (the resource
        // first, then its parts in include order).
        {"include \"p.uir\"\npanel A\nend\n", "panel A\nend\n",
         "dir/p.uir:1: panel A appears twice"},
        {"include \"p.uir\"\n", "panel A\n  control X command\nend\npanel A_X\nend\n",
         "dir/p.uir:4: constant A_X used twice"},
        {"include \"p.uir\"\n", "panel A menubar=FEHLT\nend\n",
         "dir/p.uir:1: menubar FEHLT is not defined"},
        {"include \"p.uir\"\n", "include \"q.uir\"\n",
         "dir/p.uir:1: a part cannot include further parts"},
        {"include \"p.uir\"\ninclude \"p.uir\"\n", "",
         "dir/top.uir:2: part p.uir is included twice"},
        {"\ninclude \"fehlt.uir\"\n", "", "dir/top.uir:2: cannot open the included part fehlt.uir"},
        {"include p.uir\n", "", "dir/top.uir:1: expected: include \"<part>.uir\""},
        {"include \"p.uir\" extra\n", "", "dir/top.uir:1: expected: include"},
        {"include \"../p.uir\"\n", "", "dir/top.uir:1: part \"../p.uir\" must be a file name"},
        {"include \"/etc/p.uir\"\n", "", "dir/top.uir:1: part \"/etc/p.uir\" must be"},
        {"include \"p.txt\"\n", "", "dir/top.uir:1: part \"p.txt\" must be"},
        {"include \".uir\"\n", "", "dir/top.uir:1: part \".uir\" must be"},
        {"include \"p.uir\"\n", "panel A title=\"Ger\xe4t\"\nend\n",
         "dir/p.uir:1: text is not UTF-8"},
        {"panel A\n  include \"p.uir\"\nend\n", "", "dir/top.uir:2: unknown keyword \"include\""},
    };
    for (const Case& c : cases) {
        ui::res::File f;
        std::string error;
        EXPECT_FALSE(ParseWithParts(c.top, {{"p.uir", c.part}}, &f, &error)) << c.top;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error << " / wanted " << c.message;
    }
    // Text parsed without a way to read parts refuses an include.
    ui::res::File f;
    std::string error;
    EXPECT_FALSE(ui::res::Parse("include \"p.uir\"\n", "t.uir", &f, &error));
    EXPECT_EQ(error, "t.uir:1: cannot read included parts here");
}

int Ctrl(int, int, int, void*, std::intptr_t, std::intptr_t) {
    return 0;
}

TEST(ResourceParts, LoadPanelReadsThePartsBesideTheFile) {
    dmv7test::TempDir dir("dmv7-uir-parts");
    dmv7test::Spit(dir.File("prog.uir"), "include \"eins.uir\"\ninclude \"zwei.uir\"\n");
    dmv7test::Spit(dir.File("eins.uir"),
                   "panel EINS\n  control K command callback=Teil_Ctrl\nend\n");
    dmv7test::Spit(dir.File("zwei.uir"),
                   "panel ZWEI menubar=Z\nend\n"
                   "menubar Z\n  menu M \"M\"\n    item I \"I\" callback=Teil_Menu\n  end\nend\n");
    ui::testing::Driver d;
    ui::ClearCallbackRegistry();
    auto refused = d.ExpectRefusal("LoadPanel");
    // Unbound names are reported by the part and line they stand in.
    EXPECT_EQ(ui::LoadPanel(0, dir.File("prog.uir"), 1), ui::err::kUnboundCallback);
    EXPECT_EQ(ui::LastErrorMessage(),
              dir.File("eins.uir") + ":2: callback \"Teil_Ctrl\" is not registered");
    EXPECT_EQ(ui::LoadPanel(0, dir.File("prog.uir"), 2), ui::err::kUnboundCallback);
    EXPECT_EQ(ui::LastErrorMessage(),
              dir.File("zwei.uir") + ":5: menu callback \"Teil_Menu\" is not registered");
    ui::RegisterCallback("Teil_Ctrl", Ctrl);
    ui::RegisterMenuCallback("Teil_Menu", [](int, int, void*, int) {});
    const int eins = ui::LoadPanel(0, dir.File("prog.uir"), 1);
    const int zwei = ui::LoadPanel(0, dir.File("prog.uir"), 2);
    EXPECT_GT(eins, 0) << ui::LastErrorMessage();
    EXPECT_GT(zwei, 0) << ui::LastErrorMessage();
    // A part that is missing is a missing file.
    std::filesystem::remove(dir.File("zwei.uir"));
    EXPECT_EQ(ui::LoadPanel(0, dir.File("prog.uir"), 1), ui::err::kFile);
    EXPECT_NE(ui::LastErrorMessage().find(":2: cannot open the included part zwei.uir"),
              std::string::npos)
        << ui::LastErrorMessage();
    EXPECT_EQ(refused.Count(), 3);
    ui::ClearCallbackRegistry();
}

}  // namespace
