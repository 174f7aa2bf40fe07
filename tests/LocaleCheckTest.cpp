// scripts/check-locale on planted trees: every way of reading or writing a number
// through the process locale is found, and what is locale-free passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// exitCode keeps its -1 when the pipe cannot be opened or the script did not exit normally; output
// holds stdout and stderr mixed, in the order printed.
struct CheckRun {
    int exitCode = -1;
    std::string output;
};

// Runs scripts/check-locale on the tree through popen, with stderr redirected into the pipe so
// both the findings and the summary land in output; it reads in 4096-byte chunks until fread
// returns 0.
CheckRun CheckTree(const fs::path& tree) {
    const std::string command =
        std::string(DMV7_SOURCE_DIR) + "/scripts/check-locale '" + tree.string() + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen returns exitCode -1 and empty output, so the tests' expectations fail with
    // nothing printed rather than crashing.
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    // pclose yields a wait status, not the exit code: a script killed by a signal gives -1 here.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The shell's command -v succeeds only when clang-query is on PATH; both tests skip rather than
// fail without it.
bool HaveClangQuery() {
    return std::system("command -v clang-query >/dev/null 2>&1") == 0;
}

// Parent folders are created first so nested names such as "a/strtod.cpp" or "x/tests/helper.cpp"
// can be written into an empty tree.
void Plant(const fs::path& tree, const std::string& name, const std::string& text) {
    fs::create_directories((tree / name).parent_path());
    dmv7test::Spit((tree / name).string(), text);
}

// Every conversion here is locale-free: %d, %s, %5.2s and an escaped %%f, to_chars for the double,
// and only text and an int streamed or passed to to_string; strtod and "%.3f" appear only in
// comments, which must not count.
const char* const kCleanCode = R"(#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
// Comments may name strtod and "%.3f" freely.
std::string Fine(int i, double d) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %5.2s 100%%f", i, "x", "y");
    auto r = std::to_chars(text, text + sizeof text, d);  /* not "%g" */
    std::ostringstream bytes;
    bytes << "text" << 'c' << std::string("s");
    return std::to_string(i) + std::string(text, r.ptr) + bytes.str();
}
)";

TEST(LocaleCheck, FindsEveryLocaleBoundNumber) {
    if (!HaveClangQuery()) {
        GTEST_SKIP() << "clang-query is missing";
    }
    dmv7test::TempDir dir("dmv7-locale-check");
    const fs::path tree = dir.path();
    Plant(tree, "ok.cpp", kCleanCode);
    const struct {
        const char* file;
        const char* code;
        const char* finding;
    } planted[] = {
        {"a/strtod.cpp",
         "#include <cstdlib>\ndouble f(const char* s) { return std::strtod(s, nullptr); }\n",
         "a/strtod.cpp:2:"},
        {"a/atof.cpp", "#include <cstdlib>\ndouble f(const char* s) {\n    return atof(s);\n}\n",
         "a/atof.cpp:3:"},
        {"a/stod.cpp",
         "#include <string>\ndouble f(const std::string& s) { return std::stod(s); }\n",
         "a/stod.cpp:2:"},
        {"b/printf.cpp",
         "#include <cstdio>\nvoid f(char* b, double v) { std::snprintf(b, 9, \"%.3f\", v); }\n",
         "b/printf.cpp:2:"},
        {"b/general.h", "inline const char* kFormat = \"Wert %-8.16g V\";\n", "b/general.h:1:"},
        {"b/scanf.cpp",
         "#include <cstdio>\nvoid f(const char* s, double* v) { std::sscanf(s, \"%lf\", v); }\n",
         "b/scanf.cpp:2:"},
        {"b/exponent.cpp", "const char* k = \"%%%e\";\n", "b/exponent.cpp:1:"},
        {"c/to_string.cpp",
         "#include <string>\nstd::string f(float v) {\n    return \"x\" + std::to_string(v * "
         "2);\n}\n",
         "c/to_string.cpp:3:"},
        {"c/ostream.cpp",
         "#include <sstream>\n#include <string>\nstd::string f(double v) {\n    std::ostringstream "
         "o;\n"
         "    o << \"v=\" << v;\n    return o.str();\n}\n",
         "c/ostream.cpp:5:"},
        {"c/istream.cpp",
         "#include <sstream>\nint f() {\n    std::istringstream in(\"1\");\n"
         "    int v = 0;\n    in >> v;\n    return v;\n}\n",
         "c/istream.cpp:5:"},
        {"c/global.cpp",
         "#include <locale>\nvoid f() { std::locale::global(std::locale(\"\")); }\n",
         "c/global.cpp:2:"},
    };
    // These eleven files are what the "11 finding(s)" summary below counts.
    for (const auto& p : planted) {
        Plant(tree, p.file, p.code);
    }
    // Test code may do what it likes, and a file that fixes its streams' locale may
    // stream numbers.
    Plant(tree, "x/tests/helper.cpp", "#include <cstdlib>\ndouble f() { return atof(\"1\"); }\n");
    // These four must not be reported: a tests/ folder, a _test suffix and a fuzz/ folder exempt
    // the file, and imbued.cpp sets its stream to the classic locale before streaming.
    Plant(tree, "x/thing_test.cpp", "#include <cstdlib>\ndouble f() { return atof(\"1\"); }\n");
    Plant(tree, "x/fuzz/f.cpp", "#include <cstdio>\nconst char* k = \"%f\";\n");
    Plant(tree, "x/imbued.cpp",
          "#include <locale>\n#include <sstream>\n#include <string>\nstd::string f(int v) {\n"
          "    std::ostringstream o;\n    o.imbue(std::locale::classic());\n    o << v;\n"
          "    return o.str();\n}\n");

    const CheckRun run = CheckTree(tree);
    // Exit code 1 means at least one finding.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const auto& p : planted) {
        EXPECT_NE(run.output.find(p.finding), std::string::npos) << p.file << "\n" << run.output;
    }
    // The prefix "x/" covers all four exempt files at once.
    for (const char* clean : {"ok.cpp", "x/"}) {
        EXPECT_EQ(run.output.find(clean), std::string::npos) << clean << "\n" << run.output;
    }
    EXPECT_NE(run.output.find("11 finding(s)"), std::string::npos) << run.output;
}

// With only the clean file, the script exits 0 and prints its clean message.
TEST(LocaleCheck, ACleanTreePasses) {
    if (!HaveClangQuery()) {
        GTEST_SKIP() << "clang-query is missing";
    }
    dmv7test::TempDir dir("dmv7-locale-check");
    Plant(dir.path(), "ok.cpp", kCleanCode);
    const CheckRun run = CheckTree(dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("locale check: clean"), std::string::npos) << run.output;
}

}  // namespace
