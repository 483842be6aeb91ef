#include "form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

Form *formOf(QObject *o) {
  for (QWidget *w = qobject_cast<QWidget *>(o); w; w = w->parentWidget()) {
    if (auto *f = qobject_cast<Form *>(w)) return f;
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

// The nearest form that holds a widget, crossing no window border: the keys of
// a modal window never reach the window below it.
Form *outerForm(Form *f) {
  if (f->isWindow()) return nullptr;
  return formOf(f->parentWidget());
}

// One filter on the application previews the keys of every form's controls,
// also of controls added after the form was built.
class KeyPreview : public QObject {
public:
  static void install() {
    static KeyPreview *preview = [] {
      auto *p = new KeyPreview(qApp);
      qApp->installEventFilter(p);
      return p;
    }();
    (void)preview;
  }

protected:
  bool eventFilter(QObject *receiver, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    // A key the focused control ignored climbs to its parents through this
    // filter again; it was previewed already at the control.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != receiver && static_cast<QWidget *>(receiver)->isAncestorOf(focus)) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    for (Form *f = formOf(receiver); f; f = outerForm(f))
      if (f->previewKey(receiver, key)) return true;
    return false;
  }

private:
  using QObject::QObject;
};

bool insideTextOrGrid(QObject *receiver, Form *form) {
  for (QWidget *w = qobject_cast<QWidget *>(receiver); w && w != form; w = w->parentWidget())
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w))
      return true;
  return false;
}

} // namespace

Form::Form(QWidget *parent) : QDialog(parent) { KeyPreview::install(); }

// The body and the command bar of a form built in code. A Designer form's
// setupUi sets the window's layout itself, so nothing is built before it asks.
void Form::buildFrame() const {
  if (body_) return;
  auto *self = const_cast<Form *>(this);
  auto *outer = qobject_cast<QVBoxLayout *>(self->layout());
  if (!outer && !self->layout()) outer = new QVBoxLayout(self);
  body_ = new QWidget(self);
  body_->setObjectName(QStringLiteral("body"));
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  commandBar_ = new QWidget(self);
  commandBar_->setObjectName(QStringLiteral("pnlComandos"));
  commandLayout_ = new QHBoxLayout(commandBar_);
  commandLayout_->setContentsMargins(0, 0, 0, 0);
  commandLayout_->addStretch(1);
  if (outer) {
    outer->addWidget(body_, 1);
    outer->addWidget(commandBar_);
  }
  commandBar_->hide();
}

QWidget *Form::body() const {
  buildFrame();
  return body_;
}

QVBoxLayout *Form::bodyLayout() const {
  buildFrame();
  return bodyLayout_;
}

QWidget *Form::commandBar() const {
  buildFrame();
  return commandBar_;
}

Form::~Form() = default;

int Form::showModal() {
  embedded_ = false;
  winId(); // the window's frame is known once it exists
  fitToScreen(this);
  return exec();
}

QRect placeWithin(const QSize &design, const QRect &available, bool *maximise) {
  *maximise = design.width() > available.width() || design.height() > available.height();
  const QSize size = design.boundedTo(available.size());
  QRect r(QPoint(0, 0), size);
  r.moveCenter(available.center());
  return r;
}

void fitToScreen(QWidget *window, bool maximiseWhenLarger) {
  QScreen *screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  window->ensurePolished();
  const QSize design = window->size().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
  // The frame around the window (known once the window exists) must fit too.
  const QSize frame = (window->frameGeometry().size() - window->geometry().size()).expandedTo(QSize(0, 0));
  bool maximise = false;
  const QRect r = placeWithin(design, QRect(available.topLeft(), available.size() - frame), &maximise);
  if (maximise && maximiseWhenLarger) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return;
  }
  QRect outer(QPoint(0, 0), r.size() + frame);
  outer.moveCenter(available.center());
  if (maximise) {
    window->resize(r.size());
    window->move(outer.topLeft());
  } else if (window->parentWidget() == nullptr) {
    window->move(outer.topLeft());
  }
}

void Form::embed(QWidget *host) {
  embedded_ = true;
  setParent(host, Qt::Widget);
  QLayout *l = host->layout();
  if (!l) {
    l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
  }
  l->addWidget(this);
  show();
}

QList<QPushButton *> Form::setActions(const QList<Action> &table) {
  QList<QPushButton *> buttons;
  bool built = false;
  for (const Action &a : table) {
    QPushButton *b = findChild<QPushButton *>(a.name);
    if (b && formOf(b) != this) b = nullptr;
    if (b) {
      if (b->text().isEmpty()) b->setText(a.caption);
    } else {
      buildFrame();
      b = new QPushButton(a.caption, commandBar_);
      b->setObjectName(a.name);
      // Insert before the stretch so the buttons keep the table's order.
      commandLayout_->insertWidget(commandLayout_->count() - 1, b);
      built = true;
    }
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    if (a.handler) connect(b, &QPushButton::clicked, this, [h = a.handler] { h(); });
    b->setVisible(hasRight(a.right));
    buttons << b;
  }
  if (built) commandBar_->setVisible(true);
  return buttons;
}

QPushButton *Form::actionButton(const QString &name) const {
  if (commandBar_)
    if (auto *b = commandBar_->findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly)) return b;
  QPushButton *b = findChild<QPushButton *>(name);
  return b && formOf(b) == this ? b : nullptr;
}

QAbstractButton *Form::buttonForKey(int key, bool *exists) const {
  *exists = false;
  const auto buttons = findChildren<QAbstractButton *>();
  for (QAbstractButton *b : buttons) {
    if (formOf(b) != this || captionKey(b->text()) != key) continue;
    *exists = true;
    if (b->isVisible() && b->isEnabled()) return b;
  }
  return nullptr;
}

bool Form::previewKey(QObject *receiver, QKeyEvent *event) {
  const int key = event->key();
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (mods != Qt::NoModifier || insideTextOrGrid(receiver, this) || qobject_cast<QPushButton *>(receiver) ||
        qobject_cast<QToolButton *>(receiver))
      return false;
    // Tab on the form moves from the focused control along the focus chain,
    // whatever that control would make of a Tab itself.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(this, &tab);
    return true;
  }
  if (mods != Qt::NoModifier) return false;
  if (key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F12)) {
    bool exists = false;
    if (QAbstractButton *b = buttonForKey(key, &exists)) {
      b->click();
      return true;
    }
    if (key == Qt::Key_Escape && !exists) {
      escapePressed();
      return true;
    }
    return exists;
  }
  return false;
}

void Form::escapePressed() {
  if (embedded_)
    close();
  else
    reject();
}

FieldList::FieldList(QWidget *parent) : layout_(new QFormLayout) {
  if (auto *box = qobject_cast<QVBoxLayout *>(parent->layout()))
    box->addLayout(layout_);
  else
    parent->setLayout(layout_);
  layout_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

FieldList::FieldList(QVBoxLayout *into) : layout_(new QFormLayout) {
  into->addLayout(layout_);
  layout_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void FieldList::addRow(const QString &label, QWidget *widget) {
  auto *l = new QLabel(label);
  l->setBuddy(widget);
  layout_->addRow(l, widget);
}

void FieldList::addLine(const QList<QPair<QString, QWidget *>> &fields) {
  if (fields.isEmpty()) return;
  auto *line = new QHBoxLayout;
  auto *first = new QLabel(fields.first().first);
  first->setBuddy(fields.first().second);
  line->addWidget(fields.first().second, 1);
  for (int i = 1; i < fields.size(); ++i) {
    auto *l = new QLabel(fields[i].first);
    l->setBuddy(fields[i].second);
    line->addWidget(l);
    line->addWidget(fields[i].second, 1);
  }
  layout_->addRow(first, line);
}

} // namespace ui
