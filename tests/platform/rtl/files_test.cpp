#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/logger.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

class FilesTest : public TempDirTest {};

TEST_F(FilesTest, ProgramFolderCanBeRedirected) {
  setProgramFolder(dir());
  EXPECT_EQ(programFolder(), dir() + "/");
  setProgramFolder(QString());
  EXPECT_TRUE(programFolder().endsWith('/'));
}

TEST_F(FilesTest, AtomicWriteAndRead) {
  const QString p = path("a/b/c.txt");
  writeFileAtomic(p, "first");
  writeFileAtomic(p, "second");
  EXPECT_EQ(readFileBytes(p), "second");
  EXPECT_THROW(readFileBytes(path("missing")), EInOutError);
  EXPECT_THROW(writeFileAtomic("/proc/x/y", "z"), EInOutError);
  EXPECT_EQ(includeTrailingPathDelimiter("a"), "a/");
  EXPECT_EQ(includeTrailingPathDelimiter("a\\"), "a\\");
  EXPECT_EQ(safeFileName("../etc/passwd"), "_etc_passwd");
  EXPECT_EQ(safeFileName("Relatório: 1/2"), "Relatório_ 1_2");
}

TEST_F(FilesTest, PrivateFilesAreOwnerOnlyFromTheirCreationWhateverTheUmaskAndNeverFollowALink) {
  struct Umask {
    mode_t before = ::umask(0); // the most permissive: only the mode given at creation counts
    ~Umask() { ::umask(before); }
  } umask0;
  const auto modeOf = [](const QString &p) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(p).constData(), &st), 0);
    return st.st_mode & 07777;
  };
  // New, and replacing a file that was readable by all.
  const QString p = path("cache/empresa.pfx");
  writePrivateFile(p, "segredo");
  EXPECT_EQ(modeOf(p), 0600u);
  ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0644), 0);
  writePrivateFile(p, "outro");
  EXPECT_EQ(modeOf(p), 0600u);
  EXPECT_EQ(readFileBytes(p), "outro");
  // A link planted where the file goes: the link is replaced, its target untouched.
  const QString alvo = path("alvo.txt");
  writeFileAtomic(alvo, "intacto");
  const QString link = path("cache/link.pfx");
  ASSERT_TRUE(QFile::link(alvo, link));
  writePrivateFile(link, "segredo");
  EXPECT_EQ(readFileBytes(alvo), "intacto");
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(modeOf(link), 0600u);
  EXPECT_THROW(writePrivateFile("/proc/x/y", "z"), EInOutError);
}

TEST_F(FilesTest, LoggerAppendsTimedLines) {
  LineLogger log(path("Logs/x.log"));
  log.log("primeira");
  log.log("segunda\nlinha");
  const QList<QByteArray> lines = readFile("Logs/x.log").split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].endsWith(" - primeira"));
  EXPECT_TRUE(lines[1].endsWith(" - segunda linha"));
  EXPECT_EQ(LineLogger::formatLine(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)), "m"),
            "02/01/2026 03:04:05.006 - m");
}
