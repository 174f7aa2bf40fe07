// Saves and loads on real files in a fresh folder, as users meet them: protected,
// replaced by folders or FIFOs, behind links, on a full disk, cut off by a failing
// flush. The system calls are recorded and failed through the file-call seam.
#include "platform/util/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/FileCallsRecorder.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using dmv7test::AsOrdinaryUser;
using dmv7test::FileCallsRecorder;
using dmv7test::Slurp;
using dmv7test::Spit;
using util::WriteStatus;

class Folder : public dmv7test::TempDir {
  public:
    Folder() : dmv7test::TempDir("dmv7-files") {}
    std::vector<std::string> Sorted() const {
        std::vector<std::string> names = Names();
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A folder that the user nobody may write in.
void OpenToEveryone(const std::string& path) {
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
}

TEST(Save, TargetsThatCannotBeOpenedAreLeftAlone) {
    Folder dir;
    Spit(dir.File("datei"), "alt");
    ASSERT_TRUE(fs::create_directory(dir.File("ordner")));
    Spit(dir.File("ordner/inhalt"), "bleibt");
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_symlink("schleife2", dir.File("schleife1"));
    fs::create_symlink("schleife1", dir.File("schleife2"));
    fs::create_symlink("ordner", dir.File("zumordner"));
    // A device of our own (the null device's numbers), never the system's: a save
    // that wrongly went through must not replace /dev/null for the whole machine.
    const bool device = mknod(dir.File("geraet").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::vector<std::string> before = dir.Sorted();

    struct Case {
        const char* what;
        std::string path;
    };
    std::vector<Case> cases = {
        {"a folder", dir.File("ordner")},
        {"a FIFO (must not block)", dir.File("fifo")},
        {"a link to a folder", dir.File("zumordner")},
        {"a loop of links", dir.File("schleife1")},
        {"a missing folder", dir.File("fehlt/datei")},
        {"below a file", dir.File("datei/unter")},
        {"a folder's name", dir.File("ordner/")},
        {"no name", ""},
    };
    if (device) {
        cases.push_back({"a device", dir.File("geraet")});
    }
    for (const auto& c : cases) {
        const util::WriteResult r = util::WriteFileAtomically(c.path, "neu");
        EXPECT_EQ(r.status, WriteStatus::kCannotOpen) << c.what;
        EXPECT_EQ(r.bytesWritten, 0u) << c.what;
        EXPECT_NE(r.error, 0) << c.what;
        EXPECT_EQ(util::SaveErrorCode(r, -308261, -301262), -308261) << c.what;
    }
    EXPECT_EQ(dir.Sorted(), before) << "a temporary file was left behind";
    EXPECT_EQ(Slurp(dir.File("datei")), "alt");
    EXPECT_EQ(Slurp(dir.File("ordner/inhalt")), "bleibt");
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
}

// Root may write anything, so the rights of an ordinary user are met twice: through
// the seam (in this process) and for real under the user nobody.
TEST(Save, WriteProtectedFileIsNotReplaced) {
    Folder dir;
    const std::string path = dir.File("schreibgeschuetzt.dmo");
    Spit(path, "alt");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    {
        FileCallsRecorder calls;
        calls.failAccess = {path};
        const util::WriteResult r = util::WriteFileAtomically(path, "neu");
        EXPECT_EQ(r.status, WriteStatus::kCannotOpen);
        EXPECT_EQ(r.error, EACCES);
        EXPECT_EQ(calls.Names(), (std::vector<std::string>{"access"})) << "nothing was created";
    }
    OpenToEveryone(dir.path().string());
    ASSERT_TRUE(dmv7test::GiveToOrdinaryUser(path.c_str()));
    EXPECT_EQ(AsOrdinaryUser([&] {
                  return util::WriteFileAtomically(path, "neu").status == WriteStatus::kCannotOpen
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(Slurp(path), "alt");
    EXPECT_EQ(dir.Sorted(), std::vector<std::string>{"schreibgeschuetzt.dmo"});

    // Once the user allows it again, the save goes through and keeps the rights.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(AsOrdinaryUser([&] { return util::WriteFileAtomically(path, "neu").ok() ? 0 : 1; }),
              0);
    EXPECT_EQ(Slurp(path), "neu");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (geteuid() == 0) {
        EXPECT_EQ(info.st_uid, dmv7test::kNobody);
    }
}

// A folder the user may not write in: no temporary can be made there, so the save
// cannot be opened, and the file in it stays.
TEST(Save, FolderWithoutWriteRightsIsCannotOpen) {
    Folder dir;
    const std::string inner = dir.File("nurlesen");
    ASSERT_TRUE(fs::create_directory(inner));
    Spit(inner + "/datei.ini", "alt");
    ASSERT_TRUE(dmv7test::GiveToOrdinaryUser((inner + "/datei.ini").c_str()));
    OpenToEveryone(dir.path().string());
    ASSERT_EQ(chmod(inner.c_str(), 0555), 0);
    EXPECT_EQ(
        AsOrdinaryUser([&] {
            const auto r = util::WriteFileAtomically(inner + "/datei.ini", "neu");
            const auto n = util::WriteFileAtomically(inner + "/neu.ini", "neu");
            return r.status == WriteStatus::kCannotOpen && n.status == WriteStatus::kCannotOpen ? 0
                                                                                                : 1;
        }),
        0);
    EXPECT_EQ(Slurp(inner + "/datei.ini"), "alt");
    EXPECT_FALSE(fs::exists(inner + "/neu.ini"));
}

TEST(Save, LinksAreWrittenThrough) {
    Folder dir;
    ASSERT_TRUE(fs::create_directory(dir.File("echt")));
    Spit(dir.File("echt/ziel.ini"), "alt");
    ASSERT_EQ(chmod(dir.File("echt/ziel.ini").c_str(), 0604), 0);
    fs::create_symlink("echt/ziel.ini", dir.File("relativ"));    // relative to its folder
    fs::create_symlink(dir.File("relativ"), dir.File("kette"));  // a link to a link
    fs::create_symlink("echt/neu.ini", dir.File("haengend"));    // dangling

    ASSERT_TRUE(util::WriteFileAtomically(dir.File("relativ"), "eins").ok());
    EXPECT_EQ(Slurp(dir.File("echt/ziel.ini")), "eins");
    ASSERT_TRUE(util::WriteFileAtomically(dir.File("kette"), "zwei").ok());
    EXPECT_EQ(Slurp(dir.File("echt/ziel.ini")), "zwei");
    ASSERT_TRUE(util::WriteFileAtomically(dir.File("haengend"), "drei").ok());
    EXPECT_EQ(Slurp(dir.File("echt/neu.ini")), "drei");

    for (const char* link : {"relativ", "kette", "haengend"}) {
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
    }
    struct stat info {};
    ASSERT_EQ(stat(dir.File("echt/ziel.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    // The temporary was made next to the real file, and nothing is left of it.
    std::vector<std::string> inner;
    for (const auto& e : fs::directory_iterator(dir.File("echt"))) {
        inner.push_back(e.path().filename().string());
    }
    std::sort(inner.begin(), inner.end());
    EXPECT_EQ(inner, (std::vector<std::string>{"neu.ini", "ziel.ini"}));
}

// The order that makes a save survive a power cut: all data, then the flush, then the
// close, then the rename, then the flush of the folder that holds the new name.
TEST(Save, FlushesTheDataBeforeTheRenameAndTheFolderAfterIt) {
    Folder dir;
    const std::string path = dir.File("a.dmo");
    Spit(path, "alt");
    FileCallsRecorder calls;
    calls.writeLimit = 100;  // several writes for one save
    ASSERT_TRUE(util::WriteFileAtomically(path, std::string(250, 'x')).ok());
    EXPECT_EQ(calls.Names(), (std::vector<std::string>{"access", "open", "write", "write", "write",
                                                       "fsync", "close", "rename", "syncfolder"}));
    const auto& open = calls.calls[1];
    EXPECT_EQ(fs::path(open.path).parent_path(), dir.path()) << "the temporary is not beside it";
    EXPECT_EQ(calls.calls[5].fd, open.result) << "the flush is not of the written file";
    EXPECT_EQ(calls.calls[7].path, open.path);
    EXPECT_EQ(calls.calls[7].path2, path);
    EXPECT_TRUE(fs::equivalent(calls.calls[8].path, dir.path()));
    EXPECT_EQ(Slurp(path), std::string(250, 'x'));
}

// Each failing step leaves the old file byte for byte and no temporary, and the
// result says how far the bytes got.
TEST(Save, AFailingStepKeepsTheOldFile) {
    const struct {
        const char* fail;
        std::size_t written;
    } cases[] = {
        {"open", 0}, {"write", 100}, {"fsync", 250}, {"close", 250}, {"rename", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        Folder dir;
        const std::string path = dir.File("a.dmo");
        Spit(path, "alter Inhalt");
        FileCallsRecorder calls;
        calls.writeLimit = 100;
        calls.failOn = c.fail;
        calls.failAfter = std::string(c.fail) == "write" ? 1 : 0;  // the second write fails
        const util::WriteResult r = util::WriteFileAtomically(path, std::string(250, 'x'));
        EXPECT_EQ(r.status, std::string(c.fail) == "open" ? WriteStatus::kCannotOpen
                                                          : WriteStatus::kCannotWrite);
        EXPECT_EQ(r.bytesWritten, c.written);
        EXPECT_EQ(r.error, EIO);
        EXPECT_EQ(Slurp(path), "alter Inhalt");
        EXPECT_EQ(dir.Sorted(), std::vector<std::string>{"a.dmo"});
        const std::vector<std::string> names = calls.Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "rename"),
                  std::string(c.fail) == "rename" ? 1 : 0)
            << "renamed after a failure";
        EXPECT_EQ(util::SaveErrorCode(r, -1, -2), std::string(c.fail) == "open" ? -1 : -2);
    }
}

// A restricted file's new contents are never readable by others on the way.
TEST(Save, TemporaryOfAPrivateFileStartsPrivate) {
    Folder dir;
    const std::string path = dir.File("privat.ini");
    Spit(path, "alt");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    FileCallsRecorder calls;
    ASSERT_TRUE(util::WriteFileAtomically(path, "neu").ok());
    ASSERT_GE(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[1].name, "open");
    EXPECT_EQ(calls.calls[1].mode & 077, 0u);
}

TEST(Load, OnlyRegularFilesAndNeverWaiting) {
    Folder dir;
    Spit(dir.File("a.dmo"), std::string(500, 'a'));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_TRUE(fs::create_directory(dir.File("ordner")));

    util::InputFile f;
    EXPECT_EQ(f.Open(dir.File("fehlt")), util::ReadResult::kMissing);
    EXPECT_EQ(f.Open(dir.File("a.dmo/x")), util::ReadResult::kMissing);
    EXPECT_EQ(f.Open(dir.File("fifo")), util::ReadResult::kUnreadable);
    EXPECT_EQ(f.Open(dir.File("ordner")), util::ReadResult::kUnreadable);
    EXPECT_EQ(f.Open("/dev/zero"), util::ReadResult::kUnreadable);
    EXPECT_FALSE(f.IsOpen());
    char buffer[392];
    EXPECT_EQ(f.Read(buffer, sizeof buffer), -1);

    ASSERT_EQ(f.Open(dir.File("a.dmo")), util::ReadResult::kOk);
    EXPECT_EQ(f.Read(buffer, sizeof buffer), 392);
    EXPECT_EQ(f.Read(buffer, sizeof buffer), 108);
    EXPECT_EQ(f.Read(buffer, sizeof buffer), 0);

    // A file no ordinary user may read.
    Spit(dir.File("gesperrt.ini"), "[com]\n");
    ASSERT_EQ(chmod(dir.File("gesperrt.ini").c_str(), 0000), 0);
    OpenToEveryone(dir.path().string());
    EXPECT_EQ(AsOrdinaryUser([&] {
                  util::InputFile g;
                  std::string out;
                  return g.Open(dir.File("gesperrt.ini")) == util::ReadResult::kUnreadable &&
                                 util::ReadWholeFile(dir.File("gesperrt.ini"), &out, 100) ==
                                     util::ReadResult::kUnreadable
                             ? 0
                             : 1;
              }),
              0);
}

TEST(Load, ReadErrorIsTold) {
    Folder dir;
    Spit(dir.File("a.dmo"), std::string(500, 'a'));
    FileCallsRecorder calls;
    calls.failOn = "read";
    util::InputFile f;
    ASSERT_EQ(f.Open(dir.File("a.dmo")), util::ReadResult::kOk);
    char buffer[16];
    EXPECT_EQ(f.Read(buffer, sizeof buffer), -1);
    std::string out = "unverändert";
    EXPECT_EQ(util::ReadWholeFile(dir.File("a.dmo"), &out, 1000), util::ReadResult::kUnreadable);
    EXPECT_EQ(out, "unverändert");
}

}  // namespace
