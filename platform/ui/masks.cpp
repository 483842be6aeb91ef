#include "masks.h"

#include "platform/rtl/validador.h"

#include <QHash>
#include <QLineEdit>

namespace ui {

namespace {

// '9' is a digit, 'A' a letter or digit, anything else is punctuation.
const QString kCPF = QStringLiteral("999.999.999-99");
const QString kCNPJ = QStringLiteral("AA.AAA.AAA/AAAA-99");
const QString kCEP = QStringLiteral("99999-999");
const QString kCEST = QStringLiteral("99.999.99");
const QString kNCM = QStringLiteral("9999.99.99");
const QString kPhone10 = QStringLiteral("(99) 9999-9999");
const QString kPhone11 = QStringLiteral("(99) 99999-9999");
const QString kFreeDigits = QStringLiteral("99999999999999");
const QString kIsento = QStringLiteral("ISENTO");

// The shape of each state's registration, as the registers print it.
const QHash<QString, QString> &ieShapes() {
  static const QHash<QString, QString> shapes = [] {
    QHash<QString, QString> h;
    auto put = [&h](std::initializer_list<const char *> ufs, const char *shape) {
      QString s = QString::fromLatin1(shape);
      s.replace(QLatin1Char('*'), QLatin1Char('9'));
      for (const char *uf : ufs)
        h.insert(QString::fromLatin1(uf), s);
    };
    put({"AC"}, "**.***.***/***-**");
    put({"AL", "AP", "ES", "MA", "MS", "PI"}, "*********");
    put({"AM", "GO", "RN"}, "**.***.***-*");
    put({"BA"}, "******-**");
    put({"CE", "RR", "PB"}, "********-*");
    put({"DF"}, "***********-**");
    put({"MT"}, "**********-*");
    put({"MG"}, "***.***.***/****");
    put({"PA"}, "**-******-*");
    put({"TO"}, "***********");
    put({"PR"}, "********-**");
    put({"PE"}, "**.*.***.*******-*");
    put({"RJ"}, "**.***.**-*");
    put({"RS"}, "***/*******");
    put({"RO"}, "***.*****-*");
    put({"SC"}, "***.***.***");
    put({"SP"}, "***.***.***.***");
    put({"SE"}, "*********-*");
    return h;
  }();
  return shapes;
}

bool isPlaceholder(QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('A'); }

int placeholders(const QString &pattern) {
  int n = 0;
  for (QChar c : pattern)
    n += isPlaceholder(c);
  return n;
}

bool allowsLetters(MaskKind kind) { return kind == MaskKind::CNPJ || kind == MaskKind::CPFCNPJ; }

bool isAsciiAlnum(QChar c) {
  const ushort u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isPunctuation(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('(') ||
         c == QLatin1Char(')') || c == QLatin1Char(' ');
}

bool allDigits(const QString &s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The pattern that a value of these characters takes.
QString patternFor(MaskKind kind, const QString &sig, const QString &uf) {
  switch (kind) {
  case MaskKind::CPF:
    return kCPF;
  case MaskKind::CNPJ:
    return kCNPJ;
  case MaskKind::CPFCNPJ:
    return sig.size() <= 11 && allDigits(sig) ? kCPF : kCNPJ;
  case MaskKind::CEP:
    return kCEP;
  case MaskKind::CEST:
    return kCEST;
  case MaskKind::NCM:
    return kNCM;
  case MaskKind::IE:
    return ieShapes().value(uf, kFreeDigits);
  case MaskKind::Phone:
    return sig.size() <= 10 ? kPhone10 : kPhone11;
  }
  return kFreeDigits;
}

int maxLength(MaskKind kind, const QString &uf) {
  switch (kind) {
  case MaskKind::CPFCNPJ:
    return 14;
  case MaskKind::Phone:
    return 11;
  default:
    return placeholders(patternFor(kind, {}, uf));
  }
}

// Each character fits the placeholder it lands on.
bool fits(const QString &sig, const QString &pattern) {
  int i = 0;
  for (QChar p : pattern) {
    if (i >= sig.size()) break;
    if (!isPlaceholder(p)) continue;
    if (p == QLatin1Char('9') && (sig[i] < QLatin1Char('0') || sig[i] > QLatin1Char('9'))) return false;
    ++i;
  }
  return i == sig.size();
}

QString fill(const QString &sig, const QString &pattern) {
  QString out;
  int i = 0;
  for (QChar p : pattern) {
    if (i >= sig.size()) break;
    out += isPlaceholder(p) ? sig[i++] : p;
  }
  return out;
}

bool isIsentoText(const QString &text) {
  for (QChar c : text)
    if (c.isLetter()) return true;
  return false;
}

} // namespace

DocumentMask::DocumentMask(MaskKind kind, QObject *parent) : QValidator(parent), kind_(kind) {}

QString DocumentMask::strip(MaskKind kind, const QString &text) {
  QString out;
  for (QChar c : text) {
    if (c.isDigit() && c.unicode() < 128)
      out += c;
    else if (allowsLetters(kind) && isAsciiAlnum(c))
      out += c.toUpper();
  }
  return out;
}

QString DocumentMask::format(MaskKind kind, const QString &text, const QString &uf) {
  if (kind == MaskKind::IE && isIsentoText(text)) return validador::maiusculasAscii(text.trimmed());
  const QString sig = strip(kind, text);
  const QString pattern = patternFor(kind, sig, uf.toUpper());
  if (sig.size() > placeholders(pattern) || !fits(sig, pattern)) return sig;
  return fill(sig, pattern);
}

bool DocumentMask::isValidCPF(const QString &digits) {
  return digits.size() == 11 && allDigits(digits) && validador::cpfValido(digits);
}

bool DocumentMask::isValidCNPJ(const QString &chars) { return chars.size() == 14 && validador::cnpjValido(chars); }

bool DocumentMask::isValid(MaskKind kind, const QString &text, const QString &uf) {
  for (QChar c : text)
    if (!isAsciiAlnum(c) && !isPunctuation(c)) return false;
  if (kind == MaskKind::IE && isIsentoText(text)) return validador::maiusculasAscii(text.trimmed()) == kIsento;
  if (!allowsLetters(kind))
    for (QChar c : text)
      if (c.isLetter()) return false;
  const QString sig = strip(kind, text);
  switch (kind) {
  case MaskKind::CPF:
    return isValidCPF(sig);
  case MaskKind::CNPJ:
    return isValidCNPJ(sig);
  case MaskKind::CPFCNPJ:
    return sig.size() == 11 ? isValidCPF(sig) : isValidCNPJ(sig);
  case MaskKind::CEP:
    return sig.size() == 8;
  case MaskKind::CEST:
    return sig.size() == 7;
  case MaskKind::NCM:
    return sig.size() == 8;
  case MaskKind::IE: {
    const auto it = ieShapes().constFind(uf.trimmed().toUpper());
    if (it == ieShapes().constEnd()) return sig.size() >= 2 && sig.size() <= 14;
    return sig.size() == placeholders(*it);
  }
  case MaskKind::Phone:
    // Area codes run from 11 to 99; an eleven-digit number is a mobile one,
    // whose first digit after the area code is 9.
    if (sig.size() != 10 && sig.size() != 11) return false;
    if (sig[0] == QLatin1Char('0') || sig[1] == QLatin1Char('0')) return false;
    return sig.size() == 10 || sig[2] == QLatin1Char('9');
  }
  return false;
}

QValidator::State DocumentMask::validate(QString &input, int &pos) const {
  if (kind_ == MaskKind::IE && isIsentoText(input)) {
    const QString t = validador::maiusculasAscii(input.trimmed());
    if (!kIsento.startsWith(t)) return Invalid;
    input = t;
    pos = int(t.size());
    return t == kIsento ? Acceptable : Intermediate;
  }
  int before = 0;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    const bool significant = c.isDigit() ? c.unicode() < 128 : (allowsLetters(kind_) && isAsciiAlnum(c));
    if (!significant && !isPunctuation(c)) return Invalid;
    if (significant && i < pos) ++before;
  }
  const QString sig = strip(kind_, input);
  if (sig.isEmpty()) {
    input.clear();
    pos = 0;
    return Acceptable;
  }
  const QString pattern = patternFor(kind_, sig, uf_);
  if (sig.size() > maxLength(kind_, uf_) || !fits(sig, pattern)) return Invalid;
  input = fill(sig, pattern);
  // The caret goes right after the same count of characters it followed.
  int p = 0;
  for (int seen = 0; p < input.size() && seen < before; ++p)
    if (isAsciiAlnum(input[p])) ++seen;
  pos = p;
  return isValid(kind_, input, uf_) ? Acceptable : Intermediate;
}

DocumentMask *applyMask(QLineEdit *edit, MaskKind kind, const QString &uf) {
  auto *mask = new DocumentMask(kind, edit);
  mask->setUF(uf);
  edit->setValidator(mask);
  return mask;
}

} // namespace ui
