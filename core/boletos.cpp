#include "boletos.h"

#include "numerador.h"
#include "rotinas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace boleto;

namespace {

const QString Titulo = QStringLiteral("Boleto");
const QString CRLF = QStringLiteral("\r\n");

QString falha(const char *inicio, const QString &erro) {
  return QString::fromUtf8(inicio) + QStringLiteral("\r\nFalha: \r\n") + erro;
}

QString mensagemDe(const std::exception &e) {
  if (auto *x = dynamic_cast<const Exception *>(&e)) return x->message();
  return QString::fromUtf8(e.what());
}

QDate dataLocal(const QString &t) {
  const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? d : QDate();
}

QString dma(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

void setDate(db::Param &p, const QDate &d) {
  if (d.isValid())
    p.SetAsDate(d);
  else
    p.Clear();
}

} // namespace

QString SoNumero(const QString &fField) {
  QString r;
  for (QChar c : fField)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
  return r;
}

QString InstrucaoBoleto(const QString &s) { return s.trimmed().leftJustified(2, QLatin1Char('0'), true); }

void ZerarListaBoleto(TdmBoleto &dm) { dm.VORuBoleto.ListadeBoletos.clear(); }

void CarregarParametrosBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, const QString &ArquivoPrograma) {
  const QString ini = ctx.Pasta + QFileInfo(ArquivoPrograma).completeBaseName() + QStringLiteral("_Boleto.ini");
  if (QFileInfo::exists(ini)) dm.VORuBoleto.LerConfiguracao(ini);
  if (!dm.VORuBoleto.VORuBoletoFC) {
    dm.VORuBoleto.VORuBoletoFC = &dm.VORuBoletoReport;
    dm.VORuBoletoReport.VORuBoleto = &dm.VORuBoleto;
  }
  dm.VORuBoleto.Configuracoes.Arquivos.PathGravarRegistro = ctx.Pasta + QStringLiteral("Boleto/Logs");
}

bool IncluiBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, int iCodCliente, const QDate &dtVencimento,
                  const QString &NumDocumento, double rValor, double rVlrJuros, double rVlrDesconto,
                  double rVlrAbatimento, double rPercMulta, const QString &dtJuros, const QString &dtDesconto,
                  const QString &dtAbatimento, const QString &dtProtesto, const QString &sInstrucao01,
                  const QString &sInstrucao02, const QDate &dtEmissao, QString &CodBarras) {
  try {
    db::Query cli(ctx.conexao);
    cli.SetSQL(QStringLiteral("SELECT RAZAO, CNPJ, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, UF, CEP FROM PESSOA "
                              "WHERE CODIGO = :CODIGO"));
    cli.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(iCodCliente);
    cli.Open();
    // A slip without a payer would be issued blank: refuse it.
    if (cli.IsEmpty()) throw Exception(QStringLiteral("Cliente %1 não encontrado.").arg(iCodCliente));

    QString especie = QStringLiteral("DM"), carteira, local;
    bool aceite = false, verso = false;
    TACBrBolLayOut layout = lPadrao;
    db::Query p(ctx.conexao);
    p.SetSQL(QStringLiteral("SELECT * FROM BOLETO_PARAMETROS WHERE FK_EMPRESA = :EMPRESA"));
    p.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(ctx.idEmpresa);
    p.Open();
    if (!p.IsEmpty()) {
      especie = p.FieldByName(QStringLiteral("ESPECIE_DOCTO")).AsString();
      aceite = p.FieldByName(QStringLiteral("ACEITE")).AsString() == QLatin1String("SIM");
      carteira = p.FieldByName(QStringLiteral("CARTEIRA")).AsString();
      local = p.FieldByName(QStringLiteral("MS_LOCAL_PAGAMENTO")).AsString();
      layout = LayoutPorNome(p.FieldByName(QStringLiteral("LAYOUT")).AsString());
      verso = p.FieldByName(QStringLiteral("IMP_VERSO_FATURA")).AsString() == QLatin1String("S");
    } else {
      db::Query c(ctx.conexao);
      c.SetSQL(QStringLiteral("SELECT FIRST 1 * FROM CBR_CONFIG WHERE ID_EMPRESA = :EMPRESA ORDER BY CODIGO"));
      c.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(ctx.idEmpresa);
      c.Open();
      if (!c.IsEmpty()) {
        const QString e = c.FieldByName(QStringLiteral("ESPECIEDOC")).AsString();
        if (!e.trimmed().isEmpty()) especie = e;
        aceite = c.FieldByName(QStringLiteral("COBACEITE")).AsString().left(1).toUpper() == QLatin1String("S");
        carteira = c.FieldByName(QStringLiteral("CARTEIRA")).AsString();
        local = c.FieldByName(QStringLiteral("LOCALPAGTO")).AsString();
        layout = LayoutPorNumero(c.FieldByName(QStringLiteral("LAYOUT_IMPRESSAO")).AsInteger());
      }
    }
    dm.VORuBoletoReport.LayOut = layout;

    TVORuTitulo &t = dm.VORuBoleto.CriarTituloNaLista();
    t.Vencimento = dtVencimento;
    t.DataDocumento = dtEmissao;
    t.NumeroDocumento = NumDocumento;
    t.EspecieDoc = especie;
    t.Aceite = aceite ? atSim : atNao;
    t.DataProcessamento = QDate::currentDate();
    t.Carteira = carteira;
    t.ValorDocumento = Currency::fromDouble(rValor);
    const auto campo = [&](const char *n) { return cli.FieldByName(QLatin1String(n)).AsString(); };
    t.Sacado.NomeSacado = campo("RAZAO");
    t.Sacado.CNPJCPF = SoLetrasNumeros(campo("CNPJ"));
    t.Sacado.Logradouro = campo("ENDERECO");
    t.Sacado.Numero = campo("NUMERO");
    t.Sacado.Bairro = campo("BAIRRO");
    t.Sacado.Cidade = campo("MUNICIPIO");
    t.Sacado.UF = campo("UF");
    t.Sacado.CEP = SoNumero(campo("CEP"));
    t.ValorAbatimento = Currency::fromDouble(rVlrAbatimento);
    t.LocalPagamento = local;
    t.ValorMoraJuros = Currency::fromDouble(rVlrJuros);
    t.ValorDesconto = Currency::fromDouble(rVlrDesconto);
    t.DataMoraJuros = dataLocal(dtJuros);
    t.DataDesconto = dataLocal(dtDesconto);
    t.DataAbatimento = dataLocal(dtAbatimento);
    t.DataProtesto = dataLocal(dtProtesto);
    t.PercentualMulta = rPercMulta;
    t.CodigoMoraJuros = cjIsento;
    t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t.Instrucao1 = InstrucaoBoleto(sInstrucao01);
    t.Instrucao2 = InstrucaoBoleto(sInstrucao02);
    t.QtdePagamentoParcial = 1;
    t.TipoPagamento = tpNao_Aceita_Valor_Divergente;
    CodBarras = dm.VORuBoleto.Banco.MontarCodigoBarras(t);
    t.NossoNumero = dm.VORuBoleto.Banco.MontarCampoNossoNumero(t);
    if (dm.VORuBoleto.Banco.TipoCobranca == cobBancoInter) {
      t.SeuNumero = NumDocumento.left(15);
      t.DataLimitePagto = dtVencimento;
    }
    if (layout == lFaturaDetal) {
      t.Detalhamento << QStringLiteral("Referente ao documento ") + NumDocumento +
                            QStringLiteral(" com vencimento em ") + dma(dtVencimento);
      t.Detalhamento << QStringLiteral("Valor do documento: R$ ") + t.ValorDocumento.format(2);
    }
    try {
      db::Query logo(ctx.conexao);
      logo.SetSQL(QStringLiteral("SELECT LOGOMARCA FROM EMPRESA WHERE CODIGO = :EMPRESA"));
      logo.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(ctx.idEmpresa);
      logo.Open();
      const QByteArray bytes = logo.IsEmpty() ? QByteArray() : logo.FieldByName(QStringLiteral("LOGOMARCA")).AsBytes();
      if (!bytes.isEmpty()) {
        const QString arquivo = ctx.Pasta + QStringLiteral("voru_logo.jpg");
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) t.ArquivoLogoEmp = arquivo;
      }
    } catch (const std::exception &) {
      // The logo is an ornament: a slip goes out without it.
    }
    t.Verso = verso;
    return true;
  } catch (const std::exception &e) {
    ui::error(falha("Falha ao incluir Boleto.", mensagemDe(e)), Titulo);
    return false;
  }
}

QString RelatorioRetornoRegistro(const TVORuBoleto &b) {
  QStringList l;
  const auto par = [&l](const QString &n, const QString &v) { l << n + QLatin1Char('=') + v; };
  for (const TRetornoWeb &r : b.ListaConsultaRetornoWeb) {
    par(QStringLiteral("Cod_Retorno"), r.CodRetorno);
    par(QStringLiteral("Msg_Retorno"), r.MsgRetorno);
    par(QStringLiteral("Ori_Retorno"), r.OriRetorno);
    par(QStringLiteral("HTTP_Result"), QString::number(r.HTTPResultCode));
    par(QStringLiteral("JSON"), r.JSON);
    for (int i = 0; i < r.ListaRejeicao.size(); ++i) {
      const TRejeicao &j = r.ListaRejeicao.at(i);
      l << QStringLiteral("[Rejeicao%1]").arg(i);
      par(QStringLiteral("Campo"), j.Campo);
      par(QStringLiteral("Codigo"), j.Codigo);
      par(QStringLiteral("Versao"), j.Versao);
      par(QStringLiteral("Mensagem"), j.Mensagem);
      par(QStringLiteral("Ocorrencia"), j.Ocorrencia);
      par(QStringLiteral("Valor"), j.Valor);
    }
    const THeaderRetorno &h = r.Header;
    l << QStringLiteral("HEADER");
    par(QStringLiteral("Versao"), h.Versao);
    par(QStringLiteral("Autenticacao"), h.Autenticacao);
    par(QStringLiteral("Usuario_Servico"), h.Usuario_Servico);
    par(QStringLiteral("Usuario"), h.Usuario);
    par(QStringLiteral("Operacao"), NomeOperacao(h.Operacao));
    par(QStringLiteral("Indice"), h.Indice);
    par(QStringLiteral("Sistema_Origem"), h.Sistema_Origem);
    par(QStringLiteral("Agencia"), h.Agencia);
    par(QStringLiteral("ID_Origem"), h.Id_Origem);
    par(QStringLiteral("Data_Hora"),
        h.Data_Hora.isValid() ? h.Data_Hora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
    par(QStringLiteral("ID_Processo"), h.Id_Processo);
    const TDadosRetorno &d = r.DadosRet;
    l << QStringLiteral("DADOS");
    par(QStringLiteral("Excessao"), d.Excecao);
    l << QStringLiteral("CONTROLE_NEGOCIAL");
    par(QStringLiteral("Origem_Retorno"), d.ControleNegocial.OriRetorno);
    par(QStringLiteral("NSU"), d.ControleNegocial.NSU);
    par(QStringLiteral("Cod_Retorno"), d.ControleNegocial.CodRetorno);
    par(QStringLiteral("Msg_Retorno"), d.ControleNegocial.Retorno);
    l << QStringLiteral("COMPROVANTE");
    par(QStringLiteral("Data"), dma(d.Comprovante.Data));
    par(QStringLiteral("Hora"), d.Comprovante.Hora);
    l << QStringLiteral("ID_BOLETO");
    par(QStringLiteral("Codigo_Barras"), d.IDBoleto.CodBarras);
    par(QStringLiteral("Linha_Digitavel"), d.IDBoleto.LinhaDig);
    par(QStringLiteral("Nosso_Numero"), d.IDBoleto.NossoNum);
    par(QStringLiteral("URL"), d.IDBoleto.URL);
    const TTituloRetorno &t = d.TituloRet;
    l << QStringLiteral("CONSULTA_BOLETO");
    par(QStringLiteral("Numero_Documento"), t.NumeroDocumento);
    par(QStringLiteral("Data_Vencimento"), dma(t.Vencimento));
    par(QStringLiteral("Valor"), t.ValorDocumento.format(2));
    if (!t.CodBarras.isEmpty()) {
      l << QStringLiteral("TITULO_RETORNO");
      par(QStringLiteral("vencimento_titulo"), dma(t.Vencimento));
      par(QStringLiteral("tipo_carteira_titulo"), t.Carteira);
      par(QStringLiteral("nosso_numero"), t.NossoNumero);
      par(QStringLiteral("seu_numero"), t.SeuNumero);
      par(QStringLiteral("especie"), t.EspecieDoc);
      par(QStringLiteral("codigo_barras"), t.CodBarras);
      par(QStringLiteral("numero_linha_digitavel"), t.LinhaDig);
      par(QStringLiteral("local_pagamento"), t.Mensagem);
      par(QStringLiteral("data_processamento"), dma(t.DataProcessamento));
      par(QStringLiteral("data_emissao"), dma(t.DataDocumento));
      par(QStringLiteral("uso_banco"), t.UsoBanco);
      par(QStringLiteral("valor_titulo"), t.ValorDocumento.format(2));
      par(QStringLiteral("valor_desconto"), t.ValorDesconto.format(2));
      par(QStringLiteral("valor_outra_deducao"), t.ValorDespesaCobranca.format(2));
      par(QStringLiteral("valor_juro_multa"), t.ValorMoraJuros.format(2));
      par(QStringLiteral("valor_outro_acrescimo"), t.ValorOutrosCreditos.format(2));
      par(QStringLiteral("valor_total_cobrado"), t.ValorPago.format(2));
      par(QStringLiteral("texto_informacao_cliente_beneficiario"), t.Informativo);
    }
  }
  return l.join(CRLF);
}

bool RegistraBoleto(const TContextoBoleto &ctx, TdmBoleto &dm) {
  try {
    dm.VORuBoleto.Configuracoes.WebService.Operacao = tpInclui;
    dm.VORuBoleto.EnviarBoleto();
    bool ok = true;
    if (!dm.VORuBoleto.ListaConsultaRetornoWeb.isEmpty()) {
      QDir().mkpath(ctx.Pasta + QStringLiteral("Boleto"));
      QFile f(ctx.Pasta + QStringLiteral("Boleto/RetornoRegistro.txt"));
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Não foi possível gravar ") + f.fileName());
      f.write(RelatorioRetornoRegistro(dm.VORuBoleto).toUtf8());
      for (const TRetornoWeb &r : dm.VORuBoleto.ListaConsultaRetornoWeb)
        if (!r.ListaRejeicao.isEmpty() || r.HTTPResultCode > 299) ok = false;
    }
    return ok;
  } catch (const std::exception &e) {
    ui::error(falha("Falha ao registrar Boleto.", mensagemDe(e)), Titulo);
    return false;
  }
}

void GerarBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, QString &sPath, QString &sErro, bool bImprimir) {
  try {
    if (dm.VORuBoleto.ListadeBoletos.empty()) throw Exception(QStringLiteral("Nenhum boleto na lista."));
    const QString pasta =
        ctx.Pasta + QStringLiteral("Boleto/") + QDate::currentDate().toString(QStringLiteral("MMyyyy"));
    if (!QDir().mkpath(pasta)) throw EInOutError(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    const TVORuTitulo &t = *dm.VORuBoleto.ListadeBoletos.front();
    // The document number and payer come from outside: keep the name a plain file name.
    QString doc = t.NumeroDocumento;
    doc.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString nome = QStringLiteral("Boleto_") + doc + QLatin1Char('_') +
                         t.Vencimento.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + t.Sacado.CNPJCPF +
                         QStringLiteral(".pdf");
    if (!dm.VORuBoleto.VORuBoletoFC) {
      dm.VORuBoleto.VORuBoletoFC = &dm.VORuBoletoReport;
      dm.VORuBoletoReport.VORuBoleto = &dm.VORuBoleto;
    }
    dm.VORuBoleto.VORuBoletoFC->NomeArquivo = pasta + QLatin1Char('/') + nome;
    dm.VORuBoleto.GerarPDF();
    sPath = dm.VORuBoleto.VORuBoletoFC->NomeArquivo;
    if (bImprimir) dm.VORuBoleto.Imprimir();
  } catch (const std::exception &e) {
    sErro = falha("Falha ao Gerar Boleto.", mensagemDe(e));
  }
}

void GravarNoGerenciadorBoleto(const TContextoBoleto &ctx, TdmBoleto &dm, const QString &, const QString &sPath,
                               int iCodCReceber, int iCodNFeFatura, const QString &CodigoBarras) {
  try {
    if (dm.VORuBoleto.ListadeBoletos.empty()) throw Exception(QStringLiteral("Nenhum boleto na lista."));
    const TVORuTitulo &t = *dm.VORuBoleto.ListadeBoletos.front();
    const int codigo = Numerador(ctx.conexao, QStringLiteral("BOLETO_GERENCIADOR"), QStringLiteral("CODIGO"),
                                 QStringLiteral("N"), QString(), QString());
    db::Transaction tr(ctx.conexao);
    tr.StartTransaction();
    try {
      db::Query q(ctx.conexao, &tr);
      q.SetSQL(QStringLiteral(
          "INSERT INTO BOLETO_GERENCIADOR (CODIGO, VENCIMENTO, DATA_DOCUMENTO, NUMERO_DOCUMENTO, DATA_PROCESSAMENTO, "
          "VALOR_DOCUMENTO, SACADO_NOME_SACADO, SACADO_CNPJCPF, SACADO_LOGRADOURO, SACADO_NUMERO, SACADO_BAIRRO, "
          "SACADO_CIDADE, SACADO_UF, SACADO_CEP, VALOR_ABATIMENTO, VALOR_MORA_JUROS, VALOR_DESCONTO, DATA_MORA_JUROS, "
          "DATA_DESCONTO, DATA_ABATIMENTO, DATA_PROTESTO, PERCENTUAL_MULTA, INSTRUCAO1, INSTRUCAO2, PATH_PDF_BOLETO, "
          "FK_CRECEBER, FK_NFE_FATURA, RETORNO_WEB_SERVICE, NOSSO_NUMERO, LINHA_DIGITAVEL) VALUES (:CODIGO, "
          ":VENCIMENTO, :DATA_DOCUMENTO, :NUMERO_DOCUMENTO, :DATA_PROCESSAMENTO, :VALOR_DOCUMENTO, :NOME, :CNPJCPF, "
          ":LOGRADOURO, :NUMERO, :BAIRRO, :CIDADE, :UF, :CEP, :VALOR_ABATIMENTO, :VALOR_MORA_JUROS, :VALOR_DESCONTO, "
          ":DATA_MORA_JUROS, :DATA_DESCONTO, :DATA_ABATIMENTO, :DATA_PROTESTO, :PERCENTUAL_MULTA, :INSTRUCAO1, "
          ":INSTRUCAO2, :PATH_PDF_BOLETO, :FK_CRECEBER, :FK_NFE_FATURA, NULL, :NOSSO_NUMERO, :LINHA_DIGITAVEL)"));
      const auto p = [&q](const char *n) -> db::Param & { return q.ParamByName(QLatin1String(n)); };
      p("CODIGO").SetAsInteger(codigo);
      setDate(p("VENCIMENTO"), t.Vencimento);
      setDate(p("DATA_DOCUMENTO"), t.DataDocumento);
      p("NUMERO_DOCUMENTO").SetAsString(t.NumeroDocumento.left(50));
      setDate(p("DATA_PROCESSAMENTO"), t.DataProcessamento);
      p("VALOR_DOCUMENTO").SetAsCurrency(t.ValorDocumento);
      p("NOME").SetAsString(t.Sacado.NomeSacado.left(150));
      p("CNPJCPF").SetAsString(t.Sacado.CNPJCPF.left(20));
      p("LOGRADOURO").SetAsString(t.Sacado.Logradouro.left(250));
      p("NUMERO").SetAsString(t.Sacado.Numero.left(20));
      p("BAIRRO").SetAsString(t.Sacado.Bairro.left(50));
      p("CIDADE").SetAsString(t.Sacado.Cidade.left(100));
      p("UF").SetAsString(t.Sacado.UF.left(2));
      p("CEP").SetAsString(t.Sacado.CEP.left(20));
      p("VALOR_ABATIMENTO").SetAsCurrency(t.ValorAbatimento);
      p("VALOR_MORA_JUROS").SetAsCurrency(t.ValorMoraJuros);
      p("VALOR_DESCONTO").SetAsCurrency(t.ValorDesconto);
      setDate(p("DATA_MORA_JUROS"), t.DataMoraJuros);
      setDate(p("DATA_DESCONTO"), t.DataDesconto);
      setDate(p("DATA_ABATIMENTO"), t.DataAbatimento);
      setDate(p("DATA_PROTESTO"), t.DataProtesto);
      p("PERCENTUAL_MULTA").SetAsFloat(t.PercentualMulta);
      p("INSTRUCAO1").SetAsString(t.Instrucao1);
      p("INSTRUCAO2").SetAsString(t.Instrucao2);
      p("PATH_PDF_BOLETO").SetAsString(sPath.left(500));
      p("FK_CRECEBER").SetAsInteger(iCodCReceber);
      p("FK_NFE_FATURA").SetAsInteger(iCodNFeFatura);
      p("NOSSO_NUMERO").SetAsString(t.NossoNumero.left(100));
      p("LINHA_DIGITAVEL").SetAsString(CodigoBarras.left(250));
      q.ExecSQL();
      tr.Commit();
    } catch (...) {
      if (tr.InTransaction()) tr.Rollback();
      throw;
    }
  } catch (const std::exception &e) {
    ui::error(falha("Falha ao Gravar no Gerenciador de Boleto.", mensagemDe(e)), Titulo);
  }
}

// The data module's entry points: the program's connection, company and folder.
#include "dados.h"

#include <QCoreApplication>

namespace {
TContextoBoleto contexto(TDados &d) { return {*d.Conexao, d.idEmpresa, PastaExecutavel()}; }
} // namespace

void TDados::ZerarListaBoleto(TdmBoleto &dm) { ::ZerarListaBoleto(dm); }

void TDados::CarregarParametrosBoleto(TdmBoleto &dm) {
  ::CarregarParametrosBoleto(contexto(*this), dm, QCoreApplication::applicationFilePath());
}

bool TDados::IncluiBoleto(TdmBoleto &dm, int iCodCliente, const QDate &dtVencimento, const QString &NumDocumento,
                          double rValor, double rVlrJuros, double rVlrDesconto, double rVlrAbatimento,
                          double rPercMulta, const QString &dtJuros, const QString &dtDesconto,
                          const QString &dtAbatimento, const QString &dtProtesto, const QString &sInstrucao01,
                          const QString &sInstrucao02, const QDate &dtEmissao, QString &CodBarras) {
  return ::IncluiBoleto(contexto(*this), dm, iCodCliente, dtVencimento, NumDocumento, rValor, rVlrJuros, rVlrDesconto,
                        rVlrAbatimento, rPercMulta, dtJuros, dtDesconto, dtAbatimento, dtProtesto, sInstrucao01,
                        sInstrucao02, dtEmissao, CodBarras);
}

bool TDados::RegistraBoleto(TdmBoleto &dm) { return ::RegistraBoleto(contexto(*this), dm); }

void TDados::GerarBoleto(TdmBoleto &dm, QString &sPath, QString &sErro, bool bImprimir) {
  ::GerarBoleto(contexto(*this), dm, sPath, sErro, bImprimir);
}

void TDados::GravarNoGerenciadorBoleto(TdmBoleto &dm, const QString &sOrigem, const QString &sPath, int iCodCReceber,
                                       int iCodNFeFatura, const QString &CodigoBarras) {
  ::GravarNoGerenciadorBoleto(contexto(*this), dm, sOrigem, sPath, iCodCReceber, iCodNFeFatura, CodigoBarras);
}

QString TDados::SoNumero(const QString &fField) { return ::SoNumero(fField); }
