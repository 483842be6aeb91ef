#pragma once
// Drive a screen as a person would, offscreen: find its controls by name, type,
// press keys, click buttons by caption, run a modal form with a script, and
// render a form to PNG.
#include <QString>
#include <functional>
#include <qnamespace.h>

class QAbstractButton;
class QWidget;

namespace ui {
class Form;
}

namespace ui::testing {

// Descendant of root with this object name and type; fails the test and gives
// nullptr when there is none.
QWidget *findWidget(QWidget *root, const QString &name, const char *typeName = nullptr);
template <class T> T *find(QWidget *root, const QString &name) {
  return qobject_cast<T *>(findWidget(root, name, T::staticMetaObject.className()));
}

// Shows a top-level window offscreen and makes it the active one, so that keys
// and focus behave as on a desktop.
void showActive(QWidget *window);

// Gives the control the focus and types the text into it as key strokes.
void typeInto(QWidget *root, const QString &name, const QString &text);
void typeText(QWidget *widget, const QString &text);
// Presses a key on the control that holds the focus in widget's window (on
// widget itself when nothing does).
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The control of widget's window that holds the focus.
QWidget *focused(QWidget *widget);

// Clicks with the mouse the visible button of root whose caption is the given
// text or, in captions like "F5 | Gravar", the text after the bar. Fails the
// test and gives false when there is none or it is disabled.
bool clickButton(QWidget *root, const QString &caption);
QAbstractButton *findButton(QWidget *root, const QString &caption);

// Runs the form modally and runs script once it shows; the script drives it
// and should end it (a button, Esc). A form still open after the script fails
// the test and is closed. Returns the modal result.
int runModal(Form *form, const std::function<void(Form *)> &script);

// Processes pending events (queued results, repaints) for up to ms milliseconds
// or until done says so; false when it timed out.
bool waitUntil(const std::function<bool()> &done, int ms = 5000);

// Renders the widget to a PNG file; false when it could not be written.
bool savePng(QWidget *widget, const QString &path);
// A point in a test where the form of this name can be rendered: when the
// environment names it (TARVENDO_SHOT_FORM) the widget is saved to
// TARVENDO_SHOT_FILE. This is how scripts/shot takes a picture of a screen.
void shotPoint(QWidget *widget, const QString &formName);

} // namespace ui::testing
