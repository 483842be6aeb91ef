#include "dfe/nfe/vorunfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruservicos.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/pcninutnfe.h"
#include "dfe/nfe/vorunfewseventos.h"
#include "dfe/nfe/vorunfewsinutilizacao.h"
#include "dfe/nfe/vorunfeconsulta.h"
#include "dfe/nfe/vorunfedanfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewebservices.h"
#include "dfe/nfe/vorunfewscsc.h"
#include "dfe/nfe/vorunfewsdistribuicao.h"

namespace nfe {

TVORuNFe::TVORuNFe()
    : dfe::TVORuDFe(
          [](dfe::TVORuDFe *owner) -> std::unique_ptr<dfe::TConfiguracoes> { return TConfiguracoesNFe::Criar(owner); }),
      notasFiscais_(std::make_unique<TNotasFiscais>(this)), cartaCorrecao_(std::make_unique<TCartaCorrecao>()),
      eventoNFe_(std::make_unique<TEventoNFe>()), inutNFe_(std::make_unique<TinutNFe>()),
      webServices_(std::make_unique<TWebServices>(*this)) {}

TVORuNFe::~TVORuNFe() {
  if (DANFE && DANFE->VORuNFe() == this) DANFE->setVORuNFe(nullptr);
}

TDANFELink &TDANFELink::operator=(TVORuDFeDANFeReport *AValue) {
  owner_.setDANFE(AValue);
  return *this;
}

void TVORuNFe::setDANFE(TVORuDFeDANFeReport *AValue) {
  if (AValue == DANFE.p_) return;
  TVORuDFeDANFeReport *anterior = DANFE.p_;
  DANFE.p_ = AValue;
  if (anterior && anterior->VORuNFe() == this) anterior->setVORuNFe(nullptr);
  if (AValue) AValue->setVORuNFe(this);
}

bool TVORuNFe::Falhar(const QString &AMsg) {
  GerarException(AMsg);
  return false;
}

bool TVORuNFe::Enviar(const QString &ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  TNotasFiscais &notas = NotasFiscais();
  if (notas.Count() <= 0) return Falhar(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
  if (notas.Count() > 50)
    return Falhar(
        QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
        QString::number(notas.Count()));
  notas.Assinar();
  notas.Validar();
  const bool resultado = WebServices().Envia(ALote, Sincrono, Zipado);
  if (Imprimir && DANFE)
    for (int i = 0; i < notas.Count(); ++i)
      if (notas[i].Confirmada()) notas[i].Imprimir();
  return resultado;
}

bool TVORuNFe::Enviar(qint64 ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

bool TVORuNFe::Consultar(const QString &AChave, bool AExtrairEventos) {
  TNotasFiscais &notas = NotasFiscais();
  if (notas.Count() <= 0 && AChave.isEmpty())
    return Falhar(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
  TNFeConsulta &consulta = WebServices().Consulta();
  if (!AChave.isEmpty()) {
    notas.Clear();
    consulta.setNFeChave(AChave);
    consulta.ExtrairEventos = AExtrairEventos;
    return consulta.Executar();
  }
  // Every document is queried; the answer says whether all of them were found.
  bool resultado = true;
  for (int i = 0; i < notas.Count(); ++i) {
    consulta.setNFeChave(notas[i].NumID());
    consulta.ExtrairEventos = AExtrairEventos;
    if (!consulta.Executar()) resultado = false;
  }
  return resultado;
}

bool TVORuNFe::Cancelamento(const QString &AJustificativa, qint64 ALote) {
  TNotasFiscais &notas = NotasFiscais();
  if (notas.Count() <= 0) return Falhar(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
  TNFeConsulta &consulta = WebServices().Consulta();
  for (int i = 0; i < notas.Count(); ++i) {
    NotaFiscal &nota = notas[i];
    consulta.setNFeChave(nota.NumID());
    if (!consulta.Executar()) return Falhar(consulta.Msg);

    EventoNFe().Evento.Clear();
    TInfEvento &e = EventoNFe().Evento.New().InfEvento;
    e.CNPJ = nota.NFe().Emit.CNPJCPF;
    const QString uf = consulta.NFeChave().left(2);
    e.setcOrgao(uf.size() == 2 && uf.at(0).isDigit() && uf.at(1).isDigit() ? uf.toInt() : 0);
    e.dhEvento = QDateTime::currentDateTime();
    e.tpEvento = dfe::teCancelamento;
    e.chNFe = consulta.NFeChave();
    e.detEvento.nProt = consulta.Protocolo();
    e.detEvento.xJust = AJustificativa;
    if (!EnviarEvento(ALote)) return false;
  }
  return true;
}

bool TVORuNFe::EnviarCartaCorrecao(qint64 idLote) {
  TInfEventoCollection &eventos = EventoNFe().Evento;
  eventos.Clear();
  for (const TInfEventoCollectionItem &item : CartaCorrecao().CCe.Evento) {
    const TInfEvento &o = item.InfEvento;
    TInfEvento &d = eventos.New().InfEvento;
    d.id = o.id;
    d.setcOrgao(o.cOrgao());
    d.tpAmb = o.tpAmb;
    d.CNPJ = o.CNPJ;
    d.chNFe = o.chNFe;
    d.dhEvento = o.dhEvento;
    d.nSeqEvento = o.nSeqEvento;
    d.versaoEvento = o.versaoEvento;
    d.detEvento.versao = o.detEvento.versao;
    d.detEvento.descEvento = o.detEvento.descEvento;
    d.detEvento.setxCondUso(o.detEvento.xCondUso());
    d.detEvento.xCorrecao = o.detEvento.xCorrecao;
    d.tpEvento = dfe::teCCe;
  }
  return EnviarEvento(idLote);
}

bool TVORuNFe::EnviarEvento(qint64 idLote) {
  TInfEventoCollection &eventos = EventoNFe().Evento;
  if (eventos.Count() <= 0) return Falhar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
  if (eventos.Count() > 20)
    return Falhar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
                  QString::number(eventos.Count()));
  EventoNFe().idLote = idLote;

  TNotasFiscais &notas = NotasFiscais();
  for (TInfEventoCollectionItem &item : eventos) {
    TInfEvento &e = item.InfEvento;
    if (e.nSeqEvento == 0) e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente;
    if (notas.Count() <= 0) continue;

    const QString chave = dfe::ObterChaveSemPrefixo(e.chNFe.trimmed());
    NotaFiscal *nota = nullptr;
    if (chave.isEmpty()) {
      nota = &notas[0];
    } else {
      for (int i = 0; i < notas.Count() && !nota; ++i)
        if (notas[i].NumID() == chave) nota = &notas[i];
      if (!nota) return Falhar(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
    }
    if (e.CNPJ.trimmed().isEmpty()) e.CNPJ = nota->NFe().Emit.CNPJCPF;
    if (e.chNFe.trimmed().isEmpty()) e.chNFe = nota->NumID();
    if ((e.tpEvento == dfe::teCancelamento || e.tpEvento == dfe::teCancSubst) &&
        e.detEvento.nProt.trimmed().isEmpty()) {
      e.detEvento.nProt = nota->NFe().procNFe.nProt;
      if (e.detEvento.nProt.trimmed().isEmpty()) {
        TNFeConsulta &consulta = WebServices().Consulta();
        consulta.setNFeChave(e.chNFe);
        if (!consulta.Executar()) return Falhar(consulta.Msg);
        e.detEvento.nProt = consulta.Protocolo();
      }
    }
  }
  TNFeEnvEvento &servico = WebServices().EnvEvento();
  servico.idLote = idLote;
  if (!servico.Executar()) return Falhar(servico.Msg);
  return true;
}

bool TVORuNFe::Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int AAno, int ASerie, int ANumInicial,
                          int ANumFinal) {
  TNFeInutilizacao &servico = WebServices().Inutilizacao();
  servico.Clear();
  WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  // True only for a disabled range, also when a log handler took the failure.
  return servico.cStat == 102;
}

bool TVORuNFe::AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC, const QString &ACodigoCSC) {
  TAdministrarCSCNFCe &s = WebServices().AdministrarCSCNFCe();
  s.RaizCNPJ = ARaizCNPJ;
  s.indOP = AIndOP;
  s.idCsc = AIdCSC;
  s.codigoCsc = ACodigoCSC;
  return s.Executar() || Falhar(s.Msg);
}

bool TVORuNFe::DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                               const QString &AchNFe) {
  TDistribuicaoDFe &s = WebServices().DistribuicaoDFe();
  s.cUFAutor = AcUFAutor;
  s.CNPJCPF = ACNPJCPF;
  s.ultNSU = AultNSU;
  s.NSU = ANSU;
  s.chNFe = AchNFe;
  return s.Executar() || Falhar(s.Msg);
}

bool TVORuNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool TVORuNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool TVORuNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchNFe) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

TVORuDFeDANFeReport &TVORuNFe::DANFEAssociado() const {
  if (!DANFE) throw EVORuNFeException(QStringLiteral("Componente DANFE não associado."));
  return *DANFE;
}

void TVORuNFe::ImprimirEvento() { DANFEAssociado().ImprimirEVENTO(); }
void TVORuNFe::ImprimirEventoPDF() { DANFEAssociado().ImprimirEVENTOPDF(); }
void TVORuNFe::ImprimirInutilizacao() { DANFEAssociado().ImprimirINUTILIZACAO(); }
void TVORuNFe::ImprimirInutilizacaoPDF() { DANFEAssociado().ImprimirINUTILIZACAOPDF(); }

void TVORuNFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem,
                           const QStringList *sCC, const QStringList *Anexos, const QByteArray *StreamNFe,
                           const QString &NomeArq, const QStringList *sReplyTo, const QStringList *sBCC) {
  SetStatus(stNFeEmail);
  struct Voltar {
    TVORuNFe *c;
    ~Voltar() { c->SetStatus(stIdle); }
  } voltar{this};
  dfe::TVORuDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

bool TVORuNFe::GravarStream(QByteArray &AStream) {
  if (EventoNFe().XmlEnvio.isEmpty()) EventoNFe().GerarXml();
  AStream = EventoNFe().XmlEnvio.toUtf8();
  return true;
}

void TVORuNFe::EnviarEmailEvento(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem,
                                 const QStringList *sCC, const QStringList *Anexos, const QStringList *sReplyTo) {
  QStringList anexos;
  if (Anexos) anexos = *Anexos;
  QByteArray xml;
  if (!GravarStream(xml)) return;
  ImprimirEventoPDF();
  anexos << DANFE->ArquivoPDF();
  QString id;
  if (EventoNFe().Evento.Count() > 0) id = EventoNFe().Evento[0].InfEvento.id;
  qsizetype i = 0;
  while (i < id.size() && id.at(i).isLetter())
    ++i;
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, id.mid(i) + QStringLiteral("-procEventoNFe.xml"),
              sReplyTo, nullptr);
}

void TVORuNFe::SetStatus(TStatusVORuNFe AValue) {
  if (status_ == AValue) return;
  status_ = AValue;
  if (OnStatusChange) OnStatusChange();
}

QString TVORuNFe::GetNomeModeloDFe() { return ModeloDFToNome(Configuracoes().Geral().ModeloDF()); }

QString TVORuNFe::GetNameSpaceURI() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

void TVORuNFe::LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL, QString &Servico,
                                  QString &SoapAction) {
  const TConfiguracoesNFe &c = Configuracoes();
  QString uf = c.WebServices().UF();
  if (c.Geral().FormaEmissao == dfe::teSVCAN)
    uf = QStringLiteral("SVC-AN");
  else if (c.Geral().FormaEmissao == dfe::teSVCRS)
    uf = QStringLiteral("SVC-RS");
  Versao = VersaoDFToDbl(c.Geral().VersaoDF());
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  dfe::TVORuDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                    Versao, URL, Servico, SoapAction);
}

QString TVORuNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  const TConfiguracoesNFe &c = Configuracoes();
  return dfe::FormatarVersaoDFe(
      dfe::TVORuDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                       LayOutToServico(LayOutServico), VersaoDFToDbl(c.Geral().VersaoDF())));
}

bool TVORuNFe::CstatConfirmada(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatProcessado(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }

bool TVORuNFe::EhAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int AUFCodigo) {
  if (AModeloDF == moNFCe && AVersaoDF == ve310) return AUFCodigo != 13;
  return AVersaoDF == ve310 || AVersaoDF == ve400;
}

} // namespace nfe
