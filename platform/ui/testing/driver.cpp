#include "driver.h"

#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLayout>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui::testing {

QWidget *findWidget(QWidget *root, const QString &name, const char *typeName) {
  const auto all = root->findChildren<QWidget *>(name);
  for (QWidget *w : all)
    if (!typeName || w->inherits(typeName)) return w;
  ADD_FAILURE() << "no control \"" << name.toStdString() << "\"" << (typeName ? " of type " : "")
                << (typeName ? typeName : "") << " in " << root->objectName().toStdString();
  return nullptr;
}

void showActive(QWidget *window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  if (!QTest::qWaitForWindowActive(window))
    ADD_FAILURE() << "window " << window->objectName().toStdString() << " did not become active";
}

void typeText(QWidget *widget, const QString &text) {
  widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(widget, text);
}

void typeInto(QWidget *root, const QString &name, const QString &text) {
  if (QWidget *w = findWidget(root, name)) typeText(w->focusProxy() ? w->focusProxy() : w, text);
}

QWidget *focused(QWidget *widget) {
  QWidget *f = widget->window()->focusWidget();
  return f ? f : widget;
}

void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(focused(widget), key, modifiers);
}

QAbstractButton *findButton(QWidget *root, const QString &caption) {
  const auto buttons = root->findChildren<QAbstractButton *>();
  for (QAbstractButton *b : buttons) {
    const QString text = b->text();
    const int bar = text.indexOf(QLatin1Char('|'));
    if (b->isVisible() && (text == caption || (bar >= 0 && text.mid(bar + 1).trimmed() == caption))) return b;
  }
  return nullptr;
}

bool clickButton(QWidget *root, const QString &caption) {
  QAbstractButton *b = findButton(root, caption);
  if (!b) {
    ADD_FAILURE() << "no visible button \"" << caption.toStdString() << "\"";
    return false;
  }
  if (!b->isEnabled()) {
    ADD_FAILURE() << "button \"" << caption.toStdString() << "\" is disabled";
    return false;
  }
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

int runModal(Form *form, const std::function<void(Form *)> &script) {
  bool ran = false;
  QTimer::singleShot(0, form, [form, &script, &ran] {
    ran = true;
    if (!QTest::qWaitForWindowExposed(form)) ADD_FAILURE() << "form did not show";
    QApplication::setActiveWindow(form);
    script(form);
    if (form->isVisible()) {
      ADD_FAILURE() << "form " << form->objectName().toStdString() << " still open after its script";
      form->reject();
    }
  });
  const int result = form->showModal();
  if (!ran) ADD_FAILURE() << "the script of form " << form->objectName().toStdString() << " never ran";
  return result;
}

bool waitUntil(const std::function<bool()> &done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool savePng(QWidget *widget, const QString &path) {
  widget->ensurePolished();
  if (widget->layout()) widget->layout()->activate();
  return widget->grab().save(path, "PNG");
}

void shotPoint(QWidget *widget, const QString &formName) {
  if (qEnvironmentVariable("TARVENDO_SHOT_FORM") != formName) return;
  const QString path = qEnvironmentVariable("TARVENDO_SHOT_FILE");
  if (!savePng(widget, path))
    ADD_FAILURE() << "cannot write " << path.toStdString();
  else
    std::fprintf(stderr, "shot of %s written to %s\n", qPrintable(formName),
                 qPrintable(QFileInfo(path).absoluteFilePath()));
}

} // namespace ui::testing
