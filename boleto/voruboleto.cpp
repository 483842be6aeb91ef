#include "voruboleto.h"

#include "platform/net/httpclient.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace boleto {

namespace {

const QStringList &nomesLayout() {
  static const QStringList n = {"lPadrao",     "lCarne",          "lFatura",      "lPadraoEntrega",
                                "lReciboTopo", "lPadraoEntrega2", "lFaturaDetal", "lTermica80mm",
                                "lPadraoPIX",  "lPrestaServicos", "lCarneA5"};
  return n;
}

QString digitos(const QString &t) {
  QString d;
  for (QChar c : t)
    if (c.isDigit() && c.unicode() < 128) d += c;
  return d;
}

QString zeros(const QString &t, int n) { return digitos(t).right(n).rightJustified(n, QLatin1Char('0')); }

int modulo11Barras(const QString &s) {
  int soma = 0, peso = 2;
  for (int i = s.size() - 1; i >= 0; --i) {
    soma += s.at(i).digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int dv = 11 - soma % 11;
  return (dv == 0 || dv == 10 || dv == 11) ? 1 : dv;
}

int modulo10(const QString &s) {
  int soma = 0, peso = 2;
  for (int i = s.size() - 1; i >= 0; --i) {
    int p = s.at(i).digitValue() * peso;
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  return (10 - soma % 10) % 10;
}

// Days since 07/10/1997; from 22/02/2025 the factor starts again at 1000.
int fatorVencimento(const QDate &v) {
  if (!v.isValid()) return 0;
  const qint64 dias = QDate(1997, 10, 7).daysTo(v);
  if (dias < 1000) return int(dias);
  return int((dias - 1000) % 9000 + 1000);
}

QDate dataJson(const QJsonValue &v) {
  const QString t = v.toString();
  QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  return d;
}

Currency valorJson(const QJsonValue &v) {
  if (v.isDouble()) return Currency::fromDouble(v.toDouble());
  return Currency::fromString(v.toString(), Currency());
}

QString texto(const QJsonObject &o, const char *k) {
  const QJsonValue v = o.value(QLatin1String(k));
  return v.isDouble() ? QString::number(v.toDouble(), 'f', v.toDouble() == qint64(v.toDouble()) ? 0 : 2) : v.toString();
}

TRetornoWeb lerRetorno(int status, const QByteArray &corpo, TOperacao operacao) {
  TRetornoWeb r;
  r.HTTPResultCode = status;
  r.JSON = QString::fromUtf8(corpo);
  r.Header.Operacao = operacao;
  const QJsonObject o = QJsonDocument::fromJson(corpo).object();
  r.CodRetorno = texto(o, "codRetorno");
  r.MsgRetorno = texto(o, "msgRetorno");
  r.OriRetorno = texto(o, "oriRetorno");
  for (const QJsonValue &v : o.value(QLatin1String("rejeicoes")).toArray()) {
    const QJsonObject j = v.toObject();
    r.ListaRejeicao.append({texto(j, "campo"), texto(j, "codigo"), texto(j, "versao"), texto(j, "mensagem"),
                            texto(j, "ocorrencia"), texto(j, "valor")});
  }
  const QJsonObject h = o.value(QLatin1String("header")).toObject();
  r.Header.Versao = texto(h, "versao");
  r.Header.Autenticacao = texto(h, "autenticacao");
  r.Header.Usuario_Servico = texto(h, "usuarioServico");
  r.Header.Usuario = texto(h, "usuario");
  r.Header.Indice = texto(h, "indice");
  r.Header.Sistema_Origem = texto(h, "sistemaOrigem");
  r.Header.Agencia = texto(h, "agencia");
  r.Header.Id_Origem = texto(h, "idOrigem");
  r.Header.Id_Processo = texto(h, "idProcesso");
  r.Header.Data_Hora = QDateTime::fromString(texto(h, "dataHora"), Qt::ISODate);
  r.DadosRet.Excecao = texto(o, "excecao");
  const QJsonObject cn = o.value(QLatin1String("controleNegocial")).toObject();
  r.DadosRet.ControleNegocial = {texto(cn, "oriRetorno"), texto(cn, "nsu"), texto(cn, "codRetorno"),
                                 texto(cn, "retorno")};
  const QJsonObject cp = o.value(QLatin1String("comprovante")).toObject();
  r.DadosRet.Comprovante.Data = dataJson(cp.value(QLatin1String("data")));
  r.DadosRet.Comprovante.Hora = texto(cp, "hora");
  const QJsonObject id = o.value(QLatin1String("idBoleto")).toObject();
  r.DadosRet.IDBoleto = {texto(id, "codigoBarras"), texto(id, "linhaDigitavel"), texto(id, "nossoNumero"),
                         texto(id, "url")};
  const QJsonObject t = o.value(QLatin1String("titulo")).toObject();
  TTituloRetorno &tr = r.DadosRet.TituloRet;
  tr.NumeroDocumento = texto(t, "numeroDocumento");
  tr.Vencimento = dataJson(t.value(QLatin1String("vencimento")));
  tr.ValorDocumento = valorJson(t.value(QLatin1String("valor")));
  tr.CodBarras = texto(t, "codigoBarras");
  tr.Carteira = texto(t, "carteira");
  tr.NossoNumero = texto(t, "nossoNumero");
  tr.SeuNumero = texto(t, "seuNumero");
  tr.EspecieDoc = texto(t, "especie");
  tr.LinhaDig = texto(t, "linhaDigitavel");
  tr.Mensagem = texto(t, "mensagem");
  tr.DataProcessamento = dataJson(t.value(QLatin1String("dataProcessamento")));
  tr.DataDocumento = dataJson(t.value(QLatin1String("dataEmissao")));
  tr.UsoBanco = texto(t, "usoBanco");
  tr.ValorDesconto = valorJson(t.value(QLatin1String("valorDesconto")));
  tr.ValorDespesaCobranca = valorJson(t.value(QLatin1String("valorDespesaCobranca")));
  tr.ValorMoraJuros = valorJson(t.value(QLatin1String("valorMoraJuros")));
  tr.ValorOutrosCreditos = valorJson(t.value(QLatin1String("valorOutrosCreditos")));
  tr.ValorPago = valorJson(t.value(QLatin1String("valorPago")));
  tr.Informativo = texto(t, "informativo");
  return r;
}

QByteArray pedido(const TVORuBoleto &b, const TVORuTitulo &t) {
  const auto data = [](const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); };
  QJsonObject pagador{{"nome", t.Sacado.NomeSacado}, {"cpfCnpj", t.Sacado.CNPJCPF}, {"endereco", t.Sacado.Logradouro},
                      {"numero", t.Sacado.Numero},   {"bairro", t.Sacado.Bairro},   {"cidade", t.Sacado.Cidade},
                      {"uf", t.Sacado.UF},           {"cep", t.Sacado.CEP}};
  QJsonObject o{
      {"operacao", NomeOperacao(b.Configuracoes.WebService.Operacao)},
      {"versao", b.Configuracoes.WebService.Versao},
      {"beneficiario",
       QJsonObject{{"cpfCnpj", b.Cedente.CNPJCPF}, {"agencia", b.Cedente.Agencia}, {"conta", b.Cedente.Conta}}},
      {"numeroDocumento", t.NumeroDocumento},
      {"seuNumero", t.SeuNumero},
      {"nossoNumero", t.NossoNumero},
      {"carteira", t.Carteira},
      {"especie", t.EspecieDoc},
      {"aceite", t.Aceite == atSim ? "S" : "N"},
      {"dataEmissao", data(t.DataDocumento)},
      {"dataVencimento", data(t.Vencimento)},
      {"dataLimitePagamento", data(t.DataLimitePagto)},
      {"valor", t.ValorDocumento.toFixed(2)},
      {"valorAbatimento", t.ValorAbatimento.toFixed(2)},
      {"valorDesconto", t.ValorDesconto.toFixed(2)},
      {"valorMoraJuros", t.ValorMoraJuros.toFixed(2)},
      {"percentualMulta", t.PercentualMulta},
      {"codigoMora", t.CodigoMoraJuros == cjIsento ? "ISENTO" : "VALORDIA"},
      {"instrucao1", t.Instrucao1},
      {"instrucao2", t.Instrucao2},
      {"pagador", pagador}};
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The company's logo as bytes; none when the file cannot be read.
QByteArray logo(const QString &arquivo) {
  if (arquivo.isEmpty()) return {};
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void registra(const QString &pasta, const QString &nome, const QByteArray &conteudo) {
  if (pasta.isEmpty()) return;
  QDir().mkpath(pasta);
  QFile f(QDir(pasta).filePath(nome));
  if (f.open(QIODevice::WriteOnly)) f.write(conteudo);
}

} // namespace

QString NomeLayout(TACBrBolLayOut l) { return nomesLayout().value(int(l)); }

TACBrBolLayOut LayoutPorNome(const QString &nome) {
  for (int i = 0; i < nomesLayout().size(); ++i)
    if (nomesLayout().at(i).compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return TACBrBolLayOut(i);
  return lPadrao;
}

TACBrBolLayOut LayoutPorNumero(int n) { return n >= 0 && n <= int(lCarneA5) ? TACBrBolLayOut(n) : lPadrao; }

QString NomeOperacao(TOperacao o) {
  switch (o) {
  case tpInclui:
    return QStringLiteral("INCLUI_BOLETO");
  case tpAltera:
    return QStringLiteral("ALTERA_BOLETO");
  case tpBaixa:
    return QStringLiteral("BAIXA_BOLETO");
  case tpConsulta:
    return QStringLiteral("CONSULTA_BOLETO");
  }
  return {};
}

QString TBanco::MontarCodigoBarras(const TVORuTitulo &t) const {
  const TCedente c = dono_ ? dono_->Cedente : TCedente();
  const QString livre = zeros(c.Agencia, 4) + zeros(t.Carteira, 3) + zeros(t.NossoNumero, 11) + zeros(c.Conta, 7);
  const QString valor = QString::number(t.ValorDocumento.scaled(2)).rightJustified(10, QLatin1Char('0')).right(10);
  const QString semDv = zeros(Numero, 3) + QLatin1Char('9') +
                        QString::number(fatorVencimento(t.Vencimento)).rightJustified(4, QLatin1Char('0')) + valor +
                        livre;
  return semDv.left(4) + QString::number(modulo11Barras(semDv)) + semDv.mid(4);
}

QString TBanco::MontarCampoNossoNumero(const TVORuTitulo &t) const {
  const QString nn = zeros(t.NossoNumero, TamanhoMaximoNossoNum);
  return t.Carteira.isEmpty() ? nn : t.Carteira + QLatin1Char('/') + nn;
}

QString TBanco::LinhaDigitavel(const QString &cb) {
  if (cb.size() != 44) return {};
  const QString c1 = cb.left(4) + cb.mid(19, 5);
  const QString c2 = cb.mid(24, 10);
  const QString c3 = cb.mid(34, 10);
  return c1 + QString::number(modulo10(c1)) + c2 + QString::number(modulo10(c2)) + c3 + QString::number(modulo10(c3)) +
         cb.at(4) + cb.mid(5, 14);
}

TVORuBoleto::TVORuBoleto() { Banco.dono_ = this; }
TVORuBoleto::~TVORuBoleto() = default;

TVORuTitulo &TVORuBoleto::CriarTituloNaLista() {
  ListadeBoletos.push_back(std::make_unique<TVORuTitulo>());
  return *ListadeBoletos.back();
}

void TVORuBoleto::LerConfiguracao(const QString &arquivo) {
  const IniFile ini(arquivo, false);
  Banco.TipoCobranca =
      TACBrTipoCobranca(ini.ReadInteger(QStringLiteral("Banco"), QStringLiteral("TipoCobranca"), Banco.TipoCobranca));
  Banco.Numero = ini.ReadString(QStringLiteral("Banco"), QStringLiteral("Numero"), Banco.Numero);
  Cedente.Nome = ini.ReadString(QStringLiteral("Cedente"), QStringLiteral("Nome"), Cedente.Nome);
  Cedente.CNPJCPF = ini.ReadString(QStringLiteral("Cedente"), QStringLiteral("CNPJCPF"), Cedente.CNPJCPF);
  Cedente.Agencia = ini.ReadString(QStringLiteral("Cedente"), QStringLiteral("Agencia"), Cedente.Agencia);
  Cedente.Conta = ini.ReadString(QStringLiteral("Cedente"), QStringLiteral("Conta"), Cedente.Conta);
  auto &ws = Configuracoes.WebService;
  ws.URL = ini.ReadString(QStringLiteral("WebService"), QStringLiteral("URL"), ws.URL);
  ws.TimeOutMs = ini.ReadInteger(QStringLiteral("WebService"), QStringLiteral("TimeOut"), ws.TimeOutMs);
}

void TVORuBoleto::EnviarBoleto() {
  ListaConsultaRetornoWeb.clear();
  const auto &ws = Configuracoes.WebService;
  if (ws.URL.isEmpty()) throw Exception(QStringLiteral("Endereço do serviço web do banco não configurado."));
  net::HttpClient http;
  http.setTimeout(ws.TimeOutMs);
  int n = 0;
  for (const auto &t : ListadeBoletos) {
    net::HttpRequest req(net::HttpMethod::Post, ws.URL, pedido(*this, *t));
    req.headers.set("Content-Type", "application/json");
    req.userName = ws.Usuario;
    req.password = ws.Senha;
    const QString marca = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
                          QLatin1Char('_') + QString::number(++n);
    registra(Configuracoes.Arquivos.PathGravarRegistro, marca + QStringLiteral("-req.json"), req.body);
    const net::HttpResponse resp = http.execute(req);
    registra(Configuracoes.Arquivos.PathGravarRegistro, marca + QStringLiteral("-ret.json"), resp.body);
    ListaConsultaRetornoWeb.append(lerRetorno(resp.status, resp.body, ws.Operacao));
  }
}

void TVORuBoleto::GerarPDF() {
  if (!VORuBoletoFC) throw Exception(QStringLiteral("Componente de impressão não associado."));
  if (VORuBoletoFC->NomeArquivo.isEmpty()) throw Exception(QStringLiteral("Nome do arquivo PDF não informado."));
  const QStringList campos = {"CEDENTE", "SACADO", "DOCUMENTO", "VENCIMENTO", "VALOR",      "NOSSONUMERO",
                              "LINHA",   "BARRAS", "LOCAL",     "DETALHE",    "INSTRUCOES", "LOGO"};
  report::ListDataSource dados(campos);
  for (const auto &t : ListadeBoletos) {
    const QString barras = Banco.MontarCodigoBarras(*t);
    const TSacado &s = t->Sacado;
    dados.AppendRow(
        {report::Value(Cedente.Nome + QStringLiteral(" - ") + Cedente.CNPJCPF),
         report::Value(s.NomeSacado + QStringLiteral(" - ") + s.CNPJCPF + QStringLiteral("\n") + s.Logradouro +
                       QStringLiteral(", ") + s.Numero + QStringLiteral(" - ") + s.Bairro + QStringLiteral(" - ") +
                       s.Cidade + QStringLiteral("/") + s.UF + QStringLiteral(" - CEP ") + s.CEP),
         report::Value(t->NumeroDocumento), report::Value(t->Vencimento.toString(QStringLiteral("dd/MM/yyyy"))),
         report::Value(QStringLiteral("R$ ") + t->ValorDocumento.format(2)),
         report::Value(Banco.MontarCampoNossoNumero(*t)), report::Value(TBanco::LinhaDigitavel(barras)),
         report::Value(barras), report::Value(t->LocalPagamento),
         report::Value(t->Detalhamento.join(QLatin1Char('\n'))),
         report::Value(QStringLiteral("Instruções: ") + t->Instrucao1 + QStringLiteral(" ") + t->Instrucao2),
         report::Value(logo(t->ArquivoLogoEmp))});
  }
  report::ReportModel m;
  m.name = QStringLiteral("Boleto_") + NomeLayout(VORuBoletoFC->LayOut);
  report::Band b;
  b.kind = report::BandKind::Detail;
  b.source = QStringLiteral("titulos");
  b.height = 120;
  b.keepTogether = true;
  const auto texto = [&](double x, double y, double w, double h, const QString &v, double tam = 9,
                         bool negrito = false) {
    report::Element e;
    e.kind = report::ElementKind::Text;
    e.x = x, e.y = y, e.w = w, e.h = h;
    e.value = v;
    e.fontSize = tam;
    e.bold = negrito;
    e.wrap = true;
    e.border = true;
    b.elements.push_back(e);
  };
  report::Element imagem;
  imagem.kind = report::ElementKind::Image;
  imagem.x = 0, imagem.y = 0, imagem.w = 25, imagem.h = 8;
  imagem.value = QStringLiteral("[LOGO]");
  b.elements.push_back(imagem);
  texto(25, 0, 15, 8, Banco.Numero, 12, true);
  texto(40, 0, 150, 8, QStringLiteral("[LINHA]"), 11, true);
  texto(0, 8, 140, 8, QStringLiteral("Local de pagamento: [LOCAL]"));
  texto(140, 8, 50, 8, QStringLiteral("Vencimento: [VENCIMENTO]"), 9, true);
  texto(0, 16, 140, 8, QStringLiteral("Beneficiário: [CEDENTE]"));
  texto(140, 16, 50, 8, QStringLiteral("Nosso número: [NOSSONUMERO]"));
  texto(0, 24, 140, 8, QStringLiteral("Documento: [DOCUMENTO]"));
  texto(140, 24, 50, 8, QStringLiteral("Valor: [VALOR]"), 9, true);
  texto(0, 32, 190, 20, QStringLiteral("[INSTRUCOES]\n[DETALHE]"));
  texto(0, 52, 190, 16, QStringLiteral("Pagador: [SACADO]"));
  report::Element cb;
  cb.kind = report::ElementKind::Barcode;
  cb.barcode = report::BarcodeType::Interleaved2of5;
  cb.x = 0, cb.y = 72, cb.w = 103, cb.h = 13;
  cb.value = QStringLiteral("[BARRAS]");
  cb.keepAspect = false;
  b.elements.push_back(cb);
  m.bands.push_back(b);
  report::Report rel(m);
  rel.setDataSource(QStringLiteral("titulos"), &dados);
  rel.exportPdf(VORuBoletoFC->NomeArquivo);
}

void TVORuBoleto::Imprimir() {
  throw Exception(QStringLiteral("Impressão direta de boletos não disponível nesta plataforma; use o PDF."));
}

} // namespace boleto
