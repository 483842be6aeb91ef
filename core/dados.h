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
struct TdmBoleto;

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

  // Keys and numbering (core/numerador.h).
  int Numerador(const QString &Tabela, const QString &Campo, const QString &filtra, const QString &where,
                const QString &Valor);
  int GetCodigoGenerator(const QString &pTabela);
  int GeraNumeroNFe(int idEmpresa, int idserie);
  int ProximoNumeroFiscal(const QString &aModelo, int aEmpresa, const QString &aSerie, int aNumeroInicial,
                          bool aForcarReinicio);
  bool VerificaCodigoVenda(int Codigo);
  int BuscaIntervalo(const QString &tipo);

  // This computer's terminal row (core/terminal.h).
  QString GetLocalIP();
  void AbreTerminal();
  // Creates or refreshes the row; failures are swallowed.
  void CriaTerminal();
  void AtualizaTerminal();
  void ChecaPDV();
  void LimpaTerminais();
  bool InicializaTef();
  void LimpaTEF(const QString &NSU);

  // Rights per screen (core/permissoes.h).
  // Rights row of the user on which qryUsuarios stands for screen aTela.
  void InserePermissoes(int aTela);
  void AjustaPermissoes();
  void Habilitacoes(const QString &aMenu, const QString &aform);
  void UpdateTela(const QString &aform);
  void Permissoes_NavBar();

  // Outside programs and web helpers (core/programas.cpp).
  bool IsConnectedToInternet();
  // IsGlobalOffline from the system's connection state.
  void Conectado();
  // Opens URL (http or https only) in the browser and waits EsperaWhatsweb ms;
  // Numero and Mensagem are already part of URL.
  void AbrirWhatsweb(const QString &Numero, const QString &Mensagem, const QString &URL);
  // Closes the browser window captioned "WhatsApp", when there is one.
  void FecharNavegador();
  // Msg followed by the support contact of the settings record.
  void ChamaContato(const QString &Msg);
  // The canned answer whose REFERENCIA contains the question.
  QString GptDuzada(const QString &Pergunta);
  // Runs the price-comparison helper and waits for it.
  void ExecutarPython();
  // Runs the command line and answers its exit code; raises EInOutError when it cannot start.
  unsigned ExecuteAndWaitEx(const QString &CommandLine);
  static int EsperaWhatsweb;
  // Ends the program (the event loop); tests replace it.
  static std::function<void()> EncerrarAplicacao;

  static QString Getcomputer();
  // The first network adapter that is up and has a physical address, as
  // "AA-BB-CC-DD-EE-FF"; raises when there is none.
  static QString GetMacAddress();
  // File version of the named file as "major.minor.release.build"; "1.0.0" when it has none.
  static QString GetBuildInfo(const QString &Prog);

  // Folders that CriaPastas creates, in order.
  static const QStringList &PastasDeTrabalho();
  // Whether the system reports an internet connection (unknown counts as connected).
  static std::function<bool()> TemConexaoInternet;
  // Asked when a save meets a row another terminal holds (after the lock time-out).
  static const QString MensagemRegistroEmUso;

  std::unique_ptr<db::Connection> Conexao;
  db::Transaction &Transacao();

  std::unique_ptr<db::Query> qryEmpresa;
  std::unique_ptr<db::Query> qryParametro;
  std::unique_ptr<db::Query> qryConfig;
  std::unique_ptr<db::Query> qryUsuarios;
  std::unique_ptr<db::Query> qryExecute;
  std::unique_ptr<db::Query> qryTerminal;
  std::unique_ptr<db::Query> qryPermissoesBotao;
  std::unique_ptr<db::Query> qrySped_Config;
  std::unique_ptr<db::Query> qryConsulta;
  std::unique_ptr<db::Query> qryUpdate;
  std::unique_ptr<db::Query> qryBuscaIcms;

  // Handlers of the settings records (bound at creation).
  void qryConfigNewRecord(db::Query &DataSet);
  void qryConfigBeforePost(db::Query &DataSet);
  void qryConfigBeforeDelete(db::Query &DataSet);
  void qryEmpresaNewRecord(db::Query &DataSet);
  void qryEmpresaBeforePost(db::Query &DataSet);
  void qryParametroBeforeEdit(db::Query &DataSet);
  void qryParametroAfterPost(db::Query &DataSet);
  void qryParametroAfterDelete(db::Query &DataSet);
  void qrySped_ConfigNewRecord(db::Query &DataSet);
  // Fills names and descriptions that older rows of a document family left
  // empty: tela is "compra", "orcamento", "os" or "nfe".
  void AjustaCamposNovos(const QString &tela);

  // Lookups; they change nothing.
  int BuscaCodigoIbge(const QString &cidade, const QString &uf);
  double BuscaIcms(const QString &tipo, const QString &UFOrigem, const QString &UFDestino);
  QString PegaNomePessoa(int id);
  QString buscaemailPessoa(int Codigo);
  int buscacodigoPessoa(const QString &referencia);
  int buscafpg(const QString &tipo);
  int GetIdFormaForAtalho(const QString &sAtalho);
  bool BuscaPlanoConta(int Codigo);
  // "SIM" or "NAO"; a text that is not a number raises EConvertError.
  QString BuscarCFOP(const QString &CFOP);
  // Clears the placeholder CPF "000.000.000-00" of people.
  void limpacadrapido();

  // Cash and financial postings (core/financeiro.h) on the program's connection.
  void InsereCaixa(int Empresa, int IDCR, int FKPLANO, int FKCONTA, int ID_USUARIO, const QString &TIPO_MOVIMENTO,
                   const QString &FPG, const QString &DOC, const QString &HISTORICO, const QString &TRANSFERENCIA,
                   const QString &ECARTAO, double ENTRADA);
  // Reverses the sale's financial side in one transaction, recorded as done by idUsuario.
  void EstornaFinanceiro(int Codigo);
  void DeletaRemessa(const QString &Caminho, const QString &Arquivo);
  void LimpaCaixa(int Codigo);
  void limpaFlagCR(int Codigo);
  void limpaFlagCP(int Codigo);
  void LimpaReservadasVazias(int ACaixa, int ACodigoCorrente);
  bool VendaTemDevolucaoAtiva(int aVenda);
  bool checanfce(int Codigo);
  QString GetParcelas(int Codigo);
  double DiasAtraso(const QDate &DataVencimento, const QDate &DataAtual, int Carencia);
  // Interest of a receivable due DTVENCIMENTO, by the logged-in company's settings.
  double CalculaJuros(const QDate &DTVENCIMENTO);
  double BuscaValor(int Codigo, const QString &tp);
  double BuscaTaxaCartao(int id);
  int RetornoNumeroBoleto();
  void UpdateTipoBoleto(int Codigo);
  bool VinculacaoPagObrigatoriaCE();

  // Bank-slip routines (core/boletos.h) on the program's connection, company and folder.
  void ZerarListaBoleto(TdmBoleto &dm);
  void CarregarParametrosBoleto(TdmBoleto &dm);
  bool IncluiBoleto(TdmBoleto &dm, int iCodCliente, const QDate &dtVencimento, const QString &NumDocumento,
                    double rValor, double rVlrJuros, double rVlrDesconto, double rVlrAbatimento, double rPercMulta,
                    const QString &dtJuros, const QString &dtDesconto, const QString &dtAbatimento,
                    const QString &dtProtesto, const QString &sInstrucao01, const QString &sInstrucao02,
                    const QDate &dtEmissao, QString &CodBarras);
  bool RegistraBoleto(TdmBoleto &dm);
  void GerarBoleto(TdmBoleto &dm, QString &sPath, QString &sErro, bool bImprimir);
  void GravarNoGerenciadorBoleto(TdmBoleto &dm, const QString &sOrigem, const QString &sPath, int iCodCReceber,
                                 int iCodNFeFatura, const QString &CodigoBarras);
  QString SoNumero(const QString &fField);

  // Product services (core/produtos.h) on the program's connection.
  bool GravaUltimoPreco(int IdProduto, double UltimoPreco);
  bool DeletarUltimoPreco(int IdProduto);
  void AjustaPreco(int produto, int compra, double preco, double venda, bool bAjusteCompra);
  void AjustaCusto(int produto, double compra, double custo);
  QString SufixoGrade(int aProduto, int aGrade);

  // Queues a sealed WhatsApp message (core/whatsapp.h).
  void InsereMensagemZap(const QString &anexo, const QString &fone, const QString &Mensagem,
                         const QString &MensagemPadrao, const QString &Pessoa, const QString &Empresa,
                         const QString &Origem);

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
  void CriaConsultasDeConfiguracao();
  bool fIsDebug = false;
};

// The one instance, created first at start-up.
extern TDados *Dados;

// Password used when Banco.ini has no PASS: the setting TARVENDO_FB_DEFAULT_PASSWORD,
// else the database server's factory default.
QString SenhaPadraoDoBanco();
