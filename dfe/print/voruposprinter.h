#pragma once
// The receipt-printer component: tag language, port, status and direct commands.
// It asks its dialect for every byte and writes them to the device port.
#include "dfe/print/voruescposhook.h"
#include "dfe/print/voruposcheque.h"
#include "dfe/print/voruposprinterclass.h"
#include "platform/device/vorudevice.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace pos {

struct TagRegistro {
  QByteArray nome;
  QString ajuda;
  bool bloco;
};

class TVORuPosPrinter {
public:
  TVORuPosPrinter();
  ~TVORuPosPrinter();
  TVORuPosPrinter(const TVORuPosPrinter &) = delete;
  TVORuPosPrinter &operator=(const TVORuPosPrinter &) = delete;

  // Settings
  TVORuPosPrinterModelo Modelo() const { return modelo_; }
  void SetModelo(TVORuPosPrinterModelo m);
  TVORuPosPrinterClass *ModeloExterno() const { return externo_; }
  void SetModeloExterno(TVORuPosPrinterClass *d);
  QString Porta() const { return device_.Porta(); }
  void SetPorta(const QString &p);
  device::TVORuDevice &Device() { return device_; }

  TVORuPosPaginaCodigo PaginaDeCodigo = pc850;
  int ColunasFonteNormal = 48;
  uint8_t EspacoEntreLinhas = 0;
  TVORuECFConfigBarras ConfigBarras;
  TVORuConfigQRCode ConfigQRCode;
  TVORuConfigLogo ConfigLogo;
  TVORuConfigGaveta ConfigGaveta;
  TVORuConfigModoPagina ConfigModoPagina;
  int LinhasEntreCupons = 21;
  bool CortaPapel = true;
  TVORuPosTipoCorte TipoCorte = ctTotal;
  bool TraduzirTags = true;
  bool IgnorarTags = false;
  int LinhasBuffer = 0;
  bool ControlePorta = false;
  bool VerificarImpressora = false;
  QString ArqLOG;
  std::function<void(const QString &, bool &)> OnGravarLog;
  std::function<void(const QByteArray &, bool &)> OnEnviarStringDevice;
  // Waits of the drawer and cut commands (ms); tests shorten them.
  int EsperaComandoMs = 500;

  // State
  TVORuPosPrinterClass *PosPrinter() const { return dialeto_; }
  TVORuPosPrinterHook *Hook() const { return hook_.get(); }
  bool Ativo() const { return ativo_; }
  void SetAtivo(bool a) { a ? Ativar() : Desativar(); }
  const QStringList &TagsNaoSuportadas() const { return dialeto_->TagsNaoSuportadas; }
  int Colunas() const;
  int ColunasFonteExpandida() const;
  int ColunasFonteCondensada() const;
  TVORuPosFonte FonteStatus() const { return fonte_; }
  TVORuPosTipoAlinhamento Alinhamento() const { return alinhamento_; }
  bool Inicializada() const { return inicializada_; }
  bool ModoPagina() const { return modoPagina_; }
  int TemGuilhotina();
  int TemCheque();
  int TemAutenticacao();
  int TemMICR();

  // Buffer
  const QStringList &Buffer() const { return buffer_; }
  void BufferAdd(const QString &linha);
  void BufferClear() { buffer_.clear(); }

  // Activation and port
  void Ativar();
  void Desativar();
  bool PodeLerDaPorta() const;

  // Printing (tag language)
  void Imprimir(const QString &AString = {}, bool PulaLinha = false, bool DecodificarTags = true,
                bool CodificarPagina = true, int Copias = 1);
  void ImprimirLinha(const QString &AString);
  void ImprimirCmd(const QByteArray &AString);
  void RetornarTags(QStringList &AStringList, bool IncluiAjuda = true) const;
  void ImprimirTags();
  // Decoding alone (no port): the bytes Imprimir would send for this text.
  QByteArray DecodificarTagsFormatacao(const QByteArray &ABinaryString);

  // Exchange, status and information
  QByteArray TxRx(const QByteArray &ACmd, uint8_t BytesToRead = 1, int ATimeOut = 500, bool WaitForTerminator = false);
  TVORuPosPrinterStatus LerStatusImpressora(int Tentativas = 1);
  QString LerInfoImpressora();

  // Direct commands
  void AbrirGaveta(int NumGaveta = 1);
  void CortarPapel(bool Parcial = false);
  void PularLinhas(int NumLinhas = 0);
  void Zerar();
  void Inicializar();
  void Reset();
  void ImprimirImagemStream(const QByteArray &ABMPStream);
  void ImprimirImagemArquivo(const QString &ArquivoBMP);
  void ImprimirImagemRasterStr(const QByteArray &ARasterStr, int AWidth, int AHeight);
  void ImprimirLogo(int AKC1 = -1, int AKC2 = -1, int AFatorX = -1, int AFatorY = -1);
  void GravarLogoStream(const QByteArray &ABMPStream, int AKC1 = -1, int AKC2 = -1);
  void GravarLogoArquivo(const QString &ArquivoBMP, int AKC1 = -1, int AKC2 = -1);
  void ApagarLogo(int AKC1 = -1, int AKC2 = -1);
  static bool ValidaLogoBmp(const QString &APathLogo);

  // Cheques
  TVORuPosCheques &Cheques() { return *cheques_; }
  std::function<void(TVORuPosPrinterStatus, TVORuPosOperacaoCheque, bool &)> OnAguardarCheque;
  void ImprimirCheque(int CodBanco, double AValor, const QDateTime &ADataEmissao, const QString &AFavorecido,
                      const QString &ACidade, const QString &AComplemento, bool LerCMC7 = false,
                      int SegundosEspera = 5);
  void ImprimirTextoCheque(int X, int Y, const QString &AString, bool AguardaCheque = false, int SegundosEspera = 5);
  void EjetarCheque();
  void LerCMC7(bool AguardaCheque = true, int SegundosEspera = 5);
  QByteArray LeituraCheque();

  // Layout calculations for page-mode receipts
  int CalcularAlturaTexto(int ALinhas) const;
  int CalcularLinhasAltura(int AAltura) const;
  static int CalcularAlturaQRCodeAlfaNumM(const QString &QRCodeData);
  QString ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura,
                                     TVORuPosDirecao ADirecao) const;

  void GravarLog(const QByteArray &AString, bool Traduz = false, bool AdicionaTempo = false);
  void GravarLog(const QString &AString, bool Traduz = false, bool AdicionaTempo = false);
  // Control characters by name: "[ESC]", "[LF]", ...
  static QString TraduzirControles(const QByteArray &s);

  // Clock of the log lines; tests fix it.
  std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

private:
  bool AguardarCheque(TVORuPosOperacaoCheque Operacao);
  QByteArray textoCheque(QPoint p, QPoint dim, const QString &texto);
  QByteArray molduraCheque(const QByteArray &campos);
  void criarDialeto(TVORuPosPrinterModelo m);
  void vincularHook();
  void liberarHook();
  void liberarDialeto();
  void abrirPorta();
  void fecharPorta();
  void EnviarStringDevice(QByteArray dados);
  void lerCapacidades();
  QByteArray decodificar(const QByteArray &s, bool externo);
  QByteArray traduzirTag(const QByteArray &tag);
  QByteArray traduzirTagBloco(const QByteArray &tag, const QByteArray &conteudo);
  QByteArray ajustarCodBarras(const QByteArray &tag, const QByteArray &dados) const;
  QByteArray bytesDaPagina(const QString &texto) const;
  const TagRegistro *acharTag(const QByteArray &nome) const;

  device::TVORuDevice device_;
  std::unique_ptr<TVORuPosPrinterHook> hook_;
  QString hookBrand_;
  TVORuPosPrinterClass *dialeto_ = nullptr;
  std::unique_ptr<TVORuPosPrinterClass> proprio_;
  TVORuPosPrinterClass *externo_ = nullptr;
  TVORuPosPrinterModelo modelo_ = ppTexto;
  std::function<void(const QByteArray &, bool &)> onEnviarPadrao_;
  QList<TagRegistro> tags_;
  QStringList buffer_;
  TVORuPosFonte fonte_{ftNormal};
  TVORuPosTipoAlinhamento alinhamento_ = alEsquerda;
  bool modoPagina_ = false;
  bool inicializada_ = false;
  bool ativo_ = false;
  bool imprimindoBuffer_ = false;
  bool cancelarEspera_ = false;
  std::unique_ptr<TVORuPosCheques> cheques_ = std::make_unique<TVORuPosCheques>();
  int temGuilhotina_ = -2, temCheque_ = -2, temAutenticacao_ = -2, temMICR_ = -2;
};

} // namespace pos
