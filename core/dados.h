#pragma once
// The central data module: the one database connection (from Banco.ini beside
// the program), the working folders, the e-mail settings, the state of the
// running program that screens share, and the scrambler of stored passwords.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace db {
class Connection;
class Transaction;
class Query;
} // namespace db

// SMTP settings that every e-mail sender reads.
struct TEmail {
  QString usuario;
  QString Senha;
  QString servidor;
  QString porta;
  bool SSL = false;
  bool TLS = false;
  // Fills the record from the company's sales settings (VENDAS_PARAMETROS).
  void GetEmail();
};

extern TEmail EmailConfig;

class TDados : public QObject {
  Q_OBJECT
public:
  // Becomes the global Dados and runs the creation sequence: Banco.ini,
  // connection, start-up reads.
  explicit TDados(QObject *owner = nullptr);
  ~TDados() override;

  void DataModuleCreate();
  // After every connect, reconnections included: scrambles plain user passwords.
  void ConexaoAfterConnect();
  // The working folders under the program folder, parents first.
  void CriaPastas();
  void FecharFormulario(QWidget *Formulario);
  void ConfiguraEstilo(const QString &Estilo);
  void SetComponentes();
  void GetComponentes();
  void BloqueiaCliente();

  static QString Getcomputer();
  // The first network adapter that is up and has a physical address, as
  // "AA-BB-CC-DD-EE-FF"; raises when there is none.
  static QString GetMacAddress();
  // File version of the named file as "major.minor.release.build"; "1.0.0" when it has none.
  static QString GetBuildInfo(const QString &Prog);
  // Reversible scrambler of stored passwords: 'C' enciphers, 'D' deciphers.
  static QString Crypt(const QString &Action, const QString &Src);

  // Folders that CriaPastas creates, in order.
  static const QStringList &PastasDeTrabalho();
  // Whether the system reports an internet connection (unknown counts as connected).
  static std::function<bool()> TemConexaoInternet;

  std::unique_ptr<db::Connection> Conexao;
  db::Transaction &Transacao();

  std::unique_ptr<db::Query> qryEmpresa;
  std::unique_ptr<db::Query> qryParametro;
  std::unique_ptr<db::Query> qryConfig;
  std::unique_ptr<db::Query> qryUsuarios;
  std::unique_ptr<db::Query> qryExecute;

  // State of the running program.
  int idEmpresa = 0;
  int idUsuario = 0;
  QString vUsuario;
  bool eSupervisor = false;
  bool vAutorizar = false;
  int idSupervisorAutorizou = 0;
  QString nometerminal;
  QString MAC;
  QString Sispath;
  QString aMenu;
  QWidget *vForm = nullptr;
  QString aUsuario;
  int idCaixa = 0;
  int Lote = 0;
  QString vConta;
  bool TerminalCaixa = false;
  bool vPodeFecharCaixa = false;
  bool vPDVFechado = false;
  QString FTIpoPDV;
  QString tela;
  QString vEnviarSefa;
  int vidLote = 0;
  bool vLancamentoCaixa = false;
  bool vChamaImpressao = false;
  bool vPodeFecharCompra = false;
  bool vMudouEstoque = false;
  int vCodProduto = 0;
  double vPrecoProduto = 0;
  int vCodGrupo = 0;
  int idvendedor = 0;
  int idtransport = 0;
  QString Num_nfe;
  QString Vdescricao;
  int aTag = 0;
  bool vLiberaProduto = false;
  bool vLiberaPessoa = false;
  bool habilita_menu = false;
  bool ncm_ok = false;
  bool tem_internet = false;
  bool IsGlobalOffline = false;
  QString Valid_cert;
  QString CNPJcontador;
  QString ServidorAPP;
  QString UsuarioAPP;
  QString SenhaAPP;
  QString DatabaseAPP;
  bool vTarvendo = false;
  bool vFechaPrograma = false;
  QDateTime FDataSistema;

  bool IsDebug() const { return fIsDebug; }

private:
  bool fIsDebug = false;
};

// The one instance, created first at start-up.
extern TDados *Dados;

// Password used when Banco.ini has no PASS: the setting TARVENDO_FB_DEFAULT_PASSWORD,
// else the database server's factory default.
QString SenhaPadraoDoBanco();
