// The groups of infNFe: identification, parties, items with their taxes,
// totals, transport, billing and payment, additional information, export,
// purchase, sugar cane and the tax-reform groups.
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "dfe/nfe/pcnprocnfe.h"

#include <unordered_map>

namespace nfe {

using dfe::TVORuXmlNode;
using namespace dfe; // field type codes

namespace {

double d(const Currency &c) { return c.toDouble(); }
QString maximo(int n) {
  return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(n);
}
const char *kHomologacaoDest = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

} // namespace

const QString &TextoFixo(const char *literal) {
  // The IDs, tags and descriptions are literals: each is converted once and
  // then shared, instead of three new strings for every field written.
  thread_local std::unordered_map<const char *, QString> cache;
  auto it = cache.find(literal);
  if (it == cache.end()) it = cache.emplace(literal, QString::fromUtf8(literal)).first;
  return it->second;
}

void TNFeXmlWriter::Campo(TVORuXmlNode *Pai, TVORuTipoCampo Tipo, const char *ID, const char *TAG, int min, int max,
                          int ocorrencias, const QVariant &valor, const char *Descricao) {
  AddCampo(Pai, Tipo, ID, TAG, short(min), short(max), short(ocorrencias), valor, Descricao);
}

void TNFeXmlWriter::AlertaMaximo(const char *ID, const char *TAG, const char *Descricao, int Maximo) {
  wAlerta(QString::fromUtf8(ID), QString::fromUtf8(TAG), QString::fromUtf8(Descricao), maximo(Maximo));
}

QString TNFeXmlWriter::DataHoraFuso(const QDateTime &dt) const {
  const QDateTime m = dt.isValid() ? dt : DataZero();
  return m.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + OffsetFusoConfigurado(pcn::CUFtoUF(NFe.Ide.cUF), m);
}

bool TNFeXmlWriter::CompraGovernamental() const {
  return NFe.Ide.gCompraGov.tpEnteGov != tcgNenhum && NFe.Ide.gCompraGov.tpOperGov != togNenhum;
}

// ---------------------------------------------------------------- ide

TNFeXmlWriter::No TNFeXmlWriter::GerarIde() {
  TIde &ide = NFe.Ide;
  const double v = NFe.infNFe.Versao;
  auto no = CreateElement(QStringLiteral("ide"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
  if (!ValidarCodigoUF(ide.cUF))
    wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), ERR_MSG_INVALIDO());
  Campo(n, tcInt, "B03", "cNF", 8, 8, 1, ide.cNF, "Código do Documento Fiscal");
  Campo(n, tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
  if (v < 4.00)
    Campo(n, tcStr, "B05", "indPag", 1, 1, 1, IndicadorPagamentoToStr(ide.indPag), "Indicador da forma de pagamento");
  Campo(n, tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal");
  Campo(n, tcInt, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
  Campo(n, tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, "Numero do Documento Fiscal");
  if (v >= 3.00) {
    Campo(n, tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraFuso(ide.dEmi), "Data de emissão");
    if (ide.modelo == 55 && ide.dSaiEnt.isValid() && ide.dSaiEnt.date() != DataZero().date())
      Campo(n, tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraFuso(ide.dSaiEnt),
            "Data de saída ou entrada da mercadoria/produto");
  } else {
    Campo(n, tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
    Campo(n, tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
    if (ide.dSaiEnt.isValid() && ide.dSaiEnt.date() > DataZero().date())
      Campo(n, tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
  }
  Campo(n, tcDat, "B09", "dPrevEntrega", 10, 10, 0, ide.dPrevEntrega, "Data de previsão de entrega");
  Campo(n, tcStr, "B11", "tpNF", 1, 1, 1, TipoNFeToStr(ide.tpNF), "Tipo do Documento Fiscal");
  if (v >= 3.00) Campo(n, tcStr, "B11a", "idDest", 1, 1, 1, IdDestToStr(ide.idDest), "Destino da Operação");
  Campo(n, tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
  if (!ValidarCodigoMunicipio(ide.cMunFG))
    wAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"),
            ERR_MSG_INVALIDO());
  if (ide.cMunFGIBS > 0) {
    Campo(n, tcInt, "B12a", "cMunFGIBS", 7, 7, 0, ide.cMunFGIBS,
          "Código do Município de consumo, fato gerador do IBS / CBS");
    if (!ValidarCodigoMunicipio(ide.cMunFGIBS))
      wAlerta(QStringLiteral("B12a"), QStringLiteral("cMunFGIBS"),
              QStringLiteral("Código do Município de consumo, fato gerador do IBS / CBS"), ERR_MSG_INVALIDO());
  }
  if (v < 3.00)
    for (auto &r : GerarNFref())
      n->AppendChild(std::move(r));
  Campo(n, tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoToStr(ide.tpImp), "Formato de Impressão do Documento Auxiliar");
  Campo(n, tcStr, "B22", "tpEmis", 1, 1, 1, pcn::TpEmisDFeToStr(ide.tpEmis), "Tipo de Emissão");
  Campo(n, tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  Campo(n, tcStr, "B24", "tpAmb", 1, 1, 1, pcn::TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
  Campo(n, tcStr, "B25", "finNFe", 1, 1, 1, FinNFeToStr(ide.finNFe), "Finalidade de emissão da NFe");
  if (v >= 4.00 && ide.finNFe == fnDebito)
    Campo(n, tcStr, "B25a", "tpNFDebito", 2, 2, 0, tpNFDebitoToStr(ide.tpNFDebito), "Tipo de Nota de Débito");
  if (v >= 4.00 && ide.finNFe == fnCredito)
    Campo(n, tcStr, "B25b", "tpNFCredito", 2, 2, 0, tpNFCreditoToStr(ide.tpNFCredito), "Tipo de Nota de Crédito");
  if (v >= 3.00) {
    Campo(n, tcStr, "B25a", "indFinal", 1, 1, 1, TpcnConsumidorFinalToStr(ide.indFinal),
          "Indicador de Operação com Consumidor Final");
    Campo(n, tcStr, "B25b", "indPres", 1, 1, 1, IndPresToStr(ide.indPres), "Indicador de Presença do Consumidor Final");
  }
  if (v >= 4.00) {
    if (ide.indIntermed != iiSemOperacao)
      Campo(n, tcStr, "B25b", "indIntermed", 1, 1, 0, IndIntermedToStr(ide.indIntermed),
            "Indicador de Intermediador/marketplace");
    if (!ide.cIndOp.trimmed().isEmpty())
      Campo(n, tcNumStr, "B25c", "cIndOp", 6, 6, 0, ide.cIndOp,
            "Código indicador do local da operação de fornecimento");
  }
  Campo(n, tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoToStr(ide.procEmi), "Processo de emissão do DF-e");
  Campo(n, tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
  const bool contingencia = (ide.dhCont.isValid() && ide.dhCont.date() > DataZero().date()) || !ide.xJust.isEmpty();
  if (contingencia) {
    if (v >= 3.00)
      Campo(n, tcStr, "B28", "dhCont", 25, 25, 1, DataHoraFuso(ide.dhCont), "Data e Hora da entrada em contingência");
    else
      Campo(n, tcStr, "B28", "dhCont", 19, 19, 1,
            (ide.dhCont.isValid() ? ide.dhCont : DataZero()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")),
            "Data e Hora da entrada em contingência");
    Campo(n, tcStr, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
  }
  if (v >= 3.00)
    for (auto &r : GerarNFref())
      n->AppendChild(std::move(r));
  n->AppendChild(GerarGCompraGov());
  n->AppendChild(GerarGPagAntecipado());
  return no;
}

TNFeXmlWriter::Nos TNFeXmlWriter::GerarNFref() {
  Nos lista;
  const double v = NFe.infNFe.Versao;
  for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
    const TNFrefCollectionItem &r = NFe.Ide.NFref.Items(i);
    auto no = CreateElement(QStringLiteral("NFref"));
    TVORuXmlNode *n = no.get();
    if (!r.refNFe.isEmpty()) {
      Campo(n, tcStr, "B13", "refNFe", 44, 44, 1, ObterChaveSemPrefixo(r.refNFe),
            "Chave de acesso das NF-e referenciadas");
      if (!ValidarChaveAcesso(r.refNFe))
        wAlerta(QStringLiteral("B13"), QStringLiteral("refNFe"),
                QStringLiteral("Chave de acesso das NF-e referenciadas"), ERR_MSG_INVALIDO());
    } else if (!r.refNFeSig.isEmpty()) {
      Campo(n, tcStr, "B13", "refNFeSig", 44, 44, 1, ObterChaveSemPrefixo(r.refNFeSig),
            "Chave de acesso das NF-e referenciadas");
    }
    if (r.RefNF.nNF > 0) {
      TVORuXmlNode *f = n->AddChild(QStringLiteral("refNF"));
      Campo(f, tcInt, "B15", "cUF", 2, 2, 1, r.RefNF.cUF, "Código IBGE da UF");
      if (!ValidarCodigoUF(r.RefNF.cUF))
        wAlerta(QStringLiteral("B15"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), ERR_MSG_INVALIDO());
      Campo(f, tcEsp, "B16", "AAMM", 4, 4, 1, r.RefNF.AAMM, "Ano e Mês");
      if (!ValidarAAMM(r.RefNF.AAMM))
        wAlerta(QStringLiteral("B16"), QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"),
                QStringLiteral("Periodo inválido"));
      f->AppendChild(AddNodeCNPJ(QStringLiteral("B17"), r.RefNF.CNPJ, 1058, true));
      Campo(f, tcInt, "B18", "mod", 2, 2, 1, r.RefNF.modelo, "Modelo do Documento Fiscal");
      if (!ValidarModeloNFRef(r.RefNF.modelo, v))
        wAlerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo do Documento Fiscal"),
                QStringLiteral("Modelo de documento inválido"));
      Campo(f, tcInt, "B19", "serie", 1, 3, 1, r.RefNF.serie, "Série do Documento Fiscal");
      Campo(f, tcInt, "B20", "nNF", 1, 9, 1, r.RefNF.nNF, "Numero do Documento Fiscal");
    }
    if (r.RefNFP.nNF > 0) {
      TVORuXmlNode *f = n->AddChild(QStringLiteral("refNFP"));
      Campo(f, tcInt, "B20b", "cUF", 2, 2, 1, r.RefNFP.cUF, "Código IBGE da UF");
      if (!ValidarCodigoUF(r.RefNFP.cUF))
        wAlerta(QStringLiteral("B20b"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), ERR_MSG_INVALIDO());
      Campo(f, tcEsp, "B20c", "AAMM", 4, 4, 1, r.RefNFP.AAMM, "Ano e Mês");
      if (!ValidarAAMM(r.RefNFP.AAMM))
        wAlerta(QStringLiteral("B20c"), QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"),
                QStringLiteral("Periodo inválido"));
      f->AppendChild(AddNodeCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.RefNFP.CNPJCPF, true, true));
      Campo(f, tcStr, "B20f", "IE", 1, 14, 1, r.RefNFP.IE, "Inscrição Estadual");
      Campo(f, tcInt, "B20f", "mod", 2, 2, 1, r.RefNFP.modelo.toInt(), "Modelo do Documento Fiscal");
      Campo(f, tcInt, "B20g", "serie", 1, 3, 1, r.RefNFP.serie, "Série do Documento Fiscal");
      Campo(f, tcInt, "B20h", "nNF", 1, 9, 1, r.RefNFP.nNF, "Numero do Documento Fiscal");
    }
    if (!r.refCTe.isEmpty()) {
      Campo(n, tcStr, "B20i", "refCTe", 44, 44, 1, ObterChaveSemPrefixo(r.refCTe),
            "Chave de acesso do CT-e referenciado");
      if (!ValidarChaveAcesso(r.refCTe))
        wAlerta(QStringLiteral("B20i"), QStringLiteral("refCTe"),
                QStringLiteral("Chave de acesso do CT-e referenciado"), ERR_MSG_INVALIDO());
    }
    if (!r.RefECF.nCOO.isEmpty()) {
      TVORuXmlNode *f = n->AddChild(QStringLiteral("refECF"));
      Campo(f, tcStr, "B20k", "mod", 2, 2, 1, TpcnECFModRefToStr(r.RefECF.modelo), "Modelo do Documento Fiscal");
      Campo(f, tcInt, "B20l", "nECF", 3, 3, 1, r.RefECF.nECF, "Número de ordem seqüencial do ECF");
      Campo(f, tcInt, "B20m", "nCOO", 6, 6, 1, r.RefECF.nCOO, "Número do Contador de Ordem de Operação - COO");
    }
    lista.push_back(std::move(no));
  }
  if (NFe.Ide.NFref.Count() > 999) AlertaMaximo("B12a", "NFref", "Quantidade de Documento Fiscal", 999);
  return lista;
}

// ---------------------------------------------------------------- parties

namespace {

struct Municipio {
  int cMun;
  QString xMun;
  QString UF;
};

// Abroad the code, name and UF are the layout's fixed ones; with
// NormatizarMunicipios a missing code or name comes from the IBGE table.
Municipio ajustarMunicipio(int cPais, const QString &UF, const QString &xMun, int cMun, const TNFeXmlWriterOptions &o) {
  Municipio m{cMun, xMun, UF};
  if (cPais != 0 && cPais != 1058) m = {9999999, QStringLiteral("EXTERIOR"), QStringLiteral("EX")};
  if (!o.NormatizarMunicipios) return m;
  if (m.cMun == 0 && m.xMun != QLatin1String("EXTERIOR"))
    m.cMun = BuscarCodigoMunicipio(m.xMun, m.UF, o.PathArquivoMunicipios);
  else if (m.xMun.isEmpty() && m.cMun != 9999999)
    BuscarMunicipioPorCodigo(m.cMun, m.UF, m.xMun, o.PathArquivoMunicipios);
  return m;
}

QString soDigitosIE(const QString &ie) { return ie == QLatin1String("ISENTO") ? ie : OnlyNumber(ie); }

} // namespace

TNFeXmlWriter::No TNFeXmlWriter::GerarEmit() {
  const TEmit &e = NFe.Emit;
  auto no = CreateElement(QStringLiteral("emit"));
  TVORuXmlNode *n = no.get();
  n->AppendChild(AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), e.CNPJCPF, true, true));
  Campo(n, tcStr, "C03", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
  Campo(n, tcStr, "C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
  n->AppendChild(GerarEnderEmit());
  Campo(n, tcStr, "C17", "IE", 0, 14, 1, soDigitosIE(e.IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
    if (e.IE.isEmpty())
      wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"), ERR_MSG_VAZIO());
    else if (!ValidarIE(e.IE, pcn::CUFtoUF(NFe.Ide.cUF)))
      wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"), ERR_MSG_INVALIDO());
  }
  Campo(n, tcStr, "C18", "IEST", 2, 14, 0, e.IEST, "Inscrição Estadual do Substituto tributário");
  Campo(n, tcStr, "C19", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
  if (!e.IM.isEmpty())
    Campo(n, tcStr, "C20", "CNAE", 7, 7, 0, e.CNAE, "Classificação Nacional de Atividades Econômicas");
  if (NFe.infNFe.Versao >= 2.00) Campo(n, tcStr, "C21", "CRT", 1, 1, 1, CRTToStr(e.CRT), "Código de Regime Tributário");
  Campo(n, tcStr, "C22", "ISUFEmit", 8, 9, 0, e.ISUFEmit, "Inscrição do emitente da Suframa");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEnderEmit() {
  const TEndereco &e = NFe.Emit.EnderEmit;
  const Municipio m = ajustarMunicipio(1058, e.UF, e.xMun, e.cMun, Opcoes());
  auto no = CreateElement(QStringLiteral("enderEmit"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "C06", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  Campo(n, tcStr, "C07", "nro", 1, 60, 1, AjustarNro(Opcoes().AjustarTagNro, e.nro), "Número do Logradouro");
  Campo(n, tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  Campo(n, tcStr, "C09", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
  Campo(n, tcInt, "C10", "cMun", 1, 7, 1, m.cMun, "Código IBGE do município");
  if (!ValidarCodigoMunicipio(m.cMun))
    wAlerta(QStringLiteral("C10"), QStringLiteral("cMun"), QStringLiteral("Código IBGE do município"),
            ERR_MSG_INVALIDO());
  Campo(n, tcStr, "C11", "xMun", 2, 60, 1, m.xMun, "Nome do município");
  Campo(n, tcStr, "C12", "UF", 2, 2, 1, m.UF, "Sigla da UF");
  if (!ValidarUF(m.UF))
    wAlerta(QStringLiteral("C12"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO());
  Campo(n, tcInt, "C13", "CEP", 8, 8, 1, e.CEP, "CEP");
  Campo(n, tcInt, "C14", "cPais", 4, 4, 0, 1058, "Código do País");
  Campo(n, tcStr, "C15", "xPais", 1, 60, 0, e.xPais, "Nome do País");
  Campo(n, tcStr, "C16", "fone", 6, 14, 0, OnlyNumber(e.fone), "Telefone");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarAvulsa() {
  const TAvulsa &a = NFe.Avulsa;
  if (a.CNPJ.trimmed().isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("avulsa"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
  Campo(n, tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
  Campo(n, tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
  Campo(n, tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
  Campo(n, tcStr, "D06", "fone", 6, 14, 0, OnlyNumber(a.fone), "Telefone");
  Campo(n, tcStr, "D07", "UF", 2, 2, 1, a.UF, "Sigla da UF");
  if (!ValidarUF(a.UF))
    wAlerta(QStringLiteral("D07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO());
  Campo(n, tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
  Campo(n, tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
  Campo(n, tcDe2, "D10", "vDAR", 1, 15, 0, d(a.vDAR), "Valor total constante no Documento de arrecadação de Receita");
  Campo(n, tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
  Campo(n, tcDat, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarDest() {
  TDest &dd = NFe.Dest;
  const double v = NFe.infNFe.Versao;
  const bool nfe55 = NFe.Ide.modelo == 55;
  auto no = CreateElement(QStringLiteral("dest"));
  TVORuXmlNode *n = no.get();
  const int pais = dd.EnderDest.cPais;
  if (v >= 3.00 && (!dd.idEstrangeiro.isEmpty() || (pais != 0 && pais != 1058))) {
    TVORuXmlNode *id = n->AddChild(QStringLiteral("idEstrangeiro"));
    id->SetText(dd.idEstrangeiro.trimmed());
  } else {
    n->AppendChild(AddNodeCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), dd.CNPJCPF, nfe55, true));
  }
  if (NFe.Ide.tpAmb == taHomologacao) dd.xNome = QString::fromUtf8(kHomologacaoDest);
  Campo(n, tcStr, "E04", "xNome", 2, 60, nfe55 ? 1 : 0, dd.xNome, "Razão social ou Nome");
  QString uf;
  if (nfe55 || !dd.EnderDest.xLgr.isEmpty()) n->AppendChild(GerarEnderDest(uf));
  if (v >= 3.10)
    Campo(n, tcStr, "E16a", "indIEDest", 1, 1, 1, indIEDestToStr(dd.indIEDest), "Indicador da IE do Destinatário");
  else
    dd.indIEDest = inContribuinte;
  if (dd.indIEDest != inIsento && (!dd.IE.isEmpty() || v < 3.00)) {
    if (dd.IE.isEmpty())
      n->AddChild(QStringLiteral("IE"));
    else if (!(NFe.Ide.modelo == 65 && dd.IE.trimmed().isEmpty()))
      Campo(n, tcStr, "E17", "IE", 0, 14, 1, soDigitosIE(dd.IE), "Inscrição Estadual");
    if (Opcoes().ValidarInscricoes && !dd.IE.isEmpty() && dd.IE != QLatin1String("ISENTO") && !ValidarIE(dd.IE, uf))
      wAlerta(QStringLiteral("E17"), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"), ERR_MSG_INVALIDO());
  }
  Campo(n, tcStr, "E18", "ISUF", 8, 9, 0, dd.ISUF, "Inscrição na SUFRAMA");
  if (Opcoes().ValidarInscricoes && !dd.ISUF.isEmpty() && !ValidarISUF(dd.ISUF))
    wAlerta(QStringLiteral("E18"), QStringLiteral("ISUF"), QStringLiteral("Inscrição na SUFRAMA"), ERR_MSG_INVALIDO());
  Campo(n, tcStr, "E18a", "IM", 1, 15, 0, dd.IM, "Inscrição Municipal");
  Campo(n, tcStr, "E19", "email", 1, 60, 0, dd.Email, "Endereço de E-mail");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEnderDest(QString &UF) {
  const TEndereco &e = NFe.Dest.EnderDest;
  const Municipio m = ajustarMunicipio(e.cPais, e.UF, e.xMun, e.cMun, Opcoes());
  UF = m.UF;
  auto no = CreateElement(QStringLiteral("enderDest"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "E06", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  Campo(n, tcStr, "E07", "nro", 1, 60, 1, AjustarNro(Opcoes().AjustarTagNro, e.nro), "Número do Logradouro");
  Campo(n, tcStr, "E08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  Campo(n, tcStr, "E09", "xBairro", 1, 60, 1, e.xBairro, "Bairro");
  Campo(n, tcInt, "E10", "cMun", 1, 7, 1, m.cMun, "Código IBGE do município");
  if (!ValidarCodigoMunicipio(m.cMun))
    wAlerta(QStringLiteral("E10"), QStringLiteral("cMun"), QStringLiteral("Código IBGE do município"),
            ERR_MSG_INVALIDO());
  Campo(n, tcStr, "E11", "xMun", 2, 60, 1, m.xMun, "Nome do município");
  Campo(n, tcStr, "E12", "UF", 2, 2, 1, m.UF, "Sigla da UF");
  if (!ValidarUF(m.UF))
    wAlerta(QStringLiteral("E12"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO());
  Campo(n, tcInt, "E13", "CEP", 8, 8, 0, e.CEP, "CEP");
  Campo(n, tcInt, "E14", "cPais", 2, 4, 0, e.cPais, "Código do País");
  if (ValidarCodigoPais(e.cPais) < 0)
    wAlerta(QStringLiteral("E14"), QStringLiteral("cPais"), QStringLiteral("Código do País"), ERR_MSG_INVALIDO());
  Campo(n, tcStr, "E15", "xPais", 2, 60, 0, e.xPais, "Nome do País");
  Campo(n, tcStr, "E16", "fone", 6, 14, 0, OnlyNumber(e.fone), "Telefone");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarLocal(const TLocal &l, const QString &ANome, QChar p) {
  if (l.xLgr.trimmed().isEmpty()) return nullptr;
  const Municipio m = ajustarMunicipio(l.cPais, l.UF, l.xMun, l.cMun, Opcoes());
  auto no = CreateElement(ANome);
  TVORuXmlNode *n = no.get();
  auto id = [&](const char *s) -> QString { return QString(p) + QLatin1String(s); };
  auto campo = [&](TVORuTipoCampo t, const char *i, const char *tag, int mn, int mx, int oc, const QVariant &val,
                   const char *desc) {
    n->AppendChild(
        AddNode(t, id(i), QString::fromUtf8(tag), short(mn), short(mx), short(oc), val, QString::fromUtf8(desc)));
  };
  n->AppendChild(AddNodeCNPJCPF(id("02"), id("02a"), l.CNPJCPF, true, false));
  campo(tcStr, "02b", "xNome", 2, 60, 0, l.xNome, "Razão social ou Nome");
  campo(tcStr, "03", "xLgr", 2, 60, 1, l.xLgr, "Logradouro");
  campo(tcStr, "04", "nro", 1, 60, 1, AjustarNro(Opcoes().AjustarTagNro, l.nro), "Número do Logradouro");
  campo(tcStr, "05", "xCpl", 1, 60, 0, l.xCpl, "Complemento");
  campo(tcStr, "06", "xBairro", 2, 60, 1, l.xBairro, "Bairro");
  campo(tcInt, "07", "cMun", 1, 7, 1, m.cMun, "Código IBGE do município");
  if (!ValidarCodigoMunicipio(m.cMun))
    wAlerta(id("07"), QStringLiteral("cMun"), QStringLiteral("Código IBGE do município"), ERR_MSG_INVALIDO());
  campo(tcStr, "08", "xMun", 2, 60, 1, m.xMun, "Nome do município");
  campo(tcStr, "09", "UF", 2, 2, 1, m.UF, "Sigla da UF");
  if (!ValidarUF(m.UF)) wAlerta(id("09"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO());
  campo(tcInt, "10", "CEP", 8, 8, 0, l.CEP, "CEP");
  campo(tcInt, "11", "cPais", 1, 4, 0, l.cPais, "Código do País");
  if (ValidarCodigoPais(l.cPais) < 0)
    wAlerta(id("11"), QStringLiteral("cPais"), QStringLiteral("Código do País"), ERR_MSG_INVALIDO());
  campo(tcStr, "12", "xPais", 2, 60, 0, l.xPais, "Nome do País");
  campo(tcStr, "13", "fone", 6, 14, 0, OnlyNumber(l.fone), "Telefone");
  campo(tcStr, "14", "email", 1, 60, 0, l.Email, "Endereço de E-mail");
  campo(tcStr, "15", "IE", 2, 14, 0, OnlyNumber(l.IE), "Inscrição Estadual");
  return no;
}

TNFeXmlWriter::Nos TNFeXmlWriter::GerarautXML() {
  Nos lista;
  for (int i = 0; i < NFe.autXML.Count(); ++i) {
    auto no = CreateElement(QStringLiteral("autXML"));
    no->AppendChild(
        AddNodeCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), NFe.autXML.Items(i).CNPJCPF, true, true));
    lista.push_back(std::move(no));
  }
  if (NFe.autXML.Count() > 10) AlertaMaximo("G50", "autXML", "", 10);
  return lista;
}

// ---------------------------------------------------------------- tax reform, document level

TNFeXmlWriter::No TNFeXmlWriter::GerarGCompraGov() {
  if (!CompraGovernamental()) return nullptr;
  const TgCompraGov &g = NFe.Ide.gCompraGov;
  auto no = CreateElement(QStringLiteral("gCompraGov"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "BB02", "tpEnteGov", 1, 1, 1, tpEnteGovToStr(g.tpEnteGov), "Tipo de Ente governamental");
  Campo(n, tcDe4, "BB03", "pRedutor", 1, 7, 1, g.pRedutor, "Percentual de redução de aliquota em compra governamental");
  Campo(n, tcStr, "BB04", "tpOperGov", 1, 1, 1, tpOperGovToStr(g.tpOperGov),
        "Tipo de Operação com o ente governamental");
  for (int i = 0; i < g.refDFeAnt.Count(); ++i)
    Campo(n, tcStr, "BB05", "refDFeAnt", 44, 44, 1, g.refDFeAnt.Items(i).refDFEChave,
          "Chave de acesso do documento fiscal anterior");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarGPagAntecipado() {
  const TDFErefCollection &l = NFe.Ide.gPagAntecipado.refNFe;
  if (l.Count() == 0) return nullptr;
  auto no = CreateElement(QStringLiteral("gPagAntecipado"));
  for (int i = 0; i < l.Count(); ++i)
    Campo(no.get(), tcStr, "BC02", "refNFe", 44, 44, 1, l.Items(i).refDFEChave,
          "Chave de acesso das NF-e referenciadas");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSCBSTot() {
  if (!pGerarGrupoIBSCBSTot) return nullptr;
  const TIBSCBSTot &t = NFe.Total.IBSCBSTot;
  auto no = CreateElement(QStringLiteral("IBSCBSTot"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcDe2, "W35", "vBCIBSCBS", 1, 15, 1, t.vBCIBSCBS, "Valor total da BC do IBS e da CBS");
  const TgIBSTot &i = t.gIBS;
  if (i.vIBS > 0 || i.gIBSUFTot.vDif > 0 || i.gIBSUFTot.vDevTrib > 0 || i.gIBSMunTot.vDif > 0 ||
      i.gIBSMunTot.vDevTrib > 0 || i.vCredPres > 0 || i.vCredPresCondSus > 0) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("gIBS"));
    TVORuXmlNode *uf = g->AddChild(QStringLiteral("gIBSUF"));
    Campo(uf, tcDe2, "W38", "vDif", 1, 15, 1, i.gIBSUFTot.vDif, "Valor do Diferimento");
    Campo(uf, tcDe2, "W39", "vDevTrib", 1, 15, 1, i.gIBSUFTot.vDevTrib, "Valor do tributo devolvido");
    Campo(uf, tcDe2, "W41", "vIBSUF", 1, 15, 1, i.gIBSUFTot.vIBSUF, "Valor do IBS de competência da UF");
    TVORuXmlNode *mun = g->AddChild(QStringLiteral("gIBSMun"));
    Campo(mun, tcDe2, "W43", "vDif", 1, 15, 1, i.gIBSMunTot.vDif, "Valor do Diferimento");
    Campo(mun, tcDe2, "W44", "vDevTrib", 1, 15, 1, i.gIBSMunTot.vDevTrib, "Valor do tributo devolvido");
    Campo(mun, tcDe2, "W46", "vIBSMun", 1, 15, 1, i.gIBSMunTot.vIBSMun, "Valor do IBS de competência do Município");
    Campo(g, tcDe2, "W48", "vIBS", 1, 15, 1, i.vIBS, "Valor da IBS");
    Campo(g, tcDe2, "W48", "vCredPres", 1, 15, 1, i.vCredPres, "Valor do Crédito Presumido");
    Campo(g, tcDe2, "W49", "vCredPresCondSus", 1, 15, 1, i.vCredPresCondSus,
          "Valor do Crédito Presumido em condição suspensiva.");
  }
  const TgCBSTot &c = t.gCBS;
  if (c.vDif > 0 || c.vDevTrib > 0 || c.vCBS > 0 || c.vCredPres > 0 || c.vCredPresCondSus > 0) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("gCBS"));
    Campo(g, tcDe2, "W53", "vDif", 1, 15, 1, c.vDif, "Valor do Diferimento");
    Campo(g, tcDe2, "W54", "vDevTrib", 1, 15, 1, c.vDevTrib, "Valor do tributo devolvido");
    Campo(g, tcDe2, "W56", "vCBS", 1, 15, 1, c.vCBS, "Valor da CBS");
    Campo(g, tcDe2, "W56a", "vCredPres", 1, 15, 1, c.vCredPres, "Valor total do crédito presumido");
    Campo(g, tcDe2, "W56b", "vCredPresCondSus", 1, 15, 1, c.vCredPresCondSus,
          "Valor do Crédito Presumido em condição suspensiva.");
  }
  const TgMono &m = t.gMono;
  if (m.vIBSMono > 0 || m.vCBSMono > 0 || m.vIBSMonoReten > 0 || m.vCBSMonoReten > 0 || m.vIBSMonoRet > 0 ||
      m.vCBSMonoRet > 0) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("gMono"));
    Campo(g, tcDe2, "W58", "vIBSMono", 1, 15, 1, m.vIBSMono, "Valor do IBS monofásico");
    Campo(g, tcDe2, "W59", "vCBSMono", 1, 15, 1, m.vCBSMono, "Valor da CBS monofásica");
    Campo(g, tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, m.vIBSMonoReten, "Valor do IBS monofásico sujeito a retenção");
    Campo(g, tcDe2, "W59", "vCBSMonoReten", 1, 15, 1, m.vCBSMonoReten,
          "Valor total da CBS monofásica sujeita a retenção");
    Campo(g, tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, m.vIBSMonoRet, "Valor do IBS monofásico retido anteriormente");
    Campo(g, tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, m.vCBSMonoRet, "Valor da CBS monofásica retida anteriormente");
  }
  if (t.dUzadanoCred.vIBSEstCred > 0 || t.dUzadanoCred.vCBSEstCred > 0) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("gEstornoCred"));
    Campo(g, tcDe2, "#1", "vIBSEstCred", 1, 7, 1, t.dUzadanoCred.vIBSEstCred, "Valor do IBS a ser estornado");
    Campo(g, tcDe2, "#1", "vCBSEstCred", 1, 15, 1, t.dUzadanoCred.vCBSEstCred, "Valor do CBS a ser estornado");
  }
  return no;
}

// ---------------------------------------------------------------- totals

TNFeXmlWriter::No TNFeXmlWriter::GerarTotal() {
  const double v = NFe.infNFe.Versao;
  const TTotal &t = NFe.Total;
  auto no = CreateElement(QStringLiteral("total"));
  TVORuXmlNode *n = no.get();
  const TICMSTot &i = t.ICMSTot;
  TVORuXmlNode *g = n->AddChild(QStringLiteral("ICMSTot"));
  Campo(g, tcDe2, "W03", "vBC", 1, 15, 1, d(i.vBC), "Valor da BC do ICMS");
  Campo(g, tcDe2, "W04", "vICMS", 1, 15, 1, d(i.vICMS), "Valor do ICMS");
  if (v >= 3.10) {
    Campo(g, tcDe2, "W04a", "vICMSDeson", 1, 15, 1, d(i.vICMSDeson), "Valor do ICMS Desoneração");
    Campo(g, tcDe2, "W04c", "vFCPUFDest", 1, 15, 0, d(i.vFCPUFDest), "Valor do ICMS");
    Campo(g, tcDe2, "W04e", "vICMSUFDest", 1, 15, 0, d(i.vICMSUFDest), "Valor do ICMS");
    Campo(g, tcDe2, "W04g", "vICMSUFRemet", 1, 15, 0, d(i.vICMSUFRemet), "Valor do ICMS");
  }
  if (v >= 4.00)
    Campo(g, tcDe2, "W04h", "vFCP", 1, 15, 1, d(i.vFCP), "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  Campo(g, tcDe2, "W05", "vBCST", 1, 15, 1, d(i.vBCST), "Valor da BC do ICMS ST");
  Campo(g, tcDe2, "W06", "vST", 1, 15, 1, d(i.vST), "Valor TOTAL Icms substituição Tributária");
  if (v >= 4.00) {
    Campo(g, tcDe2, "W06a", "vFCPST", 1, 15, 1, d(i.vFCPST), "Valor do FCP retido por Substituição Tributária");
    Campo(g, tcDe2, "W06b", "vFCPSTRet", 1, 15, 1, d(i.vFCPSTRet), "Valor do FCP retido por Substituição Tributária");
    Campo(g, tcDe2, "W06b1", "qBCMono", 1, 15, 0, d(i.qBCMono), "Quantidade tributada");
    Campo(g, tcDe2, "W06c", "vICMSMono", 1, 15, 0, d(i.vICMSMono), "Valor do ICMS próprio");
    Campo(g, tcDe2, "W06c1", "qBCMonoReten", 1, 15, 0, d(i.qBCMonoReten), "Quantidade tributada sujeita a retenção");
    Campo(g, tcDe2, "W06d", "vICMSMonoReten", 1, 15, 0, d(i.vICMSMonoReten), "Valor do ICMS com retenção");
    Campo(g, tcDe2, "W06d1", "qBCMonoRet", 1, 15, 0, d(i.qBCMonoRet), "Quantidade tributada retida anteriormente");
    Campo(g, tcDe2, "W06e", "vICMSMonoRet", 1, 15, 0, d(i.vICMSMonoRet), "Valor do ICMS retido anteriormente");
  }
  Campo(g, tcDe2, "W07", "vProd", 1, 15, 1, d(i.vProd), "Valor Total Bruto dos Produtos ou Serviços");
  Campo(g, tcDe2, "W08", "vFrete", 1, 15, 1, d(i.vFrete), "Valor Total do Frete");
  Campo(g, tcDe2, "W09", "vSeg", 1, 15, 1, d(i.vSeg), "Valor Total do Seguro");
  Campo(g, tcDe2, "W10", "vDesc", 1, 15, 1, d(i.vDesc), "Valor do desconto");
  Campo(g, tcDe2, "W11", "vII", 1, 15, 1, d(i.vII), "Valor do Imposto de Importação");
  Campo(g, tcDe2, "W12", "vIPI", 1, 15, 1, d(i.vIPI), "Valor do Imposto sobre Produtos Industrializados");
  if (v >= 4.00) Campo(g, tcDe2, "W12a", "vIPIDevol", 1, 15, 1, d(i.vIPIDevol), "Valor do IPI Devolvido");
  Campo(g, tcDe2, "W13", "vPIS", 1, 15, 1, d(i.vPIS), "Valor do PIS");
  Campo(g, tcDe2, "W14", "vCOFINS", 1, 15, 1, d(i.vCOFINS), "Valor do COFINS");
  Campo(g, tcDe2, "W15", "vOutro", 1, 15, 1, d(i.vOutro), "Outras Despesas Acessórias");
  Campo(g, tcDe2, "W16", "vNF", 1, 15, 1, d(i.vNF), "Valor Total do DF-e");
  Campo(g, tcDe2, "W16a", "vTotTrib", 1, 15, 0, d(i.vTotTrib), "Valor Aproximado Total de Tributos");

  const TISSQNtot &s = t.ISSQNtot;
  if (s.vServ > Currency() || s.vBC > Currency() || s.vISS > Currency() || s.vPIS > Currency() ||
      s.vCOFINS > Currency()) {
    TVORuXmlNode *x = n->AddChild(QStringLiteral("ISSQNtot"));
    Campo(x, tcDe2, "W18", "vServ", 1, 15, 0, d(s.vServ),
          "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    Campo(x, tcDe2, "W19", "vBC", 1, 15, 0, d(s.vBC), "Valor da BC do ICMS");
    Campo(x, tcDe2, "W20", "vISS", 1, 15, 0, d(s.vISS), "Valor do Imposto sobre Serviço");
    Campo(x, tcDe2, "W21", "vPIS", 1, 15, 0, d(s.vPIS), "Valor do PIS");
    Campo(x, tcDe2, "W22", "vCOFINS", 1, 15, 0, d(s.vCOFINS), "Valor do COFINS");
    if (v >= 3.10) {
      Campo(x, tcDat, "W22a", "dCompet", 10, 10, 1, s.dCompet, "Data da Prestação do Serviço");
      Campo(x, tcDe2, "W22b", "vDeducao", 1, 15, 0, d(s.vDeducao), "Valor da Dedução");
      Campo(x, tcDe2, "W22c", "vOutro", 1, 15, 0, d(s.vOutro), "Valor Outras Deduções");
      Campo(x, tcDe2, "W22d", "vDescIncond", 1, 15, 0, d(s.vDescIncond), "Valor Desconto Incondicionado");
      Campo(x, tcDe2, "W22e", "vDescCond", 1, 15, 0, d(s.vDescCond), "Valor Desconto Condicionado");
      Campo(x, tcDe2, "W22f", "vISSRet", 1, 15, 0, d(s.vISSRet), "Valor Retenção ISS");
      if (s.cRegTrib != RTISSNenhum)
        Campo(x, tcStr, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(s.cRegTrib),
              "Código do Regime Especial de Tributação");
    }
  }
  const TretTrib &r = t.retTrib;
  if (r.vRetPIS > Currency() || r.vRetCOFINS > Currency() || r.vRetCSLL > Currency() || r.vBCIRRF > Currency() ||
      r.vIRRF > Currency() || r.vBCRetPrev > Currency() || r.vRetPrev > Currency()) {
    TVORuXmlNode *x = n->AddChild(QStringLiteral("retTrib"));
    Campo(x, tcDe2, "W24", "vRetPIS", 1, 15, 0, d(r.vRetPIS), "Valor Retido do PIS");
    Campo(x, tcDe2, "W25", "vRetCOFINS", 1, 15, 0, d(r.vRetCOFINS), "Valor Retido do COFINS");
    Campo(x, tcDe2, "W26", "vRetCSLL", 1, 15, 0, d(r.vRetCSLL),
          "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
    Campo(x, tcDe2, "W27", "vBCIRRF", 1, 15, 0, d(r.vBCIRRF), "Base de Cálculo do IRRF");
    Campo(x, tcDe2, "W28", "vIRRF", 1, 15, 0, d(r.vIRRF), "Valor do Imposto de Renda Retido na Fonte");
    Campo(x, tcDe2, "W29", "vBCRetPrev", 1, 15, 0, d(r.vBCRetPrev),
          "Base de Cálculo da Retenção da Previdência Social");
    Campo(x, tcDe2, "W30", "vRetPrev", 1, 15, 0, d(r.vRetPrev), "Valor da Retenção da Previdência Social");
  }
  if (t.ISTot.vIS > 0) {
    TVORuXmlNode *x = n->AddChild(QStringLiteral("ISTot"));
    Campo(x, tcDe2, "W35", "vIS", 1, 15, 1, t.ISTot.vIS, "Valor Total do Imposto Seletivo");
  }
  n->AppendChild(GerarIBSCBSTot());
  Campo(n, tcDe2, "W60", "vNFTot", 1, 15, 0, t.vNFTot,
        "Valor Total da NF considerando os impostos por fora IBS, CBS e IS");
  return no;
}

// ---------------------------------------------------------------- transport

TNFeXmlWriter::No TNFeXmlWriter::GerarTransp() {
  const TTransp &t = NFe.Transp;
  auto no = CreateElement(QStringLiteral("transp"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "X02", "modFrete", 1, 1, 1, ModFreteToStr(t.modFrete), "Modalidade do Frete");
  const TTransporta &c = t.Transporta;
  if (!QString(c.CNPJCPF.trimmed() + c.xNome.trimmed() + c.IE.trimmed() + c.xEnder.trimmed() + c.xMun.trimmed() +
               c.UF.trimmed())
           .isEmpty()) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("transporta"));
    if (!c.CNPJCPF.trimmed().isEmpty())
      g->AppendChild(AddNodeCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), c.CNPJCPF, true, true));
    Campo(g, tcStr, "X06", "xNome", 1, 60, 0, c.xNome, "Razão social ou Nome");
    if (c.IE.trimmed() == QLatin1String("ISENTO")) {
      Campo(g, tcStr, "X07", "IE", 2, 14, 0, c.IE.trimmed(), "Inscrição Estadual");
    } else {
      Campo(g, tcStr, "X07", "IE", 2, 14, 0, OnlyNumber(c.IE), "Inscrição Estadual");
      if (Opcoes().ValidarInscricoes && !c.IE.isEmpty() && !ValidarIE(c.IE, c.UF))
        wAlerta(QStringLiteral("X07"), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"), ERR_MSG_INVALIDO());
    }
    Campo(g, tcStr, "X08", "xEnder", 1, 60, 0, c.xEnder, "Endereço Completo");
    Campo(g, tcStr, "X09", "xMun", 1, 60, 0, c.xMun, "Nome do município");
    if (!c.UF.trimmed().isEmpty()) Campo(g, tcStr, "X10", "UF", 1, 2, 0, c.UF, "Sigla da UF");
  }
  const TretTransp &r = t.retTransp;
  if (r.vServ > Currency() || r.vBCRet > Currency() || r.pICMSRet > Currency() || r.vICMSRet > Currency() ||
      !r.CFOP.trimmed().isEmpty() || r.cMunFG >= 1) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("retTransp"));
    Campo(g, tcDe2, "X12", "vServ", 1, 15, 1, d(r.vServ),
          "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    Campo(g, tcDe2, "X13", "vBCRet", 1, 15, 1, d(r.vBCRet), "BC da Retenção do ICMS");
    Campo(g, tcDe2, "X14", "pICMSRet", 1, 5, 1, d(r.pICMSRet), "Alíquota da Retenção");
    Campo(g, tcDe2, "X15", "vICMSRet", 1, 15, 1, d(r.vICMSRet), "Valor do ICMS Retido");
    Campo(g, tcEsp, "X16", "CFOP", 4, 4, 1, OnlyNumber(r.CFOP), "CFOP");
    Campo(g, tcStr, "X17", "cMunFG", 7, 7, 1, QString::number(r.cMunFG), "Código do Município FG");
    if (!ValidarCodigoMunicipio(r.cMunFG))
      wAlerta(QStringLiteral("X17"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"),
              ERR_MSG_INVALIDO());
  }
  auto veiculo = [&](TVORuXmlNode *g, const TveicTransp &vt, const char *i1, const char *i2, const char *i3) {
    Campo(g, tcStr, i1, "placa", 6, 7, 1, vt.placa, "Placa do Veículo");
    Campo(g, tcStr, i2, "UF", 2, 2, 0, vt.UF, "Sigla da UF");
    if (!vt.UF.isEmpty() && !ValidarUF(vt.UF))
      wAlerta(QString::fromUtf8(i2), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO());
    Campo(g, tcStr, i3, "RNTC", 1, 20, 0, vt.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
  };
  const TveicTransp &vt = t.veicTransp;
  if (!QString(vt.placa.trimmed() + vt.UF.trimmed() + vt.RNTC.trimmed()).isEmpty())
    veiculo(n->AddChild(QStringLiteral("veicTransp")), vt, "X19", "X20", "X21");
  if (t.Reboque.Count() > 5) AlertaMaximo("X22", "reboque", "Reboque", 5);
  for (int i = 0; i < t.Reboque.Count(); ++i)
    veiculo(n->AddChild(QStringLiteral("reboque")), t.Reboque.Items(i), "X23", "X24", "X25");
  Campo(n, tcStr, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
  Campo(n, tcStr, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
  for (int i = 0; i < t.Vol.Count(); ++i) {
    const TVolCollectionItem &vol = t.Vol.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("vol"));
    Campo(g, tcInt, "X27", "qVol", 1, 15, 1, vol.qVol, "Quantidade de volumes transportados");
    Campo(g, tcStr, "X28", "esp", 1, 60, 0, vol.esp, "Espécie dos volumes transportados");
    Campo(g, tcStr, "X29", "marca", 1, 60, 0, vol.marca, "Marca dos volumes transportados");
    Campo(g, tcStr, "X30", "nVol", 1, 60, 0, vol.nVol, "Numeração dos volumes transportados");
    Campo(g, tcDe3, "X31", "pesoL", 1, 15, 0, d(vol.pesoL), "Peso Líquido (em kg)");
    Campo(g, tcDe3, "X32", "pesoB", 1, 15, 0, d(vol.pesoB), "Peso Bruto (em kg)");
    for (int j = 0; j < vol.Lacres.Count(); ++j) {
      TVORuXmlNode *l = g->AddChild(QStringLiteral("lacres"));
      Campo(l, tcStr, "X34", "nLacre", 1, 60, 1, vol.Lacres.Items(j).nLacre, "Número dos Lacres");
    }
  }
  return no;
}

// ---------------------------------------------------------------- billing and payment

TNFeXmlWriter::No TNFeXmlWriter::GerarCobr() {
  const TCobr &c = NFe.Cobr;
  const bool fat = !c.Fat.nFat.trimmed().isEmpty() || c.Fat.vOrig > Currency() || c.Fat.vDesc > Currency() ||
                   c.Fat.vLiq > Currency();
  if (!fat && c.Dup.Count() == 0) return nullptr;
  const double v = NFe.infNFe.Versao;
  auto no = CreateElement(QStringLiteral("cobr"));
  TVORuXmlNode *n = no.get();
  if (fat) {
    const int oc = v >= 4.00 && Opcoes().CamposFatObrigatorios ? 1 : 0;
    TVORuXmlNode *g = n->AddChild(QStringLiteral("fat"));
    Campo(g, tcStr, "Y03", "nFat", 1, 60, oc, c.Fat.nFat, "Número da fatura");
    Campo(g, tcDe2, "Y04", "vOrig", 1, 15, oc, d(c.Fat.vOrig), "Valor Original da Fatura");
    Campo(g, tcDe2, "Y05", "vDesc", 1, 15, oc, d(c.Fat.vDesc), "Valor do desconto");
    Campo(g, tcDe2, "Y06", "vLiq", 1, 15, oc, d(c.Fat.vLiq), "Valor Líquido da Fatura");
  }
  const int oc = v >= 4.00 ? 1 : 0;
  for (int i = 0; i < c.Dup.Count(); ++i) {
    const TDupCollectionItem &dp = c.Dup.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("dup"));
    Campo(g, tcStr, "Y08", "nDup", 1, 60, oc, dp.nDup, "Número da duplicata");
    Campo(g, tcDat, "Y09", "dVenc", 10, 10, oc, dp.dVenc, "Data de vencimento");
    Campo(g, tcDe2, "Y10", "vDup", 1, 15, 1, d(dp.vDup), "Valor da duplicata");
  }
  if (c.Dup.Count() > 120) AlertaMaximo("Y07", "dup", "Numero do item", 120);
  return no;
}

TNFeXmlWriter::Nos TNFeXmlWriter::GerarPag() {
  Nos lista;
  const double v = NFe.infNFe.Versao;
  auto preencher = [&](TVORuXmlNode *g, const TpagCollectionItem &p) {
    if (v >= 4.00)
      Campo(g, tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoToStr(p.indPag), "Indicador da forma de pagamento");
    Campo(g, tcStr, "YA02", "tPag", 2, 2, 1, TPagToStr(p.tPag), "Forma de Pagamento");
    Campo(g, tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    Campo(g, tcDe2, "YA03", "vPag", 1, 15, 1, d(p.vPag), "Valor do Pagamento");
    Campo(g, tcDat, "YA03a", "dPag", 10, 10, 0, p.dPag, "Data de pagamento do Documento de Arrecadação");
    if (!p.CNPJPag.isEmpty() || !p.UFPag.isEmpty()) {
      Campo(g, tcStr, "YA03c", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
      Campo(g, tcStr, "YA03d", "UFPag", 2, 2, 1, p.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
    }
    if (p.tpIntegra != tiNaoInformado) {
      TVORuXmlNode *c = g->AddChild(QStringLiteral("card"));
      Campo(c, tcStr, "YA04a", "tpIntegra", 1, 1, 1, tpIntegraToStr(p.tpIntegra), "Tipo de Integração para pagamento");
      Campo(c, tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
      Campo(c, tcStr, "YA06", "tBand", 2, 2, 0, TBandToStr(p.tBand), "Bandeira da Operadora de Cartão");
      Campo(c, tcStr, "YA07", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
      Campo(c, tcStr, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb, "CNPJ do beneficiário do pagamento");
      Campo(c, tcStr, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag, "Identificador do terminal de pagamento");
    }
  };
  if (v >= 4.00) {
    auto pag = CreateElement(QStringLiteral("pag"));
    for (int i = 0; i < NFe.pag.Count(); ++i)
      preencher(pag->AddChild(QStringLiteral("detPag")), NFe.pag.Items(i));
    Campo(pag.get(), tcDe2, "YA09", "vTroco", 1, 15, 0, d(NFe.pag.vTroco), "Valor do Pagamento");
    lista.push_back(std::move(pag));
  } else {
    for (int i = 0; i < NFe.pag.Count(); ++i) {
      auto pag = CreateElement(QStringLiteral("pag"));
      preencher(pag.get(), NFe.pag.Items(i));
      lista.push_back(std::move(pag));
    }
  }
  if (NFe.pag.Count() > 100) AlertaMaximo("YA01", "pag", "", 100);
  return lista;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarInfIntermed() {
  const TinfIntermed &i = NFe.infIntermed;
  if (NFe.infNFe.Versao < 4.00 || QString(i.CNPJ.trimmed() + i.idCadIntTran.trimmed()).isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("infIntermed"));
  Campo(no.get(), tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ, "CNPJ do Intermediador da Transação");
  Campo(no.get(), tcStr, "YB03", "idCadIntTran", 2, 60, 1, i.idCadIntTran,
        "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
  return no;
}

// ---------------------------------------------------------------- additional information, export, purchase, cane

TNFeXmlWriter::No TNFeXmlWriter::GerarInfAdic() {
  const TInfAdic &a = NFe.InfAdic;
  if (a.infAdFisco.trimmed().isEmpty() && a.infCpl.trimmed().isEmpty() && a.obsCont.Count() == 0 &&
      a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
    return nullptr;
  auto no = CreateElement(QStringLiteral("infAdic"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
  Campo(n, tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl, "Informações complementares de interesse do Contribuinte");
  auto obs = [&](const TobsContCollection &l, const char *nome, const char *idLim, const char *descLim,
                 const char *idCampo, const char *idTexto) {
    if (l.Count() > 10) AlertaMaximo(idLim, nome, descLim, 10);
    for (int i = 0; i < l.Count(); ++i) {
      const TobsContCollectionItem &o = l.Items(i);
      TVORuXmlNode *g = n->AddChild(QString::fromUtf8(nome));
      g->SetAttribute(QStringLiteral("xCampo"), o.xCampo);
      if (o.xCampo.trimmed().size() > 20)
        wAlerta(QString::fromUtf8(idCampo), QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
                ERR_MSG_MAIOR());
      if (o.xCampo.trimmed().isEmpty())
        wAlerta(QString::fromUtf8(idCampo), QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
                ERR_MSG_VAZIO());
      Campo(g, tcStr, idTexto, "xTexto", 1, 60, 1, o.xTexto, "Conteúdo do Campo");
    }
  };
  obs(a.obsCont, "obsCont", "Z04", "Observações de interesse do Contribuite", "ZO5", "Z06");
  obs(a.obsFisco, "obsFisco", "Z07", "Observações de interesse do Fisco", "ZO8", "Z09");
  for (int i = 0; i < a.procRef.Count(); ++i) {
    const TprocRefCollectionItem &p = a.procRef.Items(i);
    TVORuXmlNode *g = n->AddChild(QStringLiteral("procRef"));
    Campo(g, tcStr, "Z11", "nProc", 1, 60, 1, p.nProc, "Identificador do processo ou ato concessório");
    Campo(g, tcStr, "Z12", "indProc", 1, 1, 1, IndProcToStr(p.indProc), "Indicador da origem do processo");
    if (p.tpAto != taNenhum) Campo(g, tcStr, "Z13", "tpAto", 2, 2, 0, TpAtoToStr(p.tpAto), "Tipo do Ato Concessório");
  }
  if (a.procRef.Count() > 100) AlertaMaximo("Z10", "procRef", "Observações de interesse do Fisco", 100);
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarExporta() {
  const TExporta &e = NFe.exporta;
  const bool novo = NFe.infNFe.Versao >= 3.10;
  const QString uf = novo ? e.UFSaidaPais : e.UFembarq;
  const QString local = novo ? e.xLocExporta : e.xLocEmbarq;
  if (QString(uf.trimmed() + local.trimmed()).isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("exporta"));
  TVORuXmlNode *n = no.get();
  const char *tagUF = novo ? "UFSaidaPais" : "UFEmbarq";
  Campo(n, tcStr, "ZA02", tagUF, 2, 2, 1, uf, "Sigla da UF onde ocorrerá o embarque dos produtos");
  if (!ValidarUF(uf))
    wAlerta(QStringLiteral("ZA02"), QString::fromUtf8(tagUF),
            QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos"), ERR_MSG_INVALIDO());
  Campo(n, tcStr, "ZA03", novo ? "xLocExporta" : "xLocEmbarq", 1, 60, 1, local,
        "Local onde ocorrerá o embarque dos produtos");
  if (novo) Campo(n, tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCompra() {
  const TCompra &c = NFe.compra;
  if (QString(c.xNEmp.trimmed() + c.xPed.trimmed() + c.xCont.trimmed()).isEmpty()) return nullptr;
  auto no = CreateElement(QStringLiteral("compra"));
  Campo(no.get(), tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
  Campo(no.get(), tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
  Campo(no.get(), tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCana() {
  const Tcana &c = NFe.cana;
  if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
    return nullptr;
  auto no = CreateElement(QStringLiteral("cana"));
  TVORuXmlNode *n = no.get();
  Campo(n, tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
  Campo(n, tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
  if (c.fordia.Count() > 31) AlertaMaximo("ZC04", "forDia", "Grupo de Fornecimento diário de cana", 31);
  for (int i = 0; i < c.fordia.Count(); ++i) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("forDia"));
    g->SetAttribute(QStringLiteral("dia"), QString::number(c.fordia.Items(i).dia));
    Campo(g, tcDe10, "ZC06", "qtde", 11, 21, 1, d(c.fordia.Items(i).qtde), "Quantidade");
  }
  Campo(n, tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
  Campo(n, tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
  Campo(n, tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
  if (c.deduc.Count() > 10) AlertaMaximo("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", 10);
  for (int i = 0; i < c.deduc.Count(); ++i) {
    TVORuXmlNode *g = n->AddChild(QStringLiteral("deduc"));
    Campo(g, tcStr, "ZC11", "xDed", 1, 60, 1, c.deduc.Items(i).xDed, "Descrição da Dedução");
    Campo(g, tcDe2, "ZC12", "vDed", 1, 15, 1, d(c.deduc.Items(i).vDed), "Valor da Dedução");
  }
  Campo(n, tcDe2, "ZC13", "vFor", 1, 15, 1, d(c.vFor), "Valor dos Fornecimentos");
  Campo(n, tcDe2, "ZC14", "vTotDed", 1, 15, 1, d(c.vTotDed), "Valor Total da Dedução");
  Campo(n, tcDe2, "ZC15", "vLiqFor", 1, 15, 1, d(c.vLiqFor), "Valor Líquido dos Fornecimentos");
  return no;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarAgropecuario() {
  const Tagropecuario &a = NFe.agropecuario;
  if (a.defensivo.Count() > 0) {
    auto no = CreateElement(QStringLiteral("agropecuario"));
    for (int i = 0; i < a.defensivo.Count(); ++i) {
      TVORuXmlNode *g = no->AddChild(QStringLiteral("defensivo"));
      Campo(g, tcStr, "ZF03", "nReceituario", 1, 30, 1, a.defensivo.Items(i).nReceituario,
            "Número do Receituário ou Receita do Defensivo");
      Campo(g, tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, a.defensivo.Items(i).CPFRespTec,
            "CPF do Responsável Técnico pelo receituário");
    }
    if (a.defensivo.Count() > 20) AlertaMaximo("ZF02", "defensivo", "", 20);
    return no;
  }
  if (a.guiaTransito.tpGuia == tpgNenhum) return nullptr;
  auto no = CreateElement(QStringLiteral("agropecuario"));
  TVORuXmlNode *g = no->AddChild(QStringLiteral("guiaTransito"));
  Campo(g, tcStr, "ZF06", "tpGuia", 0, 1, 1, tpGuiaToStr(a.guiaTransito.tpGuia), "Tipo da Guia");
  Campo(g, tcStr, "ZF05", "UFGuia", 0, 2, 1, a.guiaTransito.UFGuia, "UF de emissão");
  Campo(g, tcStr, "ZF07", "serieGuia", 1, 9, 0, a.guiaTransito.serieGuia, "Série da Guia");
  Campo(g, tcStr, "ZF08", "nGuia", 1, 9, 1, a.guiaTransito.nGuia, "Número da Guia");
  return no;
}

} // namespace nfe
