#pragma once
// Input masks for the Brazilian identifiers the screens ask for. Each mask is a
// validator that formats the text while it is typed (the punctuation comes by
// itself, the caret stays after the last character typed) and only calls the
// text acceptable once it is complete and, where the number has check digits,
// correct. An empty text is acceptable: whether a field is required is the
// screen's rule, not the mask's.
#include <QValidator>

class QLineEdit;

namespace ui {

enum class MaskKind {
  CPF,     // 000.000.000-00, check digits
  CNPJ,    // AA.AAA.AAA/AAAA-00: twelve letters or digits then two check digits
  CPFCNPJ, // CPF while eleven digits or fewer, CNPJ beyond
  CEP,     // 00000-000
  CEST,    // 00.000.00
  NCM,     // 0000.00.00
  IE,      // state registration, shaped by the state; "ISENTO" accepted
  Phone    // (00) 0000-0000 or (00) 00000-0000
};

class DocumentMask : public QValidator {
  Q_OBJECT
public:
  explicit DocumentMask(MaskKind kind, QObject *parent = nullptr);

  MaskKind kind() const { return kind_; }
  // The state whose shape an IE mask follows (two letters); empty: digits only.
  void setUF(const QString &uf) { uf_ = uf.trimmed().toUpper(); }
  QString uf() const { return uf_; }

  State validate(QString &input, int &pos) const override;

  // The characters of the value without punctuation (digits; letters upper-cased
  // where the kind allows them).
  static QString strip(MaskKind kind, const QString &text);
  // The value shaped by the mask; a partial value gets the punctuation that
  // comes before its last character.
  static QString format(MaskKind kind, const QString &text, const QString &uf = {});
  // True when the text, with or without punctuation, is a complete and valid value.
  static bool isValid(MaskKind kind, const QString &text, const QString &uf = {});

  static bool isValidCPF(const QString &digits);
  // Numeric and alphanumeric CNPJ alike.
  static bool isValidCNPJ(const QString &chars);

private:
  MaskKind kind_;
  QString uf_;
};

// Puts a mask on an edit box (the box owns it).
DocumentMask *applyMask(QLineEdit *edit, MaskKind kind, const QString &uf = {});

} // namespace ui
