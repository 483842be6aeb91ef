#include "inifile.h"

#include "exception.h"
#include "textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>

namespace {
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool parseInt(QString t, qint64 &out) {
  t = t.trimmed();
  bool ok = false;
  if (t.startsWith(QLatin1Char('$')))
    out = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    out = t.mid(2).toLongLong(&ok, 16);
  else
    out = t.toLongLong(&ok, 10);
  return ok;
}
} // namespace

IniFile::IniFile() = default;

IniFile::IniFile(const QString &fileName, bool autoSave) : fileName_(fileName), autoSave_(autoSave) {
  QFile f(fileName);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly))
      throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1").arg(fileName));
    const QByteArray bytes = f.readAll();
    if (bytes.contains("\r\n"))
      eol_ = QStringLiteral("\r\n");
    parse(decodeTextFile(bytes, &utf8_));
  }
}

IniFile IniFile::fromText(const QString &text) {
  IniFile ini;
  ini.parse(text);
  return ini;
}

void IniFile::parse(const QString &text) {
  QString body = text;
  if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
  body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = body.split(QLatin1Char('\n'));
  std::vector<Line> *target = &preamble_;
  for (int i = 0; i < lines.size(); ++i) {
    const QString &raw = lines[i];
    if (i == lines.size() - 1 && raw.isEmpty())
      break; // the final newline
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
      // A section that appears again continues the first one, so that every
      // read, write and erase sees the same keys.
      const QString name = t.mid(1, t.size() - 2).trimmed();
      Section *s = findSection(name);
      if (!s) {
        sections_.push_back({name, {}});
        s = &sections_.back();
      }
      target = &s->lines;
      continue;
    }
    const int eq = t.indexOf(QLatin1Char('='));
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || eq <= 0) {
      target->push_back({QString(), QString(), raw});
      continue;
    }
    target->push_back({t.left(eq).trimmed(), t.mid(eq + 1).trimmed(), raw});
  }
}

const IniFile::Section *IniFile::findSection(const QString &name) const {
  for (const auto &s : sections_)
    if (sameName(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name) {
  return const_cast<Section *>(static_cast<const IniFile *>(this)->findSection(name));
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const {
  const Section *s = findSection(section);
  if (!s) return nullptr;
  for (const auto &l : s->lines)
    if (!l.key.isEmpty() && sameName(l.key, key)) return &l;
  return nullptr;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const Line *l = findLine(section, key);
  return l ? l->value : def;
}

qint64 IniFile::ReadInt64(const QString &section, const QString &key, qint64 def) const {
  const Line *l = findLine(section, key);
  qint64 v = 0;
  return (l && parseInt(l->value, v)) ? v : def;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const {
  const qint64 v = ReadInt64(section, key, def);
  return (v < INT_MIN || v > INT_MAX) ? def : int(v);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const {
  return ReadInt64(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double def) const {
  const Line *l = findLine(section, key);
  if (!l) return def;
  QString t = l->value.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : def;
}

QDateTime IniFile::ReadDateTime(const QString &section, const QString &key, const QDateTime &def) const {
  const Line *l = findLine(section, key);
  if (!l) return def;
  const QString t = l->value.trimmed();
  for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy H:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
    if (dt.isValid()) return dt;
  }
  return def;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  // A line break would end the line early and let the rest read as keys or
  // sections of their own; the reader has no escape for it.
  for (const QString *part : {&section, &key, &value})
    if (part->contains(QLatin1Char('\n')) || part->contains(QLatin1Char('\r')))
      throw EConvertError(QStringLiteral("O valor de [%1] %2 não pode ter quebra de linha").arg(section, key));
  Section *s = findSection(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto &l : s->lines) {
    if (!l.key.isEmpty() && sameName(l.key, key)) {
      l.value = value;
      l.raw.clear();
      changed();
      return;
    }
  }
  // New keys go after the last key of the section, before trailing blank lines.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() && std::prev(pos)->raw.trimmed().isEmpty())
    --pos;
  s->lines.insert(pos, Line{key, value, QString()});
  changed();
}

void IniFile::WriteInteger(const QString &section, const QString &key, qint64 value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value) {
  WriteString(section, key, QString::number(value, 'g', 15));
}

void IniFile::WriteDateTime(const QString &section, const QString &key, const QDateTime &value) {
  WriteString(section, key, value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

bool IniFile::SectionExists(const QString &section) const { return findSection(section) != nullptr; }

bool IniFile::ValueExists(const QString &section, const QString &key) const {
  return findLine(section, key) != nullptr;
}

QStringList IniFile::ReadSections() const {
  QStringList out;
  for (const auto &s : sections_) out << s.name;
  return out;
}

QStringList IniFile::ReadSection(const QString &section) const {
  QStringList out;
  if (const Section *s = findSection(section))
    for (const auto &l : s->lines)
      if (!l.key.isEmpty()) out << l.key;
  return out;
}

QStringList IniFile::ReadSectionValues(const QString &section) const {
  QStringList out;
  if (const Section *s = findSection(section))
    for (const auto &l : s->lines)
      if (!l.key.isEmpty()) out << l.key + QLatin1Char('=') + l.value;
  return out;
}

void IniFile::EraseSection(const QString &section) {
  const auto before = sections_.size();
  std::erase_if(sections_, [&](const Section &s) { return sameName(s.name, section); });
  if (sections_.size() != before) changed();
}

void IniFile::DeleteKey(const QString &section, const QString &key) {
  Section *s = findSection(section);
  if (!s) return;
  const auto before = s->lines.size();
  std::erase_if(s->lines, [&](const Line &l) { return !l.key.isEmpty() && sameName(l.key, key); });
  if (s->lines.size() != before) changed();
}

QString IniFile::toText() const {
  QString out;
  auto emit = [&](const std::vector<Line> &lines) {
    for (const auto &l : lines)
      out += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value) + eol_;
  };
  emit(preamble_);
  for (const auto &s : sections_) {
    out += QLatin1Char('[') + s.name + QLatin1Char(']') + eol_;
    emit(s.lines);
  }
  return out;
}

void IniFile::UpdateFile() {
  if (fileName_.isEmpty()) return;
  QDir().mkpath(QFileInfo(fileName_).absolutePath());
  QSaveFile f(fileName_);
  const QString text = toText();
  if (!f.open(QIODevice::WriteOnly) || f.write(utf8_ ? text.toUtf8() : toWindows1252(text)) < 0 || !f.commit())
    throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName_));
}

void IniFile::changed() {
  if (autoSave_) UpdateFile();
}
