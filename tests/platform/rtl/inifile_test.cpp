#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/textcodec.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

class IniFileTest : public TempDirTest {};

TEST_F(IniFileTest, ReadsTypedValuesWithoutRegardToCase) {
  const QString p = writeFile("Banco.ini", "; comment\r\n[BD]\r\nUSER=SYSDBA\r\nPort = 3050\r\n"
                                           "IP=\r\nAtivo=1\r\nZero=0\r\nHex=$1F\r\nTaxa=1,5\r\nTaxa2=2.25\r\n"
                                           "Quando=17/12/2026 18:30:00\r\nBad=abc\r\n");
  const IniFile ini(p);
  EXPECT_EQ(ini.ReadString("bd", "user", "x"), "SYSDBA");
  EXPECT_EQ(ini.ReadString("BD", "IP", "x"), "");  // present but empty is not the default
  EXPECT_EQ(ini.ReadString("BD", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("BD", "PORT", 0), 3050);
  EXPECT_EQ(ini.ReadInteger("BD", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("BD", "Bad", 42), 42);
  EXPECT_TRUE(ini.ReadBool("BD", "Ativo", false));
  EXPECT_FALSE(ini.ReadBool("BD", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("BD", "Bad", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("BD", "Taxa", 0), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("BD", "Taxa2", 0), 2.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("BD", "Bad", 9.5), 9.5);
  EXPECT_EQ(ini.ReadDateTime("BD", "Quando", {}), QDateTime(QDate(2026, 12, 17), QTime(18, 30)));
  EXPECT_TRUE(ini.SectionExists("bD"));
  EXPECT_TRUE(ini.ValueExists("BD", "ip"));
  EXPECT_EQ(ini.ReadSections(), QStringList{"BD"});
  EXPECT_EQ(ini.ReadSection("BD").first(), "USER");
  EXPECT_EQ(ini.ReadSectionValues("BD").at(1), "Port=3050");
}

TEST_F(IniFileTest, WritesKeepCommentsLineEndingsAndEncoding) {
  const QString p = writeFile("a.ini", toWindows1252(QStringLiteral("; cabeçalho\r\n[Geral]\r\nNome=João\r\n\r\n[Outra]\r\nK=1\r\n")));
  {
    IniFile ini(p);
    EXPECT_EQ(ini.ReadString("Geral", "Nome", ""), QStringLiteral("João"));
    ini.WriteString("geral", "nome", QStringLiteral("Conceição"));
    ini.WriteInteger("Geral", "Novo", 7);
    ini.WriteBool("Nova", "Flag", true);
    ini.DeleteKey("Outra", "K");
  }
  const QByteArray bytes = readFile(p);
  EXPECT_TRUE(bytes.startsWith(toWindows1252(QStringLiteral("; cabeçalho\r\n"))));
  EXPECT_EQ(bytes, toWindows1252(QStringLiteral("; cabeçalho\r\n[Geral]\r\nNome=Conceição\r\nNovo=7\r\n\r\n[Outra]\r\n[Nova]\r\nFlag=1\r\n")));
  IniFile again(p);
  again.EraseSection("OUTRA");
  EXPECT_FALSE(IniFile(p).SectionExists("Outra"));
}

TEST_F(IniFileTest, Utf8FilesStayUtf8AndMemoryFilesNeverTouchDisk) {
  const QString p = writeFile("u.ini", "\xEF\xBB\xBF[S]\nk=ação\n");
  IniFile ini(p);
  EXPECT_EQ(ini.ReadString("S", "K", ""), QStringLiteral("ação"));
  ini.WriteFloat("S", "f", 0.25);
  EXPECT_EQ(readFile(p), QByteArray("[S]\nk=ação\nf=0.25\n"));

  IniFile mem = IniFile::fromText("[X]\r\na=1\r\n");
  mem.WriteString("X", "b", "2");
  mem.UpdateFile(); // no file name: nothing to write
  EXPECT_EQ(mem.toText(), "[X]\na=1\nb=2\n");
}

TEST_F(IniFileTest, UnwritableFileReportsError) {
  IniFile bad(QStringLiteral("/proc/tarvendo-cannot-write.ini"), false);
  bad.WriteString("A", "b", "c");
  EXPECT_THROW(bad.UpdateFile(), EInOutError);
}

TEST(TextCodec, Windows1252BothWays) {
  const QByteArray bytes("\x80\x93\x94\xE7\xE3\x41", 6);
  const QString text = fromWindows1252(bytes);
  EXPECT_EQ(text, QString::fromUtf8("€“”çãA"));
  EXPECT_EQ(toWindows1252(text), bytes);
  EXPECT_EQ(toWindows1252(QString::fromUtf8("日")), QByteArray("?"));
  bool utf8 = true;
  EXPECT_EQ(decodeTextFile(bytes, &utf8), text);
  EXPECT_FALSE(utf8);
  EXPECT_EQ(decodeTextFile("\xC3\xA7", &utf8), QString::fromUtf8("ç"));
  EXPECT_TRUE(utf8);
}
