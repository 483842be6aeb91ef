#include "dfe/nfe/vorunfenotasfiscais.h"

#include "dfe/core/pcnleitor.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfedanfe.h"
#include "dfe/nfe/vorunfevalidarregras.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace nfe {

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The "declares UTF-8" test on the first 50 characters.
bool DeclaraUTF8(const QString &AXML) {
  const QString inicio = AXML.left(50).toLower();
  const int p = inicio.indexOf(QLatin1String("encoding"));
  return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) > p;
}

QString RemoverDeclaracao(const QString &AXML) {
  const int i = AXML.indexOf(QLatin1String("<?"));
  if (i < 0) return AXML;
  const int f = AXML.indexOf(QLatin1String("?>"), i);
  if (f < 0) return AXML;
  return AXML.left(i) + AXML.mid(f + 2);
}

QString ParaConvencaoUTF8(const QString &AXML) {
  if (DeclaraUTF8(AXML)) return AXML;
  return kDeclaracaoUTF8 + RemoverDeclaracao(AXML);
}

QString ComBarra(QString APasta) {
  if (!APasta.isEmpty() && !APasta.endsWith(QLatin1Char('/'))) APasta += QLatin1Char('/');
  return APasta;
}

const QLatin1String kSemBOM("\xEF\xBB\xBF");

} // namespace

// ---------------------------------------------------------------- NotaFiscal

NotaFiscal::NotaFiscal(TNotasFiscais &Collection2)
    : FColecao(Collection2), FNFe(std::make_unique<TNFe>()), FNFeW(std::make_unique<TNFeXmlWriter>(*FNFe)),
      FNFeR(std::make_unique<TNFeXmlReader>(FNFe.get())), FConfiguracoes(Collection2.Configuracoes()) {
  if (TNotasFiscais::FabricaFormatos) FFormatos = TNotasFiscais::FabricaFormatos(*FNFe);
  TNFe &n = *FNFe;
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.indPag = ipVista;
  n.Ide.verProc = QStringLiteral("VORuNFe");
  n.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
  n.Emit.EnderEmit.cPais = 1058;
  n.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
  n.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
  n.Dest.EnderDest.cPais = 1058;
  n.Ide.modelo = FConfiguracoes.Geral().ModeloDFCodigo();
  n.infNFe.Versao = VersaoDFToDbl(FConfiguracoes.Geral().VersaoDF());
  n.Ide.tpAmb = FConfiguracoes.WebServices().Ambiente;
  n.Ide.tpEmis = FConfiguracoes.Geral().FormaEmissao;
  if (Componente().DANFE) n.Ide.tpImp = Componente().DANFE->TipoDANFE;
}

// The serialisers go before the document they work on.
NotaFiscal::~NotaFiscal() {
  FNFeW.reset();
  FNFeR.reset();
  FFormatos.reset();
  FNFe.reset();
}

TVORuNFe &NotaFiscal::Componente() const { return FColecao.VORuNFe(); }

int NotaFiscal::Index() const { return FColecao.IndexOf(this); }

TNFeFormatoTexto &NotaFiscal::Formatos() {
  if (!FFormatos)
    throw EVORuNFeException(QStringLiteral("Leitura e geração de INI/JSON da NF-e não disponíveis"));
  return *FFormatos;
}

void NotaFiscal::setXMLOriginal(const QString &AValue) {
  FXMLOriginal = ParaConvencaoUTF8(AValue);
  if (FXMLOriginal.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
    FXMLAssinado = FXMLOriginal;
  else
    FXMLAssinado.clear();
}

QString NotaFiscal::XMLAssinado() {
  if (FXMLAssinado.isEmpty()) Assinar();
  return FXMLAssinado;
}

bool NotaFiscal::Confirmada() const { return TVORuNFe::CstatConfirmada(cStat()); }
bool NotaFiscal::Processada() const { return TVORuNFe::CstatProcessado(cStat()); }
bool NotaFiscal::Cancelada() const { return TVORuNFe::CstatCancelada(cStat()); }

QString NotaFiscal::NumID() const {
  const QString &id = FNFe->infNFe.ID;
  for (int i = 0; i + 1 < id.size(); ++i)
    if (id.at(i).isDigit() && id.at(i + 1).isDigit()) return id.mid(i);
  return QString();
}

void NotaFiscal::Imprimir() {
  TVORuDFeDANFeReport *danfe = Componente().DANFE;
  if (!danfe)
    throw EVORuNFeException(QStringLiteral("Componente DA") + Componente().GetNomeModeloDFe() +
                            QStringLiteral(" não associado."));
  danfe->ImprimirDANFE(FNFe.get());
}

void NotaFiscal::ImprimirPDF() {
  TVORuDFeDANFeReport *danfe = Componente().DANFE;
  if (!danfe)
    throw EVORuNFeException(QStringLiteral("Componente DA") + Componente().GetNomeModeloDFe() +
                            QStringLiteral(" não associado."));
  const QString classe = danfe->ClassName();
  danfe->FIndexImpressaoIndividual =
      (classe == QLatin1String("TVORuNFeDANFCEFR") || classe == QLatin1String("TVORuNFeDANFEFR")) ? Index() + 1
                                                                                                 : Index();
  danfe->ImprimirDANFEPDF(FNFe.get());
}

bool NotaFiscal::ImprimirPDF(QIODevice &AStream) {
  TVORuDFeDANFeReport *danfe = Componente().DANFE;
  if (!danfe)
    throw EVORuNFeException(QStringLiteral("Componente DA") + Componente().GetNomeModeloDFe() +
                            QStringLiteral(" não associado."));
  if (auto *buffer = qobject_cast<QBuffer *>(&AStream)) buffer->buffer().clear();
  AStream.seek(0);
  danfe->ImprimirDANFEPDF(AStream, FNFe.get());
  return true;
}

void NotaFiscal::Assinar() {
  TVORuNFe &comp = Componente();
  if (!comp.SSL().AntesDeAssinar) comp.SSL().ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);

  const QString xml = ParaConvencaoUTF8(GerarXML());
  const QString assinado = comp.SSL().Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;

  // The values are read from the signature just appended (the last one in
  // the text), not from a copy of the whole document per field.
  qsizetype inicioAssinatura = assinado.size();
  for (;;) {
    inicioAssinatura = assinado.lastIndexOf(QLatin1String("<Signature"), inicioAssinatura - 1);
    const QChar depois = inicioAssinatura >= 0 && inicioAssinatura + 10 < assinado.size()
                             ? assinado.at(inicioAssinatura + 10)
                             : QChar();
    if (inicioAssinatura <= 0 || depois == QLatin1Char(' ') || depois == QLatin1Char('>')) break;
  }
  pcn::TLeitor leitor;
  leitor.Arquivo = inicioAssinatura < 0 ? assinado : assinado.mid(inicioAssinatura);
  leitor.Grupo = leitor.Arquivo;
  dfe::TSignature &sig = FNFe->signature;
  sig.URI = leitor.rAtributo(QStringLiteral("Reference URI="));
  sig.DigestValue = leitor.rCampo(dfe::tcStr, QStringLiteral("DigestValue")).toString();
  sig.SignatureValue = leitor.rCampo(dfe::tcStr, QStringLiteral("SignatureValue")).toString();
  sig.X509Certificate = leitor.rCampo(dfe::tcStr, QStringLiteral("X509Certificate")).toString();

  const TIde &ide = FNFe->Ide;
  if (ide.modelo == 65 || (ide.modelo == 55 && ide.tpImp == dfe::tiSimplificadoTipo2)) {
    FNFe->infNFeSupl.qrCode = comp.GetURLQRCode(*FNFe);
    if (FNFe->infNFe.Versao >= 4.0)
      FNFe->infNFeSupl.urlChave = comp.GetURLConsultaNFCe(ide.cUF, ide.tpAmb, FNFe->infNFe.Versao);
    GerarXML();
  }

  const TArquivosConfNFe &arq = FConfiguracoes.Arquivos();
  if (arq.Salvar && !arq.SalvarApenasNFeProcessadas) {
    const QString nome = !NomeArq.isEmpty() ? NomeArq : CalcularNomeArquivoCompleto();
    comp.Gravar(nome, FXMLAssinado);
  }
}

QString NotaFiscal::GrupoNFe() {
  const QString xml = !FXMLAssinado.isEmpty() ? FXMLAssinado : FXMLOriginal;
  // A text that is the NFe group already needs no cutting (the common case,
  // and cutting reads and writes the whole document once more). It is
  // looked at in place: the text is returned as it is, the very text signed.
  QStringView corpo(xml);
  if (const qsizetype i = corpo.indexOf(QLatin1String("<?")); i >= 0) {
    if (const qsizetype f = corpo.indexOf(QLatin1String("?>"), i); f >= 0)
      if (corpo.first(i).trimmed().isEmpty()) corpo = corpo.sliced(f + 2);
  }
  corpo = corpo.trimmed();
  if ((corpo.startsWith(QLatin1String("<NFe ")) || corpo.startsWith(QLatin1String("<NFe>"))) &&
      corpo.endsWith(QLatin1String("</NFe>")) && corpo.indexOf(QLatin1String("<NFe"), 1) < 0 &&
      corpo.contains(QLatin1String("xmlns=\"http://www.portalfiscal.inf.br/nfe\"")))
    return xml;
  return dfe::ExtrairGrupoXml(xml, QStringLiteral("NFe"), Componente().GetNameSpaceURI());
}

void NotaFiscal::Validar() {
  TVORuNFe &comp = Componente();
  bool ok = false;
  const TpcnVersaoDF versao = DblToVersaoDF(ok, FNFe->infNFe.Versao);
  const TpcnModeloDF modelo = FNFe->Ide.modelo == 65 ? moNFCe : moNFe;
  const TLayOut layout =
      TVORuNFe::EhAutorizacao(versao, modelo, FNFe->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
  const QString grupo = GrupoNFe();
  QString erro;
  bool valido = false;
  if (grupo.isEmpty())
    erro = QStringLiteral("NFe não encontrada no XML");
  else
    valido = comp.SSL().Validar(grupo, comp.GerarNomeArqSchema(layout, FNFe->infNFe.Versao), erro);
  if (valido) return;
  FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(FNFe->Ide.nNF) +
                   QStringLiteral("\r\n") + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + QStringLiteral("\r\n") + erro;
  throw EVORuNFeException(FConfiguracoes.Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura() {
  const QString grupo = GrupoNFe();
  QString erro;
  bool ok = false;
  if (grupo.isEmpty())
    erro = QStringLiteral("NFe não encontrada no XML");
  else
    ok = Componente().SSL().VerificarAssinatura(grupo, erro, QStringLiteral("infNFe"));
  if (!ok)
    FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") +
                     QString::number(FNFe->Ide.nNF) + QStringLiteral("\r\n") + erro;
  return ok;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  const QDateTime agora = dfe::DataHoraFusoConfigurado(Componente());
  TNFeValidarRegras regras(*FNFe);
  regras.VersaoDF = FConfiguracoes.Geral().VersaoDF();
  regras.Ambiente = FConfiguracoes.WebServices().Ambiente;
  regras.tpEmis = FConfiguracoes.Geral().FormaEmissaoCodigo();
  regras.CodigoUF = FConfiguracoes.WebServices().UFCodigo();
  regras.UF = FConfiguracoes.WebServices().UF();
  const bool ok = regras.Validar(agora);
  FErroRegrasdeNegocios = regras.Erros;
  return ok;
}

bool NotaFiscal::LerXML(const QString &AXML) {
  setXMLOriginal(AXML);
  FNFeR->Arquivo = FXMLOriginal;
  FNFeR->LerXml();
  return true;
}

bool NotaFiscal::LerArqIni(const QString &AIniString) {
  TNFeFormatoTexto &f = Formatos();
  f.VersaoDF = FConfiguracoes.Geral().VersaoDF();
  f.Ambiente = FConfiguracoes.WebServices().AmbienteCodigo();
  f.tpEmis = FConfiguracoes.Geral().FormaEmissaoCodigo();
  f.LerIni(AIniString);
  GerarXML();
  return true;
}

QString NotaFiscal::GerarNFeIni() { return Formatos().GravarIni(); }

bool NotaFiscal::LerJSON(const QString &AJSONString) {
  Formatos().LerJSON(AJSONString);
  GerarXML();
  return true;
}

QString NotaFiscal::GerarJSON() { return Formatos().GerarJSON(); }

QString NotaFiscal::GerarXML() {
  const QString idAnterior = FNFe->infNFe.ID;
  const auto &geral = FConfiguracoes.Geral();
  TNFeXmlWriterOptions &o = FNFeW->Opcoes();
  o.FormatoAlerta = geral.FormatoAlerta();
  o.RetirarAcentos = geral.RetirarAcentos;
  o.RetirarEspacos = geral.RetirarEspacos;
  o.IdentarXML = geral.IdentarXML;
  o.NormatizarMunicipios = FConfiguracoes.Arquivos().NormatizarMunicipios;
  o.PathArquivoMunicipios = FConfiguracoes.Arquivos().PathArquivoMunicipios;
  o.CamposFatObrigatorios = geral.CamposFatObrigatorios;
  o.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
  o.ForcarGerarTagRejeicao906 = geral.ForcarGerarTagRejeicao906;
  o.QuebraLinha = FConfiguracoes.WebServices().QuebradeLinha;
  dfe::TimeZoneConfGlobal().Assign(FConfiguracoes.WebServices().TimeZoneConf());
  FNFeW->IdCSRT = FConfiguracoes.RespTec().IdCSRT;
  FNFeW->CSRT = FConfiguracoes.RespTec().CSRT;

  FNFeW->GerarXml();
  setXMLOriginal(QString::fromUtf8(FNFeW->Document()->Xml()));

  if (!NomeArq.isEmpty() && FNFe->infNFe.ID != idAnterior)
    NomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArq).path());
  FAlertas = FNFeW->ListaDeAlertas.join(QStringLiteral("\r\n"));
  return FXMLOriginal;
}

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo) {
  if (NomeArquivo.isEmpty()) {
    const QString id = NumID();
    if (id.isEmpty()) throw EVORuNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    NomeArquivo = id + QStringLiteral("-nfe.xml");
  }
  if (NomeArquivo.contains(QLatin1Char('/'))) return NomeArquivo;
  QString pasta;
  if (PathArquivo.trimmed().isEmpty()) {
    TArquivosConfNFe &arq = FConfiguracoes.Arquivos();
    const QDateTime data = arq.EmissaoPathNFe ? FNFe->Ide.dEmi : QDateTime::currentDateTime();
    pasta = ComBarra(arq.GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo));
  } else {
    pasta = ComBarra(PathArquivo.trimmed());
  }
  return pasta + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString &NomeArquivo, const QString &PathArquivo) {
  if (FXMLOriginal.isEmpty()) GerarXML();
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return Componente().Gravar(NomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarTXT(const QString &NomeArquivo, const QString &PathArquivo) {
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  const QFileInfo fi(NomeArq);
  const QString nome = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".txt");
  return Componente().Gravar(nome, GerarTXT());
}

bool NotaFiscal::GravarStream(QIODevice &AStream) {
  if (FXMLOriginal.isEmpty()) GerarXML();
  if (auto *buffer = qobject_cast<QBuffer *>(&AStream)) buffer->buffer().clear();
  AStream.seek(0);
  AStream.write(FXMLOriginal.toUtf8());
  return true;
}

void NotaFiscal::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem,
                             bool EnviaPDF, const QStringList *sCC, const QStringList *Anexos,
                             const QStringList *sReplyTo, bool ManterPDFSalvo, const QStringList *sBCC) {
  TVORuNFe &comp = Componente();
  if (!comp.MAIL()) throw EVORuNFeException(QStringLiteral("Componente VORuMail não associado"));
  QStringList anexos;
  if (Anexos) anexos = *Anexos;
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  GravarStream(stream);
  QString pdf;
  struct ApagarPDF {
    const QString &arquivo;
    bool manter;
    ~ApagarPDF() {
      if (!manter && !arquivo.isEmpty()) QFile::remove(arquivo);
    }
  } apagar{pdf, ManterPDFSalvo};
  if (EnviaPDF && comp.DANFE) {
    comp.DANFE->ImprimirDANFEPDF(FNFe.get());
    pdf = comp.DANFE->ArquivoPDF();
    anexos << pdf;
  }
  const QByteArray dados = stream.data();
  comp.SetStatus(stNFeEmail);
  try {
    comp.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &dados, NumID() + QStringLiteral("-nfe.xml"),
                     sReplyTo, sBCC);
  } catch (...) {
    comp.SetStatus(stIdle);
    throw;
  }
  comp.SetStatus(stIdle);
}

// ------------------------------------------------------------- TNotasFiscais

std::function<std::unique_ptr<TNFeFormatoTexto>(TNFe &)> TNotasFiscais::FabricaFormatos;

TNotasFiscais::TNotasFiscais(TVORuNFe *AOwner)
    : FVORuNFe(AOwner),
      FConfiguracoes(AOwner ? AOwner->Configuracoes()
                            : throw EVORuNFeException(QStringLiteral("AOwner deve ser do tipo TVORuNFe"))) {}

TNotasFiscais::~TNotasFiscais() = default;

int TNotasFiscais::IndexOf(const NotaFiscal *AItem) const {
  for (std::size_t i = 0; i < itens_.size(); ++i)
    if (itens_[i].get() == AItem) return int(i);
  return -1;
}

NotaFiscal &TNotasFiscais::Add() { return Insert(Count()); }

NotaFiscal &TNotasFiscais::Insert(int Index) {
  auto item = std::make_unique<NotaFiscal>(*this);
  NotaFiscal &r = *item;
  itens_.insert(itens_.begin() + std::clamp(Index, 0, Count()), std::move(item));
  return r;
}

void TNotasFiscais::Delete(int Index) { itens_.erase(itens_.begin() + Index); }

void TNotasFiscais::Clear() { itens_.clear(); }

void TNotasFiscais::GerarNFe() {
  for (auto &i : itens_) i->GerarXML();
}

void TNotasFiscais::Assinar() {
  for (auto &i : itens_) i->Assinar();
}

void TNotasFiscais::Validar() {
  for (auto &i : itens_) i->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString &Erros) {
  Erros.clear();
  if (itens_.empty()) {
    Erros = QStringLiteral("Nenhuma ") + FVORuNFe->GetNomeModeloDFe() + QStringLiteral(" carregada");
    return false;
  }
  bool ok = true;
  for (auto &i : itens_)
    if (!i->VerificarAssinatura()) {
      ok = false;
      Erros += i->ErroValidacao() + QStringLiteral("\r\n");
    }
  return ok;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString &Erros) {
  Erros.clear();
  bool ok = true;
  for (auto &i : itens_)
    if (!i->ValidarRegrasdeNegocios()) {
      ok = false;
      if (!Erros.contains(i->ErroRegrasdeNegocios())) Erros += i->ErroRegrasdeNegocios() + QStringLiteral("\r\n");
    }
  return ok;
}

void TNotasFiscais::VerificarDANFE() const {
  if (!FVORuNFe->DANFE) throw EVORuNFeException(QStringLiteral("Componente DANFE não associado."));
}

void TNotasFiscais::Imprimir() {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFE(nullptr);
}
void TNotasFiscais::ImprimirCancelado() {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFECancelado(nullptr);
}
void TNotasFiscais::ImprimirResumido() {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFEResumido(nullptr);
}
void TNotasFiscais::ImprimirPDF() {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFEPDF(nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF() {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFEResumidoPDF(nullptr);
}
void TNotasFiscais::ImprimirPDF(QIODevice &AStream) {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFEPDF(AStream, nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF(QIODevice &AStream) {
  VerificarDANFE();
  FVORuNFe->DANFE->ImprimirDANFEResumidoPDF(AStream, nullptr);
}

QString TNotasFiscais::TextoDeBytes(QByteArray ABytes) {
  if (ABytes.startsWith(kSemBOM.data())) ABytes.remove(0, 3);
  const QString inicio = QString::fromLatin1(ABytes.left(100)).toLower();
  const int f = inicio.indexOf(QLatin1String("?>"));
  const int e = inicio.indexOf(QLatin1String("encoding"));
  if (inicio.startsWith(QLatin1String("<?")) && e >= 0 && e < f && !DeclaraUTF8(inicio))
    return QString::fromLatin1(ABytes);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString texto = utf8(ABytes);
  if (utf8.hasError()) return QString::fromLatin1(ABytes);
  return texto;
}

bool TNotasFiscais::LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe) {
  QFile f(CaminhoArquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EVORuNFeException(QStringLiteral("Arquivo não encontrado: ") + CaminhoArquivo);
  const int antes = Count();
  if (!LoadFromString(TextoDeBytes(f.readAll()), AGerarNFe)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return true;
}

bool TNotasFiscais::LoadFromStream(QIODevice &AStream, bool AGerarNFe) {
  AStream.seek(0);
  return LoadFromString(TextoDeBytes(AStream.readAll()), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(QString AXMLString, bool AGerarNFe) {
  if (AXMLString.startsWith(QChar(0xFEFF))) AXMLString.remove(0, 1);
  AXMLString = RemoverDeclaracao(AXMLString);
  const int antes = Count();
  while (true) {
    const int n = AXMLString.indexOf(QLatin1String("</NFe>"));
    if (n < 0) break;
    int p = AXMLString.indexOf(QLatin1String("</nfeProc>"));
    if (p < 0) p = AXMLString.indexOf(QLatin1String("</procNFe>"));
    QString peca;
    if (p < 0) {
      const int i = AXMLString.indexOf(QLatin1String("<NFe"));
      peca = AXMLString.mid(i, n + 6 - i);
      AXMLString = AXMLString.mid(n + 6).trimmed();
    } else {
      int i = AXMLString.indexOf(QLatin1String("<nfeProc"));
      if (i < 0) i = AXMLString.indexOf(QLatin1String("<procNFe"));
      if (i < 0 || i > p) i = 0;
      peca = AXMLString.mid(i, p + 10 - i);
      // Bare documents before the wrapped one stay for the next rounds.
      AXMLString = QString(AXMLString.left(i) + AXMLString.mid(p + 10)).trimmed();
    }
    Add();
    // A piece that does not read leaves nothing half-read behind.
    try {
      NotaFiscal &nota = Items(Count() - 1);
      nota.LerXML(peca);
      if (AGerarNFe) nota.GerarXML();
    } catch (...) {
      Delete(Count() - 1);
      throw;
    }
  }
  return Count() > antes;
}

bool TNotasFiscais::LoadFromIni(const QString &AIniString) {
  NotaFiscal &n = Add();
  try {
    n.LerArqIni(AIniString);
  } catch (...) {
    Delete(Count() - 1);
    throw;
  }
  return Count() > 0;
}

bool TNotasFiscais::LoadFromJSON(const QString &AJSONString) {
  NotaFiscal &n = Add();
  try {
    n.LerJSON(AJSONString);
  } catch (...) {
    Delete(Count() - 1);
    throw;
  }
  return Count() > 0;
}

QString TNotasFiscais::GerarIni() { return itens_.empty() ? QString() : itens_.front()->GerarNFeIni(); }

QString TNotasFiscais::GerarJSON() { return itens_.empty() ? QString() : itens_.front()->GerarJSON(); }

bool TNotasFiscais::GravarXML(const QString &APathNomeArquivo) {
  QString nome, pasta;
  if (!APathNomeArquivo.isEmpty()) {
    const QFileInfo fi(APathNomeArquivo);
    nome = fi.fileName();
    if (APathNomeArquivo.contains(QLatin1Char('/'))) pasta = fi.path();
  }
  // One name cannot hold several documents.
  if (Count() > 1) nome.clear();
  for (auto &i : itens_)
    if (!i->GravarXML(nome, pasta)) return false;
  return true;
}

bool TNotasFiscais::GravarTXT(const QString &APathNomeArquivo) {
  if (itens_.empty()) return false;
  QStringList linhas{QStringLiteral("NOTA FISCAL|") + QString::number(Count())};
  for (auto &i : itens_)
    for (const QString &l : i->GerarTXT().split(QStringLiteral("\r\n")))
      if (!l.isEmpty()) linhas << l;
  const QString arquivo = !APathNomeArquivo.isEmpty()
                              ? APathNomeArquivo
                              : ComBarra(FConfiguracoes.Arquivos().PathSalvar()) + QStringLiteral("NFe.TXT");
  return FVORuNFe->Gravar(arquivo, linhas.join(QStringLiteral("\r\n")));
}

} // namespace nfe
