#pragma once
// One action table per screen: each row is a button of the command bar with
// its caption (which carries its key, "F2 | Novo"), its handler and the right
// it needs. The table, not a switch in a key handler, decides what a key does
// and what the user may see.
#include <QString>
#include <functional>

namespace ui {

struct Action {
  QString name;                  // object name of the button ("btnNovo")
  QString caption;               // "F2 | Novo", "Esc | Sair"
  std::function<void()> handler; // runs on click and on the caption's key
  QString right;                 // right the user needs to see it; empty: everyone
};

// The key a caption carries before its bar: "F5 | Gravar" gives Qt::Key_F5,
// "Esc | Sair" Qt::Key_Escape; 0 when the caption names none.
int captionKey(const QString &caption);

// How the program answers whether the logged-in user holds a right. Until the
// program installs its check, every right is granted.
using RightCheck = std::function<bool(const QString &right)>;
void setRightCheck(RightCheck check);
bool hasRight(const QString &right);

} // namespace ui
