#pragma once
// The older, text-building XML writer: tags appended to one text, a path of
// open groups for the alerts, optional indentation, and the same field rule
// as the tree-based writer.
#include "dfe/core/vorudfeconversao.h"

#include <QStringList>
#include <QVariant>

namespace pcn {

class TGeradorOpcoes {
public:
  QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;
  bool SuprimirDecimais = false;
  bool SomenteValidar = false;
  bool TagVaziaNoFormatoResumido = true;
  QChar DecimalChar = QLatin1Char('.');
  QString QuebraLinha;
  int NivelIdentacao = 0; // current indentation level
};

class TGerador {
public:
  QString ArquivoFormatoXML;
  QString ArquivoFormatoTXT;
  QStringList LayoutArquivoTXT;
  QStringList ListaDeAlertas;
  TGeradorOpcoes Opcoes;
  QString Prefixo;
  QString IDNivel;
  // "|item|item|": groups kept out of the alert path / that lower the indentation.
  QString FIgnorarTagNivel;
  QString FIgnorarTagIdentacao;

  // The path of open groups, "<a><b>", as the alerts show it.
  const QString &TagNivel() const { return tagNivel_; }

  // An opening "<TAG>" or, for "/TAG", a closing one; TAG may carry
  // attributes ("infNFe versao=\"4.00\"") and a trailing "/".
  void wGrupo(const QString &TAG, const QString &ID = QString(), bool Identar = true);
  void wCampo(dfe::TVORuTipoCampo Tipo, const QString &ID, const QString &TAG, short min, short max, short ocorrencias,
              const QVariant &valor, const QString &Descricao = QString(), bool ParseTextoXML = true,
              const QString &Atributo = QString());
  void wCampoCNPJCPF(const QString &ID, const QString &IDCPF, const QString &CNPJCPF, bool obrigatorio = true,
                     bool PreencheZeros = true);
  void wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais = 1058, bool obrigatorio = true);
  void wCampoCPF(const QString &ID, const QString &CPF, int cPais = 1058, bool obrigatorio = true);
  void wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta);
  // Program-built markup, appended as it is.
  void wTexto(const QString &Texto);

  void gtNivel(const QString &ID);
  void gtCampo(const QString &Tag, const QString &ConteudoProcessado);
  void gtAjustarRegistros(const QString &ID);

  // The TXT form (FormatoGravacao) or the XML text, one line and a line break.
  bool SalvarArquivo(const QString &CaminhoArquivo, bool FormatoGravacao = false) const;

private:
  QString limpar(const QString &text, bool parse) const;
  QString tagNivel_;
};

} // namespace pcn
