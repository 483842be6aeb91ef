#include "templatereader.h"

#include "reporterror.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace report {

namespace {

struct Statement {
  int line = 0;
  QString keyword;
  QHash<QString, QString> attrs;
  QStringList flags;
  QString text; // the bare quoted string, if any
  bool hasText = false;
};

// The largest sheet side in millimetres (a PDF page ends at 200 inches); a
// roll's content is limited to the same length.
constexpr double kMaiorPagina = 5000;
// Slack for decimals written in millimetres.
constexpr double kFolga = 1e-6;

[[noreturn]] void fail(int line, const QString &what) {
  throw EReportError(QStringLiteral("Modelo de relatório inválido (linha %1): %2").arg(line).arg(what));
}

// Reads a quoted string starting at s[i] == '"'; \" and \\ are escapes.
QString readQuoted(const QString &s, qsizetype &i, int line) {
  QString out;
  ++i;
  while (i < s.size()) {
    const QChar c = s.at(i);
    if (c == u'\\' && i + 1 < s.size()) {
      const QChar n = s.at(i + 1);
      out += n == u'n' ? QChar(u'\n') : n;
      i += 2;
      continue;
    }
    if (c == u'"') {
      ++i;
      return out;
    }
    out += c;
    ++i;
  }
  fail(line, QStringLiteral("aspas não fechadas"));
}

Statement tokenize(const QString &raw, int line) {
  Statement st;
  st.line = line;
  qsizetype i = 0;
  const qsizetype n = raw.size();
  auto skipSpace = [&] {
    while (i < n && raw.at(i).isSpace())
      ++i;
  };
  bool first = true;
  while (true) {
    skipSpace();
    if (i >= n || raw.at(i) == u'#')
      break;
    if (raw.at(i) == u'"') {
      if (st.hasText)
        fail(line, QStringLiteral("mais de um texto entre aspas"));
      st.text = readQuoted(raw, i, line);
      st.hasText = true;
      continue;
    }
    qsizetype start = i;
    while (i < n && !raw.at(i).isSpace() && raw.at(i) != u'=' && raw.at(i) != u'"')
      ++i;
    const QString word = raw.mid(start, i - start).toLower();
    if (i < n && raw.at(i) == u'=') {
      ++i;
      QString value;
      if (i < n && raw.at(i) == u'"')
        value = readQuoted(raw, i, line);
      else {
        start = i;
        while (i < n && !raw.at(i).isSpace())
          ++i;
        value = raw.mid(start, i - start);
      }
      if (word.isEmpty())
        fail(line, QStringLiteral("atributo sem nome"));
      st.attrs.insert(word, value);
    } else if (first) {
      st.keyword = word;
    } else {
      st.flags << word;
    }
    first = false;
  }
  return st;
}

double number(const Statement &st, const QString &key, double fallback) {
  const auto it = st.attrs.constFind(key);
  if (it == st.attrs.constEnd())
    return fallback;
  bool ok = false;
  const double v = QString(*it).replace(u',', u'.').toDouble(&ok);
  // "nan" and "inf" convert too; no length or size can be either.
  if (!ok || !std::isfinite(v))
    fail(st.line, QStringLiteral("número inválido em %1: %2").arg(key, *it));
  return v;
}

template <typename E>
E choice(const Statement &st, const QString &key, std::initializer_list<std::pair<const char *, E>> options, E fallback) {
  const auto it = st.attrs.constFind(key);
  if (it == st.attrs.constEnd())
    return fallback;
  for (const auto &[name, value] : options)
    if (it->compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return value;
  fail(st.line, QStringLiteral("valor desconhecido em %1: %2").arg(key, *it));
}

QColor colour(const Statement &st, const QString &key, const QColor &fallback) {
  const auto it = st.attrs.constFind(key);
  if (it == st.attrs.constEnd())
    return fallback;
  const QColor c = QColor::fromString(*it);
  if (!c.isValid())
    fail(st.line, QStringLiteral("cor inválida em %1: %2").arg(key, *it));
  return c;
}

void checkKnown(const Statement &st, const QStringList &attrs, const QStringList &flags) {
  for (auto it = st.attrs.constBegin(); it != st.attrs.constEnd(); ++it)
    if (!attrs.contains(it.key()))
      fail(st.line, QStringLiteral("atributo desconhecido: %1").arg(it.key()));
  for (const QString &f : st.flags)
    if (!flags.contains(f))
      fail(st.line, QStringLiteral("palavra desconhecida: %1").arg(f));
}

void readPage(const Statement &st, PageSetup &page) {
  checkKnown(st, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins"), QStringLiteral("width"),
                  QStringLiteral("height")},
             {});
  const QString size = st.attrs.value(QStringLiteral("size"), QStringLiteral("A4")).toLower();
  page.roll = false;
  if (size == u"a4") {
    page.width = 210;
    page.height = 297;
  } else if (size == u"a5") {
    page.width = 148;
    page.height = 210;
  } else if (size == u"letter") {
    page.width = 215.9;
    page.height = 279.4;
  } else if (size == u"roll58" || size == u"roll80") {
    page.width = size == u"roll58" ? 58 : 80;
    page.height = 0;
    page.roll = true;
  } else if (size == u"custom") {
    page.width = number(st, QStringLiteral("width"), 0);
    page.height = number(st, QStringLiteral("height"), 0);
    if (page.width <= 0 || page.height <= 0)
      fail(st.line, QStringLiteral("página sem largura ou altura"));
    if (page.width > kMaiorPagina || page.height > kMaiorPagina)
      fail(st.line, QStringLiteral("página maior que %1 mm").arg(kMaiorPagina));
  } else {
    fail(st.line, QStringLiteral("tamanho de página desconhecido: %1").arg(size));
  }
  const Orientation o = choice(st, QStringLiteral("orientation"),
                               {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}},
                               Orientation::Portrait);
  if (o == Orientation::Landscape) {
    if (page.roll)
      fail(st.line, QStringLiteral("bobina não tem orientação paisagem"));
    std::swap(page.width, page.height);
  }
  if (st.attrs.contains(QStringLiteral("margins"))) {
    const QStringList parts = st.attrs.value(QStringLiteral("margins")).split(u',');
    if (parts.size() != 4)
      fail(st.line, QStringLiteral("margins pede esquerda,topo,direita,base"));
    double m[4];
    for (int k = 0; k < 4; ++k) {
      bool ok = false;
      m[k] = parts.at(k).trimmed().toDouble(&ok);
      if (!ok || !std::isfinite(m[k]) || m[k] < 0)
        fail(st.line, QStringLiteral("margem inválida: %1").arg(parts.at(k)));
    }
    page.marginLeft = m[0];
    page.marginTop = m[1];
    page.marginRight = m[2];
    page.marginBottom = m[3];
  }
  if (page.marginLeft + page.marginRight >= page.width ||
      (!page.roll && page.marginTop + page.marginBottom >= page.height))
    fail(st.line, QStringLiteral("margens maiores que a página"));
}

Band readBand(const Statement &st) {
  checkKnown(st,
             {QStringLiteral("height"), QStringLiteral("name"), QStringLiteral("source"), QStringLiteral("key"),
              QStringLiteral("group")},
             {QStringLiteral("title"), QStringLiteral("pageheader"), QStringLiteral("columnheader"),
              QStringLiteral("groupheader"), QStringLiteral("detail"), QStringLiteral("groupfooter"),
              QStringLiteral("summary"), QStringLiteral("pagefooter"), QStringLiteral("keeptogether"),
              QStringLiteral("notonfirstpage")});
  static const QList<std::pair<QString, BandKind>> kinds = {
      {QStringLiteral("title"), BandKind::Title},
      {QStringLiteral("pageheader"), BandKind::PageHeader},
      {QStringLiteral("columnheader"), BandKind::ColumnHeader},
      {QStringLiteral("groupheader"), BandKind::GroupHeader},
      {QStringLiteral("detail"), BandKind::Detail},
      {QStringLiteral("groupfooter"), BandKind::GroupFooter},
      {QStringLiteral("summary"), BandKind::Summary},
      {QStringLiteral("pagefooter"), BandKind::PageFooter}};
  Band b;
  int found = 0;
  for (const auto &[word, kind] : kinds)
    if (st.flags.contains(word)) {
      b.kind = kind;
      ++found;
    }
  if (found != 1)
    fail(st.line, QStringLiteral("a faixa pede exatamente um tipo"));
  b.height = number(st, QStringLiteral("height"), -1);
  if (b.height < 0)
    fail(st.line, QStringLiteral("faixa sem height"));
  b.name = st.attrs.value(QStringLiteral("name"));
  b.source = st.attrs.value(QStringLiteral("source"));
  b.key = st.attrs.value(QStringLiteral("key"));
  b.group = st.attrs.value(QStringLiteral("group"));
  b.keepTogether = st.flags.contains(QStringLiteral("keeptogether"));
  b.firstPage = !st.flags.contains(QStringLiteral("notonfirstpage"));
  if (b.kind == BandKind::Detail && b.source.isEmpty())
    fail(st.line, QStringLiteral("faixa detail sem source"));
  if (b.kind == BandKind::GroupHeader && (b.name.isEmpty() || b.key.isEmpty()))
    fail(st.line, QStringLiteral("groupheader pede name e key"));
  if (b.kind == BandKind::GroupFooter && b.group.isEmpty())
    fail(st.line, QStringLiteral("groupfooter pede group"));
  return b;
}

Element readElement(const Statement &st) {
  Element e;
  static const QList<std::pair<QString, ElementKind>> kinds = {
      {QStringLiteral("text"), ElementKind::Text},     {QStringLiteral("line"), ElementKind::Line},
      {QStringLiteral("box"), ElementKind::Box},       {QStringLiteral("image"), ElementKind::Image},
      {QStringLiteral("barcode"), ElementKind::Barcode}, {QStringLiteral("qrcode"), ElementKind::QRCode}};
  for (const auto &[word, kind] : kinds)
    if (st.keyword == word)
      e.kind = kind;
  checkKnown(st,
             {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
              QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("align"), QStringLiteral("valign"),
              QStringLiteral("pen"), QStringLiteral("color"), QStringLiteral("fill"), QStringLiteral("type"),
              QStringLiteral("level")},
             {QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("wrap"), QStringLiteral("shrink"),
              QStringLiteral("grow"), QStringLiteral("border"), QStringLiteral("stretch")});
  e.x = number(st, QStringLiteral("x"), 0);
  e.y = number(st, QStringLiteral("y"), 0);
  e.w = number(st, QStringLiteral("w"), 0);
  e.h = number(st, QStringLiteral("h"), 0);
  if (e.kind != ElementKind::Line && (e.w <= 0 || e.h <= 0))
    fail(st.line, QStringLiteral("%1 pede w e h maiores que zero").arg(st.keyword));
  e.value = st.text;
  e.fontFamily = st.attrs.value(QStringLiteral("font"), e.fontFamily);
  e.fontSize = number(st, QStringLiteral("size"), e.fontSize);
  if (e.fontSize <= 0)
    fail(st.line, QStringLiteral("size pede um número maior que zero"));
  e.bold = st.flags.contains(QStringLiteral("bold"));
  e.italic = st.flags.contains(QStringLiteral("italic"));
  e.wrap = st.flags.contains(QStringLiteral("wrap"));
  e.shrink = st.flags.contains(QStringLiteral("shrink"));
  e.grow = st.flags.contains(QStringLiteral("grow"));
  e.wrap = e.wrap || e.grow;
  e.border = st.flags.contains(QStringLiteral("border"));
  e.keepAspect = !st.flags.contains(QStringLiteral("stretch"));
  e.penWidth = number(st, QStringLiteral("pen"), e.penWidth);
  e.color = colour(st, QStringLiteral("color"), e.color);
  e.fill = colour(st, QStringLiteral("fill"), QColor());
  e.align = choice(st, QStringLiteral("align"),
                   {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}}, HAlign::Left);
  e.valign = choice(st, QStringLiteral("valign"),
                    {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}}, VAlign::Top);
  e.barcode = choice(st, QStringLiteral("type"),
                     {{"code128", BarcodeType::Code128},
                      {"itf", BarcodeType::Interleaved2of5},
                      {"ean13", BarcodeType::Ean13},
                      {"code39", BarcodeType::Code39}},
                     BarcodeType::Code128);
  e.qrLevel = choice(st, QStringLiteral("level"),
                     {{"L", QRLevel::L}, {"M", QRLevel::M}, {"Q", QRLevel::Q}, {"H", QRLevel::H}}, QRLevel::M);
  if ((e.kind == ElementKind::Barcode || e.kind == ElementKind::QRCode || e.kind == ElementKind::Image) &&
      e.value.isEmpty())
    fail(st.line, QStringLiteral("%1 sem valor entre aspas").arg(st.keyword));
  return e;
}

// Every band and element must fit the printable area of the page, which is
// only known once the whole template is read.
void checkWithinPage(const ReportModel &model, const std::vector<int> &bandLines,
                     const std::vector<std::vector<int>> &elementLines) {
  const PageSetup &p = model.page;
  const double width = p.width - p.marginLeft - p.marginRight;
  const double height = p.roll ? kMaiorPagina : p.height - p.marginTop - p.marginBottom;
  const auto inside = [](double v, double limit) { return v >= -kFolga && v <= limit + kFolga; };
  for (size_t b = 0; b < model.bands.size(); ++b) {
    const Band &band = model.bands[b];
    if (!inside(band.height, height))
      fail(bandLines[b], QStringLiteral("faixa mais alta que a área da página (%1 mm)").arg(height));
    for (size_t i = 0; i < band.elements.size(); ++i) {
      const Element &e = band.elements[i];
      const int line = elementLines[b][i];
      if (!inside(e.x, width) || !inside(e.x + e.w, width))
        fail(line, QStringLiteral("elemento fora da largura da página (%1 mm)").arg(width));
      if (!inside(e.y, height) || !inside(e.y + e.h, height))
        fail(line, QStringLiteral("elemento fora da altura da página (%1 mm)").arg(height));
      if (e.fontSize * 25.4 / 72 > height + kFolga)
        fail(line, QStringLiteral("size maior que a página: %1").arg(e.fontSize));
      if (!inside(e.penWidth, std::min(width, height)))
        fail(line, QStringLiteral("pen inválido: %1").arg(e.penWidth));
    }
  }
}

} // namespace

ReportModel parseTemplate(const QByteArray &utf8Text) {
  ReportModel model;
  const QStringList lines = QString::fromUtf8(utf8Text).split(u'\n');
  bool pageSeen = false;
  std::vector<int> bandLines;
  std::vector<std::vector<int>> elementLines;
  for (int i = 0; i < lines.size(); ++i) {
    const Statement st = tokenize(lines.at(i), i + 1);
    if (st.keyword.isEmpty()) {
      if (!st.attrs.isEmpty() || st.hasText)
        fail(st.line, QStringLiteral("linha sem comando"));
      continue;
    }
    if (st.keyword == u"report") {
      checkKnown(st, {QStringLiteral("name")}, {});
      model.name = st.attrs.value(QStringLiteral("name"));
    } else if (st.keyword == u"page") {
      if (pageSeen)
        fail(st.line, QStringLiteral("página definida duas vezes"));
      readPage(st, model.page);
      pageSeen = true;
    } else if (st.keyword == u"band") {
      model.bands.push_back(readBand(st));
      bandLines.push_back(st.line);
      elementLines.emplace_back();
    } else if (st.keyword == u"text" || st.keyword == u"line" || st.keyword == u"box" || st.keyword == u"image" ||
               st.keyword == u"barcode" || st.keyword == u"qrcode") {
      if (model.bands.empty())
        fail(st.line, QStringLiteral("elemento fora de uma faixa"));
      model.bands.back().elements.push_back(readElement(st));
      elementLines.back().push_back(st.line);
    } else {
      fail(st.line, QStringLiteral("comando desconhecido: %1").arg(st.keyword));
    }
  }
  checkWithinPage(model, bandLines, elementLines);
  // Every group footer must close a group that exists.
  for (const Band &b : model.bands) {
    if (b.kind != BandKind::GroupFooter)
      continue;
    bool known = false;
    for (const Band &h : model.bands)
      known = known || (h.kind == BandKind::GroupHeader && h.name == b.group);
    if (!known)
      throw EReportError(QStringLiteral("Modelo de relatório inválido: grupo %1 sem groupheader").arg(b.group));
  }
  return model;
}

ReportModel loadTemplateFile(const QString &path) {
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly))
    throw EReportError(QStringLiteral("Arquivo Relatório não encontrado!"));
  ReportModel m = parseTemplate(f.readAll());
  return m;
}

} // namespace report
