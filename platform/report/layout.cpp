#include "layout.h"

#include "datasource.h"
#include "expression.h"
#include "reporterror.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace report {

namespace {

// The rows of a data source, read once: groups look ahead, and totals walk back.
struct Snapshot {
  QHash<QString, int> index; // upper-case field name -> column
  std::vector<std::vector<Value>> rows;

  int field(const QString &name) const { return index.value(name.toUpper(), -1); }
};

struct Range {
  const Snapshot *snap;
  int from, to; // rows [from, to)
};

struct Group {
  const Band *header = nullptr;
  const Band *footer = nullptr;
  CompiledText key;
};

struct Section {
  const Band *columnHeader = nullptr;
  std::vector<Group> groups;
  const Band *detail = nullptr;
  const Snapshot *data = nullptr;
};

class Layout;

class Context : public ExpressionContext {
public:
  Context(const Layout &layout, const Snapshot *snap, int row, std::vector<Range> scope)
      : layout_(layout), snap_(snap), row_(row), scope_(std::move(scope)) {}
  Value lookup(const QString &name) const override;
  Value sum(const QString &field) const override;
  qint64 count() const override;
  int page() const override;

private:
  const Layout &layout_;
  const Snapshot *snap_;
  int row_;
  std::vector<Range> scope_;
};

class Layout {
public:
  Layout(std::shared_ptr<const ReportModel> model, const LayoutInputs &inputs);
  Document run();

  const Snapshot *snapshot(const QString &name) const {
    const auto it = snapshots_.constFind(name.toUpper());
    return it == snapshots_.constEnd() ? nullptr : it->get();
  }
  const QHash<QString, Value> &variables() const { return variables_; }
  int pageNumber() const { return pageNo_; }

private:
  struct Prepared {
    const Band *band = nullptr;
    double height = 0;
    std::vector<QString> texts;     // one per element, evaluated
    std::vector<QByteArray> images; // image bytes held in a field, one per element
    double shiftFrom = 0;           // elements from this height down move with the growth
  };

  void buildSections();
  Prepared prepare(const Band &band, const Context &ctx);
  void emit(const Prepared &p, double top);
  // Places a body band, starting a new page first when it does not fit.
  void place(const Band &band, const Context &ctx);
  void placePrepared(const Prepared &p);
  void startPage();
  void placePageHeaders();
  void finishPage();
  void newPage();
  double measureGroup(const Section &s, size_t level, int from, int to);
  int groupEnd(size_t level, int from, int to) const;
  void runSection(const Section &s);
  std::vector<Range> allRows() const;
  void addPageRow(const Snapshot *snap, int row);
  const CompiledText &compiled(const Element &e) const { return compiled_.at(&e); }

  std::shared_ptr<const ReportModel> model_;
  const PageSetup &page_;
  QString baseFolder_;
  QHash<QString, std::shared_ptr<Snapshot>> snapshots_;
  QHash<QString, Value> variables_;
  std::unordered_map<const Element *, CompiledText> compiled_;
  QHash<QString, QImage> imageCache_;
  std::vector<Section> sections_;
  std::vector<const Band *> titles_, summaries_, pageHeaders_, pageFooters_;
  double pageFooterHeight_ = 0;

  std::vector<DocumentPage> pages_;
  DocumentPage current_;
  std::vector<Range> pageRows_;
  int pageNo_ = 0;
  double y_ = 0, limit_ = 0, bodyTop_ = 0;
  const Section *active_ = nullptr;
  std::vector<std::vector<QString>> keys_; // per group level, per row of the running section
};

Value Context::lookup(const QString &name) const {
  const qsizetype dot = name.indexOf(u'.');
  if (dot > 0) {
    const Snapshot *s = layout_.snapshot(name.left(dot));
    if (!s)
      throw EReportError(QStringLiteral("Fonte de dados desconhecida no relatório: %1").arg(name.left(dot)));
    const int f = s->field(name.mid(dot + 1));
    if (f < 0)
      throw EReportError(QStringLiteral("Campo desconhecido no relatório: %1").arg(name));
    const int row = s == snap_ && row_ >= 0 ? row_ : 0;
    return row < int(s->rows.size()) ? s->rows[size_t(row)][size_t(f)] : Value();
  }
  if (snap_) {
    const int f = snap_->field(name);
    if (f >= 0) {
      const int row = row_ >= 0 ? row_ : 0;
      return row < int(snap_->rows.size()) ? snap_->rows[size_t(row)][size_t(f)] : Value();
    }
  }
  const auto it = layout_.variables().constFind(name.toUpper());
  if (it != layout_.variables().constEnd())
    return *it;
  throw EReportError(QStringLiteral("Campo ou variável desconhecido no relatório: %1").arg(name));
}

Value Context::sum(const QString &field) const {
  Currency exact;
  double floating = 0;
  bool anyFloat = false, known = false;
  for (const Range &r : scope_) {
    const int f = r.snap->field(field);
    if (f < 0)
      continue;
    known = true;
    for (int i = r.from; i < r.to; ++i) {
      const Value &v = r.snap->rows[size_t(i)][size_t(f)];
      if (v.isFloat()) {
        anyFloat = true;
        floating += v.toDouble();
      } else if (!v.isNull()) {
        exact += v.toCurrency();
      }
    }
  }
  // A total over a field that no data source in scope has is a mistake in the
  // template; an empty scope (a page without rows) simply totals zero.
  if (!known && !scope_.empty())
    throw EReportError(QStringLiteral("Campo desconhecido no relatório: %1").arg(field));
  if (anyFloat)
    return floating + exact.toDouble();
  return exact;
}

qint64 Context::count() const {
  qint64 n = 0;
  for (const Range &r : scope_)
    n += r.to - r.from;
  return n;
}

int Context::page() const { return layout_.pageNumber(); }

Layout::Layout(std::shared_ptr<const ReportModel> model, const LayoutInputs &inputs)
    : model_(std::move(model)), page_(model_->page), baseFolder_(inputs.baseFolder) {
  for (auto it = inputs.variables.constBegin(); it != inputs.variables.constEnd(); ++it)
    variables_.insert(it.key().toUpper(), it.value());
  for (auto it = inputs.sources.constBegin(); it != inputs.sources.constEnd(); ++it) {
    if (!it.value())
      continue;
    auto snap = std::make_shared<Snapshot>();
    DataSource &src = *it.value();
    // First, then the names: a dataset learns its fields when it opens.
    src.First();
    const QStringList fields = src.FieldNames();
    for (int i = 0; i < fields.size(); ++i)
      snap->index.insert(fields.at(i).toUpper(), i);
    for (; !src.Eof(); src.Next()) {
      std::vector<Value> row;
      row.reserve(size_t(fields.size()));
      for (const QString &f : fields)
        row.push_back(src.FieldValue(f));
      snap->rows.push_back(std::move(row));
    }
    snapshots_.insert(it.key().toUpper(), std::move(snap));
  }
  for (const Band &b : model_->bands)
    for (const Element &e : b.elements)
      compiled_.emplace(&e, CompiledText(e.value));
  buildSections();
}

void Layout::buildSections() {
  const Band *pendingColumn = nullptr;
  std::vector<const Band *> pendingGroups;
  for (const Band &b : model_->bands) {
    switch (b.kind) {
    case BandKind::Title:
      titles_.push_back(&b);
      break;
    case BandKind::Summary:
      summaries_.push_back(&b);
      break;
    case BandKind::PageHeader:
      pageHeaders_.push_back(&b);
      break;
    case BandKind::PageFooter:
      pageFooters_.push_back(&b);
      pageFooterHeight_ += b.height;
      break;
    case BandKind::ColumnHeader:
      pendingColumn = &b;
      break;
    case BandKind::GroupHeader:
      pendingGroups.push_back(&b);
      break;
    case BandKind::Detail: {
      Section s;
      s.columnHeader = pendingColumn;
      s.detail = &b;
      s.data = snapshot(b.source);
      if (!s.data)
        throw EReportError(QStringLiteral("Fonte de dados não informada para o relatório: %1").arg(b.source));
      for (const Band *g : pendingGroups)
        s.groups.push_back({g, nullptr, CompiledText(g->key)});
      sections_.push_back(std::move(s));
      pendingColumn = nullptr;
      pendingGroups.clear();
      break;
    }
    case BandKind::GroupFooter: {
      bool attached = false;
      for (Section &s : sections_)
        for (Group &g : s.groups)
          if (g.header->name == b.group) {
            g.footer = &b;
            attached = true;
          }
      if (!attached)
        throw EReportError(QStringLiteral("Modelo de relatório inválido: groupfooter %1 antes do seu detail").arg(b.group));
      break;
    }
    }
  }
  if (!pendingGroups.empty())
    throw EReportError(
        QStringLiteral("Modelo de relatório inválido: groupheader %1 sem detail").arg(pendingGroups.front()->name));
}

Layout::Prepared Layout::prepare(const Band &band, const Context &ctx) {
  Prepared p;
  p.band = &band;
  p.height = band.height;
  p.texts.reserve(band.elements.size());
  p.shiftFrom = std::numeric_limits<double>::max();
  for (const Element &e : band.elements) {
    const CompiledText &ct = compiled(e);
    QString text;
    if (e.kind == ElementKind::Text || e.kind == ElementKind::Barcode || e.kind == ElementKind::QRCode ||
        (e.kind == ElementKind::Image && !ct.isSinglePlaceholder()))
      text = ct.evaluate(ctx);
    if (e.kind == ElementKind::Text && e.grow) {
      p.shiftFrom = std::min(p.shiftFrom, e.y + e.h);
      if (!text.isEmpty())
        p.height = std::max(p.height, band.height + textHeightMm(e, text, e.w) - e.h);
    }
    p.texts.push_back(std::move(text));
  }
  // Images held in a field are read here, while the row is current; a field
  // with text names a file instead.
  p.images.resize(band.elements.size());
  for (size_t i = 0; i < band.elements.size(); ++i) {
    const Element &e = band.elements[i];
    if (e.kind != ElementKind::Image || !compiled(e).isSinglePlaceholder())
      continue;
    const Value v = compiled(e).evaluateValue(ctx);
    if (v.isBytes())
      p.images[i] = v.toBytes();
    else
      p.texts[i] = v.toString();
  }
  return p;
}

void Layout::emit(const Prepared &p, double top) {
  const double left = page_.marginLeft;
  for (size_t i = 0; i < p.band->elements.size(); ++i) {
    const Element &e = p.band->elements[i];
    PlacedItem item;
    item.element = &e;
    // What lies below a growing text (a rule under the row) moves down with it.
    const double shift = e.y >= p.shiftFrom - 1e-6 ? p.height - p.band->height : 0;
    item.rect = QRectF(left + e.x, top + e.y + shift, e.w, e.h);
    switch (e.kind) {
    case ElementKind::Text:
      if (p.texts[i].isEmpty() && !e.border && !e.fill.isValid())
        continue;
      item.text = p.texts[i];
      if (e.grow)
        item.rect.setHeight(e.h + p.height - p.band->height);
      break;
    case ElementKind::Line:
    case ElementKind::Box:
      break;
    case ElementKind::Image: {
      if (!p.images[i].isEmpty()) {
        item.image = QImage::fromData(p.images[i]);
      } else if (!p.texts[i].isEmpty()) {
        QString file = p.texts[i];
        if (QFileInfo(file).isRelative())
          file = QDir(baseFolder_).filePath(file);
        auto it = imageCache_.find(file);
        if (it == imageCache_.end())
          it = imageCache_.insert(file, QImage(file));
        item.image = *it;
      }
      // A missing logo leaves its place blank rather than stopping the document.
      if (item.image.isNull())
        continue;
      break;
    }
    case ElementKind::Barcode:
      if (p.texts[i].isEmpty())
        continue;
      item.text = p.texts[i];
      item.symbol = std::make_shared<const Symbol>(encodeBarcode(e.barcode, p.texts[i]));
      break;
    case ElementKind::QRCode:
      if (p.texts[i].isEmpty())
        continue;
      item.text = p.texts[i];
      item.symbol = std::make_shared<const Symbol>(encodeQRCode(p.texts[i], e.qrLevel));
      break;
    }
    current_.items.push_back(std::move(item));
  }
}

void Layout::placePrepared(const Prepared &p) {
  // A band taller than the whole body still goes on a fresh page rather than looping.
  if (!page_.roll && y_ + p.height > limit_ + 1e-6 && y_ > bodyTop_ + 1e-6)
    newPage();
  emit(p, y_);
  y_ += p.height;
}

void Layout::place(const Band &band, const Context &ctx) { placePrepared(prepare(band, ctx)); }

std::vector<Range> Layout::allRows() const {
  std::vector<Range> all;
  for (const Section &s : sections_)
    all.push_back({s.data, 0, int(s.data->rows.size())});
  return all;
}

void Layout::addPageRow(const Snapshot *snap, int row) {
  if (!pageRows_.empty() && pageRows_.back().snap == snap && pageRows_.back().to == row)
    ++pageRows_.back().to;
  else
    pageRows_.push_back({snap, row, row + 1});
}

void Layout::startPage() {
  ++pageNo_;
  current_ = DocumentPage();
  pageRows_.clear();
  y_ = page_.marginTop;
  limit_ = page_.roll ? std::numeric_limits<double>::max() : page_.height - page_.marginBottom - pageFooterHeight_;
  // On the first page the title comes before the page header.
  if (pageNo_ > 1)
    placePageHeaders();
  if (active_ && active_->columnHeader) {
    const Prepared p = prepare(*active_->columnHeader,
                               Context(*this, active_->data, -1, {{active_->data, 0, int(active_->data->rows.size())}}));
    emit(p, y_);
    y_ += p.height;
  }
  bodyTop_ = y_;
}

void Layout::placePageHeaders() {
  for (const Band *b : pageHeaders_) {
    if (pageNo_ == 1 && !b->firstPage)
      continue;
    const Prepared p = prepare(*b, Context(*this, nullptr, -1, {}));
    emit(p, y_);
    y_ += p.height;
  }
  bodyTop_ = y_;
}

void Layout::finishPage() {
  double footerTop = page_.roll ? y_ : page_.height - page_.marginBottom - pageFooterHeight_;
  for (const Band *b : pageFooters_) {
    if (pageNo_ == 1 && !b->firstPage) {
      footerTop += b->height;
      continue;
    }
    const Prepared p = prepare(*b, Context(*this, nullptr, -1, pageRows_));
    emit(p, footerTop);
    footerTop += b->height;
  }
  current_.size = QSizeF(page_.width, page_.roll ? footerTop + page_.marginBottom : page_.height);
  pages_.push_back(std::move(current_));
  current_ = DocumentPage();
}

void Layout::newPage() {
  finishPage();
  startPage();
}

int Layout::groupEnd(size_t level, int from, int to) const {
  int r = from + 1;
  for (; r < to; ++r) {
    bool same = true;
    for (size_t g = 0; g <= level && same; ++g)
      same = keys_[g][size_t(r)] == keys_[g][size_t(from)];
    if (!same)
      break;
  }
  return r;
}

double Layout::measureGroup(const Section &s, size_t level, int from, int to) {
  const Group &g = s.groups[level];
  const std::vector<Range> scope{{s.data, from, to}};
  double h = prepare(*g.header, Context(*this, s.data, from, scope)).height;
  if (level + 1 < s.groups.size()) {
    for (int r = from; r < to;) {
      const int end = groupEnd(level + 1, r, to);
      h += measureGroup(s, level + 1, r, end);
      r = end;
    }
  } else {
    for (int r = from; r < to; ++r)
      h += prepare(*s.detail, Context(*this, s.data, r, {{s.data, 0, r + 1}})).height;
  }
  if (g.footer)
    h += prepare(*g.footer, Context(*this, s.data, to - 1, scope)).height;
  return h;
}

void Layout::runSection(const Section &s) {
  active_ = &s;
  const int n = int(s.data->rows.size());
  if (s.columnHeader)
    place(*s.columnHeader, Context(*this, s.data, -1, {{s.data, 0, n}}));
  const size_t levels = s.groups.size();
  keys_.assign(levels, {});
  for (size_t g = 0; g < levels; ++g) {
    keys_[g].reserve(size_t(n));
    for (int r = 0; r < n; ++r)
      keys_[g].push_back(s.groups[g].key.evaluate(Context(*this, s.data, r, {})));
  }
  std::vector<int> starts(levels, 0), ends(levels, 0);
  for (int r = 0; r < n; ++r) {
    size_t changed = levels;
    for (size_t g = 0; g < levels; ++g)
      if (r == 0 || r >= ends[g]) {
        changed = g;
        break;
      }
    if (r > 0)
      for (size_t g = levels; g-- > changed;)
        if (s.groups[g].footer)
          place(*s.groups[g].footer, Context(*this, s.data, r - 1, {{s.data, starts[g], r}}));
    for (size_t g = changed; g < levels; ++g) {
      starts[g] = r;
      ends[g] = groupEnd(g, r, g > 0 ? ends[g - 1] : n);
      const Group &grp = s.groups[g];
      const Context ctx(*this, s.data, r, {{s.data, r, ends[g]}});
      Prepared header = prepare(*grp.header, ctx);
      if (!page_.roll && y_ > bodyTop_ + 1e-6) {
        double need = header.height;
        if (grp.header->keepTogether) {
          const double whole = measureGroup(s, g, r, ends[g]);
          if (whole <= limit_ - bodyTop_)
            need = whole;
        }
        // A header never stays alone at the foot of a page: it keeps the first row with it.
        need = std::max(need, header.height + prepare(*s.detail, Context(*this, s.data, r, {{s.data, 0, r + 1}})).height);
        if (y_ + need > limit_ + 1e-6)
          newPage();
      }
      placePrepared(header);
    }
    place(*s.detail, Context(*this, s.data, r, {{s.data, 0, r + 1}}));
    addPageRow(s.data, r);
  }
  if (n > 0)
    for (size_t g = levels; g-- > 0;)
      if (s.groups[g].footer)
        place(*s.groups[g].footer, Context(*this, s.data, n - 1, {{s.data, starts[g], n}}));
  active_ = nullptr;
}

Document Layout::run() {
  startPage();
  for (const Band *b : titles_)
    place(*b, Context(*this, nullptr, -1, allRows()));
  placePageHeaders();
  for (const Section &s : sections_)
    runSection(s);
  for (const Band *b : summaries_)
    place(*b, Context(*this, nullptr, -1, allRows()));
  finishPage();
  return Document(model_, std::move(pages_));
}

} // namespace

Document layoutReport(std::shared_ptr<const ReportModel> model, const LayoutInputs &inputs) {
  if (!model)
    throw EReportError(QStringLiteral("Relatório sem modelo"));
  Layout layout(std::move(model), inputs);
  return layout.run();
}

} // namespace report
