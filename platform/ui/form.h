#pragma once
// The base of the program's windows. A form runs modally or sits embedded in a
// host area of another window. It previews the keys of its controls:
//  - a function key (or Esc) clicks the button whose caption carries it, and
//    only while that button is visible and enabled;
//  - Esc with no such button cancels a modal form or closes an embedded one;
//  - Enter moves to the next field (check boxes included), except in
//    multi-line text, in grids and on push buttons, which it presses.
// The body holds the fields; the command bar at the bottom holds the buttons
// of the screen's action table.
#include "actions.h"

#include <QDialog>
#include <QList>
#include <QRect>

class QAbstractButton;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace ui {

class Form : public QDialog {
  Q_OBJECT
public:
  explicit Form(QWidget *parent = nullptr);
  ~Form() override;

  // Runs the form as a modal window; returns QDialog::Accepted or Rejected.
  int showModal();
  // Puts the form inside host, filling it, and shows it.
  void embed(QWidget *host);
  bool isEmbedded() const { return embedded_; }

  // The area for the screen's fields, above the command bar. A form built in
  // code gets them on first use; a Designer form has its own layout instead.
  QWidget *body() const;
  QVBoxLayout *bodyLayout() const;
  QWidget *commandBar() const;

  // Wires the action table: a row whose button the form already holds (placed
  // in its Designer form under the row's object name, with its caption) gets
  // the handler; any other row becomes a button of the command bar, in order.
  // Either way the button is hidden when the user lacks the row's right.
  QList<QPushButton *> setActions(const QList<Action> &table);
  // Button of the action table by object name (nullptr when absent).
  QPushButton *actionButton(const QString &name) const;

  // What the key does on this form; true when it was used. Called by the key
  // preview for the controls of this form before they see the key.
  virtual bool previewKey(QObject *receiver, QKeyEvent *event);

protected:
  // Esc when no button carries it.
  virtual void escapePressed();

private:
  QAbstractButton *buttonForKey(int key, bool *exists) const;
  void buildFrame() const;

  // Built on first use (see body()).
  mutable QWidget *body_ = nullptr;
  mutable QVBoxLayout *bodyLayout_ = nullptr;
  mutable QWidget *commandBar_ = nullptr;
  mutable QHBoxLayout *commandLayout_ = nullptr;
  bool embedded_ = false;
};

// Where a window of its design size opens on a screen whose free area is
// available: centred, never larger than that area. maximise tells whether it
// should rather open maximised (its design does not fit).
QRect placeWithin(const QSize &design, const QRect &available, bool *maximise);
// Places a top-level window within the free area of its screen before it shows;
// a window that asks to be maximised on a smaller screen (the main window) is.
void fitToScreen(QWidget *window, bool maximiseWhenLarger = false);

// A column of labelled fields, so that a form reads as the list of its fields.
//   FieldList fields(form->body());
//   auto *nome = fields.add("Nome", new DBEdit(...));
class FieldList {
public:
  explicit FieldList(QWidget *parent);
  explicit FieldList(QVBoxLayout *into);

  template <class W> W *add(const QString &label, W *widget) {
    addRow(label, widget);
    return widget;
  }
  // Several short fields side by side on one line, each after its label.
  void addLine(const QList<QPair<QString, QWidget *>> &fields);
  void addRow(const QString &label, QWidget *widget);
  QFormLayout *layout() const { return layout_; }

private:
  QFormLayout *layout_;
};

} // namespace ui
