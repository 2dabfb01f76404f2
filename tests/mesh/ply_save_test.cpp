// Saving over what is already on disk: links are saved through and stay links, a replaced file keeps
// its permission bits, and a refused or failed save changes nothing and leaves no temporary behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "mesh/mesh_fixtures.h"
#include "mesh/ply.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// Masking with perms::mask keeps only the 07777 permission bits, so only those bits are compared.
fs::perms permissionsOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

// SetUp formats the seam quad as ASCII in memory. Each test then compares what a save puts on disk
// against that text.
class PlySave : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = fixtures::seamQuad();
    std::string bytes;
    // An ASSERT in SetUp stops the test before its body runs if formatting fails.
    ASSERT_EQ(formatPly(mesh->arrays(), {}, PlyEncoding::Ascii, bytes), kPlyOk);
    expected = bytes;
  }
  int save(const fs::path& path) { return savePly(path.string(), mesh->arrays(), {}, false); }

  testing_support::TempFolder temp;
  // This refers to temp's path. It is declared after temp, and members are initialised in
  // declaration order, so it binds to an already built member.
  const fs::path& folder = temp.path;
  std::unique_ptr<HalfEdgeMesh> mesh;
  std::string expected;  // what a save writes
};

TEST_F(PlySave, ReplacedFileKeepsItsPermissionBits) {
  // All three modes reuse one path. Each pass therefore also replaces the file that the previous
  // pass saved.
  for (fs::perms mode : {fs::perms(0640), fs::perms(0600), fs::perms(0755)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const fs::path path = folder / "kept.ply";
    writeFile(path, "old");
    // fs::permissions replaces the bits by default, so the file holds exactly this mode before the
    // save.
    fs::permissions(path, mode);
    ASSERT_EQ(save(path), kPlyOk);
    EXPECT_EQ(permissionsOf(path), mode);
    EXPECT_EQ(readFile(path), expected);
  }
}

TEST_F(PlySave, NewFileGetsTheModeAPlainCreateGives) {
  // umask is process-wide, so it is restored right after the save. With 027, a create asking for
  // 0666 gets 0666 & ~027 = 0640.
  const mode_t previous = ::umask(027);
  const int status = save(folder / "new.ply");
  ::umask(previous);
  ASSERT_EQ(status, kPlyOk);
  EXPECT_EQ(permissionsOf(folder / "new.ply"), fs::perms(0640));
}

TEST_F(PlySave, SymbolicLinksAreSavedThroughAndStayLinks) {
  fs::create_directories(folder / "real");
  struct Case {
    const char* name;
    fs::path link;
    fs::path linkTarget;  // as stored in the link
    fs::path file;        // where the contents must land
    bool fileExists;
  };
  // Relative targets resolve from the link's own folder. twice.ply leads through relative.ply to
  // real/a.ply. The dangling link's target does not exist yet, so the save must create real/c.ply
  // and leave the link in place.
  const Case cases[] = {
      {"relative link", folder / "relative.ply", "real/a.ply", folder / "real" / "a.ply", true},
      {"absolute link", folder / "absolute.ply", folder / "real" / "b.ply", folder / "real" / "b.ply", true},
      {"link to a link", folder / "twice.ply", "relative.ply", folder / "real" / "a.ply", true},
      {"dangling link", folder / "dangling.ply", "real/c.ply", folder / "real" / "c.ply", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // real/a.ply is written only once. The link-to-a-link row finds it already replaced by the
    // first row, and its expected contents are the same.
    if (row.fileExists && !fs::exists(row.file)) {
      writeFile(row.file, "old");
    }
    // The link stores linkTarget exactly as given. read_symlink returning it unchanged shows that
    // the save did not replace the link with a plain file.
    fs::create_symlink(row.linkTarget, row.link);
    ASSERT_EQ(save(row.link), kPlyOk);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(row.link)));
    EXPECT_EQ(fs::read_symlink(row.link), row.linkTarget);
    EXPECT_EQ(readFile(row.file), expected);
  }
  // entries lists paths relative to the folder, including nested ones. Any leftover temporary
  // would show up as an extra name.
  EXPECT_EQ(temp.entries(), (std::set<std::string>{"absolute.ply", "dangling.ply", "real", "real/a.ply", "real/b.ply",
                                                   "real/c.ply", "relative.ply", "twice.ply"}))
      << "no temporary is left behind";
}

TEST_F(PlySave, RefusedSavesChangeNothingAndLeaveNothingBehind) {
  // A folder named like a PLY file, two links pointing at each other, and a link into a missing
  // folder each make the save refuse.
  fs::create_directories(folder / "folder.ply");
  writeFile(folder / "keep.ply", "old");
  fs::create_symlink("loop_b.ply", folder / "loop_a.ply");
  fs::create_symlink("loop_a.ply", folder / "loop_b.ply");
  fs::create_symlink("missing/x.ply", folder / "into_missing.ply");
  // This snapshot is taken before any save. Each refused save must leave the folder's listing
  // identical to it.
  const std::set<std::string> before = temp.entries();
  struct Case {
    const char* name;
    fs::path path;
  };
  const Case cases[] = {
      {"a missing folder", folder / "missing" / "out.ply"},
      {"a folder in the way", folder / "folder.ply"},
      {"links that loop", folder / "loop_a.ply"},
      {"a link into a missing folder", folder / "into_missing.ply"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(save(row.path), kPlyFileNotOpen);
    EXPECT_EQ(temp.entries(), before);
  }
  EXPECT_EQ(readFile(folder / "keep.ply"), "old");
}

// Renaming over a file needs only the folder's permission, so the save must check the file's own:
// a read-only file stays as it is. Run as an unprivileged user, for whom the bits count.
TEST_F(PlySave, FileTheUserMayNotWriteIsNotReplaced) {
  const fs::path path = folder / "read_only.ply";
  writeFile(path, "old");
  fs::permissions(path, fs::perms(0444));
  // fs::perms::all is 0777, so the folder's own bits never block the rename.
  fs::permissions(folder, fs::perms::all);  // the folder itself does not stop the save
  // Privileges are dropped only in a forked child. The parent keeps its ids, so it can read the
  // file and clean up afterwards.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t nobody = 65534;
    // Only a root child switches ids. setgid comes before setuid because once root is given up the
    // group can no longer be changed. Exit code 2 reports a failed drop.
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
      ::_exit(2);
    }
    ::_exit(save(path) == kPlyFileNotOpen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save did not report the failure; 2: could not drop privileges";
  EXPECT_EQ(readFile(path), "old");
  // Only the original file remains, so no temporary survives the refused save.
  EXPECT_EQ(temp.entries(), std::set<std::string>{"read_only.ply"});
}

}  // namespace
