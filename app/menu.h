#pragma once
// The main menu as data: every entry with its name (also its TELAS.TELA and the
// key of the users' rights), caption, place, kind, the screen class it opens,
// the Dados.aMenu value and the values set before showing. Screens plug their
// factory in under their class name; an entry whose screen or action is not
// built yet stays out of the visible menu.
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

enum class TTipoEntrada {
  Grupo,     // top-level group of the menu bar
  SubMenu,   // entry holding entries
  Embutida,  // E: list screen inside the main window's form area
  Modal,     // M: window shown modally and destroyed after it closes
  Acao,      // A: code of the main window
  Separador, // caption "-"; never registered
};

// What an embedded screen writes in status panel 0.
enum class TStatusEntrada { Tela, NaoEscreve, Texto };

struct TEntradaMenu {
  QString nome;
  QString legenda;
  QString pai; // name of the group or sub-menu above it; empty for a group
  TTipoEntrada tipo = TTipoEntrada::Acao;
  QString tela;                // screen class it opens (E and M)
  std::optional<QString> menu; // Dados.aMenu value; none where the menu gives none
  std::optional<int> tag;      // "Tag" set on the screen before showing
  QString legendaTela;         // caption set on the screen before showing
  QString vtipo;               // mode field "vtipo" set before showing
  TStatusEntrada status = TStatusEntrada::Tela;
  QString textoStatus; // with TStatusEntrada::Texto
};

// Every entry of the main menu, groups first in their order, each entry after
// its group or sub-menu, in menu order.
const QList<TEntradaMenu> &EntradasMenu();
const TEntradaMenu *EntradaMenu(const QString &nome);
// Depth of an entry: 0 for a group, 1 below it, up to 3.
int NivelEntrada(const TEntradaMenu &e);
// Index of the group an entry belongs to.
int GrupoEntrada(const TEntradaMenu &e);

// The value an entry stores in Dados.aMenu before its screen is created: the
// menu's value, else the entry's own name, so that a screen never runs under
// the rights of the screen opened before it.
QString MenuDaEntrada(const TEntradaMenu &e);

// Screens register a factory under their class name.
using TFabricaTela = std::function<std::unique_ptr<QWidget>()>;
void RegistrarTela(const QString &classe, TFabricaTela fabrica);
// Removes a registration (tests).
void RemoverTela(const QString &classe);
TFabricaTela FabricaDaTela(const QString &classe);

// Direct actions the main window carries out.
bool AcaoConstruida(const QString &nome);

// Whether the entry can do anything: a screen with a factory, a built action,
// or a group or sub-menu holding such an entry.
bool EntradaConstruida(const TEntradaMenu &e);

// Each character of "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" becomes the one at the same
// place in "aaeouaoaeioucuAAEOUAOAEIOUCU"; other characters stay.
QString RemoveAcentos(const QString &texto);
