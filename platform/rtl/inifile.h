#pragma once
// INI files as the system keeps them: sections and keys without regard to
// case, comments and order kept, UTF-8 or Windows-1252 text, CR LF or LF.
// A section that appears twice is read as one (its later lines continue it).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
  // In memory only; nothing is read or written.
  IniFile();
  // Reads the file if it exists. With autoSave each Write/Erase/Delete goes to
  // disk at once, as the system's INI files do; otherwise call UpdateFile.
  explicit IniFile(const QString &fileName, bool autoSave = true);
  // From text already in memory (a resource, a string).
  static IniFile fromText(const QString &text);

  const QString &FileName() const { return fileName_; }

  QString ReadString(const QString &section, const QString &key, const QString &def) const;
  int ReadInteger(const QString &section, const QString &key, int def) const;
  qint64 ReadInt64(const QString &section, const QString &key, qint64 def) const;
  // Any integer but 0 is true; text that is no integer gives the default.
  bool ReadBool(const QString &section, const QString &key, bool def) const;
  double ReadFloat(const QString &section, const QString &key, double def) const;
  // "dd/mm/yyyy hh:nn:ss" (or only the date).
  QDateTime ReadDateTime(const QString &section, const QString &key, const QDateTime &def) const;

  // A section, key or value with a line break is refused with EConvertError:
  // the file has no way to keep one.
  void WriteString(const QString &section, const QString &key, const QString &value);
  void WriteInteger(const QString &section, const QString &key, qint64 value);
  void WriteBool(const QString &section, const QString &key, bool value);
  void WriteFloat(const QString &section, const QString &key, double value);
  void WriteDateTime(const QString &section, const QString &key, const QDateTime &value);

  bool SectionExists(const QString &section) const;
  bool ValueExists(const QString &section, const QString &key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString &section) const;       // keys
  QStringList ReadSectionValues(const QString &section) const; // "key=value"
  void EraseSection(const QString &section);
  void DeleteKey(const QString &section, const QString &key);

  // Writes the file (atomically); throws EInOutError when it cannot.
  void UpdateFile();
  QString toText() const;

private:
  struct Line {
    QString key; // empty: comment or blank line kept as raw
    QString value;
    QString raw;
  };
  struct Section {
    QString name;
    std::vector<Line> lines;
  };
  void parse(const QString &text);
  const Section *findSection(const QString &name) const;
  Section *findSection(const QString &name);
  const Line *findLine(const QString &section, const QString &key) const;
  void changed();

  QString fileName_;
  bool autoSave_ = false;
  bool utf8_ = true;
  QString eol_ = QStringLiteral("\n");
  std::vector<Line> preamble_; // lines before the first section
  std::vector<Section> sections_;
};
