#include "validadorfiscal.h"

#include "produtorepository.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QLocale>
#include <cmath>

namespace {

const QString dq = QStringLiteral("\"");
const QString kListaCSOSN = QStringLiteral("101, 102, 103, 201, 202, 203, 300, 400, 500, 900.");
const QString kListaCST = QStringLiteral("00, 02, 10, 15, 20, 30, 40, 41, 50, 51, 53, 60, 61, 70, 90 "
                                         "(02/15/53/61=combustivel monofasico).");

bool SoDigitos(const QString &t) {
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Decimal numbers in messages use the comma, as the program's users read them.
QString Decimal2(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Half away from zero to 2 decimals.
double Arredonda2(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

QString AparaControle(const QString &texto) {
  int i = 0, f = texto.size();
  while (i < f && texto.at(i).unicode() <= 32) ++i;
  while (f > i && texto.at(f - 1).unicode() <= 32) --f;
  return texto.mid(i, f - i);
}

TValidadorProdutoFiscal::TValidadorProdutoFiscal(db::Query &ADataset, db::Connection &AConexao, TVORuNCMs *AVORuNCMs,
                                                 int ACRTEmpresa, bool AAtivarReforma)
    : FDataset(ADataset), FConexao(AConexao), FVORuNCMs(AVORuNCMs), FCRT(ACRTEmpresa), FAtivarReforma(AAtivarReforma) {}

QString TValidadorProdutoFiscal::Texto(const char *coluna) const {
  db::Field *f = FDataset.FindField(QLatin1String(coluna));
  return f ? f->AsString() : QString();
}

double TValidadorProdutoFiscal::Numero(const char *coluna) const {
  db::Field *f = FDataset.FindField(QLatin1String(coluna));
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

bool TValidadorProdutoFiscal::ReferenciaAusente(const char *coluna) const {
  db::Field *f = FDataset.FindField(QLatin1String(coluna));
  return !f || f->IsNull() || f->AsInteger() < 1;
}

void TValidadorProdutoFiscal::Adicionar(const QString &mensagem) {
  if (!AparaControle(mensagem).isEmpty()) FErros.append(mensagem);
}

bool TValidadorProdutoFiscal::Fiscal() const { return Texto("EFISCAL") == QLatin1String("S"); }

bool TValidadorProdutoFiscal::Validar(QString &AMensagem) {
  FErros.clear();
  AMensagem.clear();
  const QString ncm = Texto("NCM");
  const QString anp = Texto("ANP");
  const QString pbio = Texto("PBIO");
  ValidarBasico();
  ValidarFormatoNCM(ncm);
  ValidarExistenciaNCM(ncm);
  ValidarCombustivel(ncm, anp, pbio);
  if (AparaControle(ncm).isEmpty()) Adicionar(QStringLiteral("NCM não informado."));
  ValidarICMS();
  ValidarNaturezaReceita();
  ValidarPrecoVenda();
  ValidarCEST();
  ValidarOrigem();
  ValidarCSTPisCofins();
  ValidarCFOP();
  ValidarInterestadual();
  if (Fiscal() && FAtivarReforma) {
    ValidarReformaClassificacao();
    ValidarMonofasico();
    ValidarDevolucao();
    ValidarExportacao();
    ValidarSeletivo();
  }
  if (FErros.isEmpty()) return true;
  AMensagem = QStringLiteral("Não foi possível salvar o produto. Corrija os itens abaixo:\r\n\r\n");
  for (const QString &e : FErros) AMensagem += QStringLiteral("• ") + e + QStringLiteral("\r\n");
  return false;
}

void TValidadorProdutoFiscal::ValidarBasico() {
  if (AparaControle(Texto("DESCRICAO")).isEmpty()) Adicionar(QStringLiteral("Descrição do produto é obrigatória."));
  if (ReferenciaAusente("GRUPO"))
    Adicionar(QStringLiteral("Grupo é obrigatório. Selecione (ou cadastre) um grupo para o produto."));
  if (ReferenciaAusente("FK_MARCA"))
    Adicionar(QStringLiteral("Marca é obrigatória. Selecione (ou cadastre) uma marca para o produto."));
  if (AparaControle(Texto("UNIDADE")).isEmpty()) Adicionar(QStringLiteral("Unidade de medida é obrigatória."));
}

void TValidadorProdutoFiscal::ValidarFormatoNCM(const QString &ncm) {
  if (ncm.size() != 8)
    Adicionar(QStringLiteral("NCM deve conter exatamente 8 dígitos."));
  else if (!SoDigitos(ncm))
    Adicionar(QStringLiteral("NCM deve conter apenas números."));
  else if (ncm == QLatin1String("00000000"))
    Adicionar(QStringLiteral("NCM inválido (00000000)."));
}

void TValidadorProdutoFiscal::ValidarExistenciaNCM(const QString &ncm) {
  if (ncm.size() != 8 || !SoDigitos(ncm) || ncm == QLatin1String("00000000")) return;
  bool existe = false;
  {
    db::Query q(FConexao);
    q.SetSQL(QStringLiteral("SELECT FIRST 1 CODIGO FROM IBPT WHERE CODIGO = :NCM"));
    q.ParamByName(QStringLiteral("NCM")).SetAsString(ncm);
    q.Open();
    existe = !q.IsEmpty();
    q.Close();
  }
  if (!existe && FVORuNCMs) {
    try {
      existe = FVORuNCMs->Validar(ncm);
    } catch (...) {
      // The federal list could not answer: the code counts as not found.
      existe = false;
    }
  }
  if (!existe)
    Adicionar(QStringLiteral("NCM ") + dq + ncm + dq +
              QStringLiteral(" não existe ou está inativo (consultado em IBPT local e SISCOMEX)."));
}

void TValidadorProdutoFiscal::ValidarCombustivel(const QString &ncm, const QString &anp, const QString &pbio) {
  const QString anpAparado = AparaControle(anp);
  if (Texto("COMBUSTIVEL") != QLatin1String("S")) {
    static const QStringList monofasicos = {"02", "15", "53", "61"};
    const QString cst = DigitosFinais(Texto("CSTICMS"), 2);
    if (monofasicos.contains(cst) || !anpAparado.isEmpty())
      Adicionar(QStringLiteral("Produto com CST monofasico (") + dq + cst + dq +
                QStringLiteral(") ou codigo ANP informado, mas o campo ") + dq + QStringLiteral("Combustivel") + dq +
                QStringLiteral(" NAO esta marcado. Marque ") + dq + QStringLiteral("Combustivel") + dq +
                QStringLiteral(" para o sistema gerar o grupo <comb> e o ICMS monofasico (sem isso a Sefaz rejeita "
                               "660: CFOP de combustivel e nao informado grupo de combustivel)."));
    return;
  }
  if (anpAparado.isEmpty()) Adicionar(QStringLiteral("Código ANP obrigatório para combustível."));
  if (!ncm.startsWith(QLatin1String("27"))) {
    Adicionar(QStringLiteral("NCM incompatível com combustível. Deve iniciar com 27."));
    return;
  }
  QString textoPbio = AparaControle(pbio).isEmpty() ? QStringLiteral("0") : pbio;
  textoPbio.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double valorPbio = QLocale::c().toDouble(textoPbio.trimmed(), &ok);
  if (!ok) {
    Adicionar(QStringLiteral("PBIO deve ser um valor numérico válido."));
    return;
  }
  if (valorPbio < 0 || valorPbio > 100) Adicionar(QStringLiteral("PBIO deve estar entre 0 e 100."));
  const int ponto = textoPbio.indexOf(QLatin1Char('.'));
  if (ponto >= 0 && textoPbio.size() - ponto - 1 > 2)
    Adicionar(QStringLiteral("PBIO deve ter no máximo 2 casas decimais."));

  bool anpNumero = false;
  const qint64 codigoAnp = anp.toLongLong(&anpNumero);
  if (!anpNumero) {
    Adicionar(QStringLiteral("ANP inválido para validação de gasolina."));
    return;
  }
  double exigido = -1;
  switch (codigoAnp) {
  case 320102001:
  case 320102002:
  case 320103001:
  case 320103002:
  case 320103003:
  case 320301001:
  case 320301002:
    exigido = 27;
    break;
  case 320102003:
  case 320102005:
    exigido = 25;
    break;
  default:
    break;
  }
  if (exigido >= 0 && std::fabs(valorPbio - exigido) > 0.01)
    Adicionar(QStringLiteral("PBIO para este produto deve ser %1% conforme legislação.").arg(Decimal2(exigido)));

  const double soma = Numero("GLP") + Numero("GNN") + Numero("GNI");
  if (anpAparado == QLatin1String("210203001")) {
    if (std::fabs(soma - 100) > 0.01)
      Adicionar(QStringLiteral("Soma GLP+GNn+GNi deve ser 100,00 (atual: %1). A Sefaz rejeita (855) se diferente.")
                    .arg(Decimal2(soma)));
    if (Numero("FATOR_CONV_TRIBUTAVEL") <= 0)
      Adicionar(QStringLiteral("GLP exige Fator de conversao da unidade tributavel (KG) maior que zero (ex.: botijao "
                               "P13=13, P5=5, P45=45). qBCMono (base do ICMS monofasico) = quantidade x fator."));
  } else if (soma > 0) {
    Adicionar(QStringLiteral("Percentuais GLP/GNn/GNi sao exclusivos do GLP (ANP 210203001). Para este produto deixe "
                             "os tres zerados (a Sefaz rejeita 461 se informados)."));
  }
}

void TValidadorProdutoFiscal::ValidarICMS() {
  if (!Fiscal()) return;
  const QString cst = DigitosFinais(Texto("CSTICMS"), 2);
  const QString csosn = DigitosFinais(Texto("CSOSN"), 3);
  const auto msgCSOSN = [&] {
    Adicionar(QStringLiteral("CSOSN inválido: ") + dq + csosn + dq + QStringLiteral(". Valores aceitos: ") + kListaCSOSN);
  };
  const auto msgCST = [&] {
    Adicionar(QStringLiteral("CST ICMS inválido: ") + dq + cst + dq + QStringLiteral(". Valores aceitos: ") + kListaCST);
  };
  if (Simples()) {
    if (csosn.isEmpty())
      Adicionar(QStringLiteral("Empresa no Simples Nacional/MEI (CRT=%1). CSOSN é obrigatório para emissão de NFe/NFCe.")
                    .arg(FCRT));
    else if (!CSOSNValido(csosn))
      msgCSOSN();
    if (!cst.isEmpty() && !CSTICMSValido(cst)) msgCST();
  } else if (FCRT == 3) {
    if (cst.isEmpty())
      Adicionar(QStringLiteral("Empresa no Regime Normal/Lucro Real/Presumido (CRT=3). CST ICMS é obrigatório para "
                               "emissão de NFe/NFCe."));
    else if (!CSTICMSValido(cst))
      msgCST();
    if (!csosn.isEmpty() && !CSOSNValido(csosn)) msgCSOSN();
  } else {
    Adicionar(QStringLiteral("CRT da empresa = %1 não reconhecido. Esperado 1, 2, 3 ou 4. Verifique cadastro da empresa.")
                  .arg(FCRT));
  }
}

void TValidadorProdutoFiscal::ValidarNaturezaReceita() {
  if (!Fiscal() || FCRT != 3) return;
  if (!CSTPisCofinsExigeNatRec(Texto("CSTS"))) return;
  if (AparaControle(Texto("NAT_REC_PIS")).isEmpty() || AparaControle(Texto("NAT_REC_COFINS")).isEmpty())
    Adicionar(QStringLiteral("CST PIS/COFINS de saída = ") + dq + AparaControle(Texto("CSTS")) + dq +
              QStringLiteral(" exige NAT_REC_PIS e NAT_REC_COFINS preenchidos para o SPED Contribuições "
                             "(F550/M410/M810). Consulte o botão ") +
              dq + QStringLiteral("?") + dq +
              QStringLiteral(" ao lado dos campos NAT_REC (Tabelas 4.3.10 a 4.3.16 do Guia EFD-Contribuições)."));
}

void TValidadorProdutoFiscal::ValidarPrecoVenda() {
  if (Numero("PR_VENDA") > 0) return;
  const double custo = Numero("PR_CUSTO");
  const double margem = Numero("MARGEM");
  if (custo > 0 && margem > 0) {
    const double custoFinal = Arredonda2(custo + custo * Numero("PERC_CUSTO") / 100);
    const double preco = Arredonda2(custoFinal + margem * custoFinal / 100);
    if (preco > 0) return;
  }
  Adicionar(QStringLiteral("Preço de venda é obrigatório. Informe um valor > 0 ou preencha custo e margem para cálculo "
                           "automático."));
}

void TValidadorProdutoFiscal::ValidarCEST() {
  if (!Fiscal()) return;
  bool st = false;
  if (FCRT == 3)
    st = QStringList{"10", "30", "60", "70"}.contains(DigitosFinais(Texto("CSTICMS"), 2));
  else if (Simples())
    st = QStringList{"201", "202", "203"}.contains(DigitosFinais(Texto("CSOSN"), 3));
  if (st && AparaControle(Texto("CEST")).isEmpty())
    Adicionar(QStringLiteral("Operação com Substituição Tributária detectada (CST/CSOSN). O CEST é obrigatório "
                             "(Convênio 92/2015 e NT 2015/003 da Sefaz)."));
}

void TValidadorProdutoFiscal::ValidarOrigem() {
  if (!Fiscal()) return;
  db::Field *f = FDataset.FindField(QStringLiteral("ORIGEM"));
  if (!f || f->IsNull()) return;
  const int origem = f->AsInteger();
  if (origem < 0 || origem > 8)
    Adicionar(QStringLiteral("Origem da mercadoria inválida (%1). Aceitos: 0..8 (0=Nacional, 1=Estrang. Importação "
                             "Direta, 2=Estrang. Mercado Interno, 3=Nacional com 40%-70% conteúdo estrangeiro, "
                             "4=Processo produtivo básico, 5=Nacional com até 40% conteúdo estrangeiro, 6=Estrang. sem "
                             "similar nacional, 7=Estrang. Mercado Interno sem similar nacional, 8=Nacional com mais de "
                             "70% conteúdo estrangeiro).")
                  .arg(origem));
}

void TValidadorProdutoFiscal::ValidarCSTPisCofins() {
  if (!Fiscal()) return;
  if (DigitosFinais(Texto("CSTS"), 2).isEmpty())
    Adicionar(QStringLiteral("CST de SAÍDA de PIS/COFINS (campo CSTS) é obrigatório para emissão de NFe/NFCe. Use 49 (") +
              dq + QStringLiteral("Outras Operações de Saída") + dq +
              QStringLiteral(") se não houver código mais específico."));
}

void TValidadorProdutoFiscal::ValidarCFOP() {
  if (!Fiscal()) return;
  const QString cfop = AparaControle(Texto("CFOP"));
  const QString cab = QStringLiteral("CFOP ") + dq + cfop + dq;
  if (cfop.isEmpty())
    Adicionar(QStringLiteral("CFOP de saída é obrigatório (operação interna)."));
  else if (cfop.size() != 4)
    Adicionar(cab + QStringLiteral(" inválido: deve ter 4 dígitos."));
  else if (!SoDigitos(cfop))
    Adicionar(cab + QStringLiteral(" inválido: deve conter apenas números."));
  else if (!QStringLiteral("123567").contains(cfop.at(0)))
    Adicionar(cab + QStringLiteral(" inicia com dígito inválido. Entrada: 1/2/3. Saída interna: 5. Interestadual: 6. "
                                   "Exportação: 7."));
}

void TValidadorProdutoFiscal::ValidarInterestadual() {
  if (!Fiscal()) return;
  const QString cfop = AparaControle(Texto("CFOP_EXTERNO"));
  if (cfop.isEmpty()) return;
  const QString cab = QStringLiteral("CFOP externo ") + dq + cfop + dq;
  if (cfop.size() != 4)
    Adicionar(cab + QStringLiteral(" inválido: deve ter 4 dígitos."));
  else if (!SoDigitos(cfop))
    Adicionar(cab + QStringLiteral(" inválido: deve conter apenas números."));
  const QString cst = DigitosFinais(Texto("CST_EXTERNO"), 2);
  const QString csosn = DigitosFinais(Texto("CSOSN_EXTERNO"), 3);
  const auto msgCSOSN = [&] {
    Adicionar(QStringLiteral("CSOSN externo inválido: ") + dq + csosn + dq + QStringLiteral(". Valores aceitos: ") +
              kListaCSOSN);
  };
  const auto msgCST = [&] {
    Adicionar(QStringLiteral("CST ICMS externo inválido: ") + dq + cst + dq + QStringLiteral(". Valores aceitos: ") +
              kListaCST);
  };
  if (Simples()) {
    if (csosn.isEmpty())
      Adicionar(cab + QStringLiteral(" preenchido, mas CSOSN externo está vazio. Como a empresa é Simples Nacional/MEI "
                                     "(CRT=%1), o CSOSN da operação interestadual é obrigatório.")
                          .arg(FCRT));
    else if (!CSOSNValido(csosn))
      msgCSOSN();
    if (!cst.isEmpty() && !CSTICMSValido(cst)) msgCST();
  } else if (FCRT == 3) {
    if (cst.isEmpty())
      Adicionar(cab + QStringLiteral(" preenchido, mas CST ICMS externo está vazio. Como a empresa é Regime Normal "
                                     "(CRT=3), o CST da operação interestadual é obrigatório."));
    else if (!CSTICMSValido(cst))
      msgCST();
    if (!csosn.isEmpty() && !CSOSNValido(csosn)) msgCSOSN();
  }
}

void TValidadorProdutoFiscal::ValidarReformaClassificacao() {
  if (AparaControle(Texto("CCLASSTRIB")).isEmpty())
    Adicionar(QStringLiteral("Classificação Tributária (cClassTrib) está vazia. Selecione uma classificação da tabela "
                             "oficial CCLASSTRIB_OFICIAL na aba Reforma."));
  if (AparaControle(Texto("CST_IBS_CBS")).isEmpty())
    Adicionar(QStringLiteral("CST IBS/CBS está vazio. A NFe pós-Reforma exige um CST para o grupo gIBSCBS no XML "
                             "(default ") +
              dq + QStringLiteral("000") + dq + QStringLiteral(" = Tributação Integral)."));
}

void TValidadorProdutoFiscal::ValidarMonofasico() {
  const QString flag = AparaControle(Texto("IND_MONOFASICO_IBSCBS"));
  const QString classe = AparaControle(Texto("CCLASSTRIB"));
  const bool marcado = flag == QLatin1String("S");
  if (classe.startsWith(QLatin1String("620")) && !marcado)
    Adicionar(QStringLiteral("Classificacao Tributaria ") + dq + classe + dq +
              QStringLiteral(" e monofasica (CST 620), mas o produto nao esta marcado como Monofasico IBS/CBS. Marque "
                             "o indicador e preencha os dados ad-rem, ou troque o cClassTrib."));
  if (!marcado) return;
  if (!classe.isEmpty() && !classe.startsWith(QLatin1String("620")))
    Adicionar(QStringLiteral("Produto marcado como Monofasico IBS/CBS, porem a Classificacao Tributaria ") + dq + classe +
              dq +
              QStringLiteral(" nao e do grupo 620 (monofasico). Na emissao o cClassTrib prevalece e o regime monofasico "
                             "NAO sera aplicado."));
  if (AparaControle(Texto("CST_IBSCBS_MONO")).isEmpty())
    Adicionar(QStringLiteral("Produto marcado como Monofásico IBS/CBS exige CST_IBSCBS_MONO preenchido (códigos da "
                             "Tabela NT 2025.002)."));
  if (Numero("QTD_BC_MONO") <= 0)
    Adicionar(QStringLiteral("Produto Monofásico IBS/CBS exige QTD_BC_MONO > 0 (quantidade da base de cálculo "
                             "monofásica, em unidades tributáveis)."));
  if (Numero("AD_REM_IBS_UF") <= 0 && Numero("AD_REM_IBS_MUN") <= 0 && Numero("AD_REM_CBS") <= 0)
    Adicionar(QStringLiteral("Produto Monofásico IBS/CBS exige ao menos um ad-rem (R$/UN) maior que zero: IBS UF, IBS "
                             "Municipal ou CBS."));
}

void TValidadorProdutoFiscal::ValidarDevolucao() {
  const QString cst = AparaControle(Texto("CST_IBS_DEVOL"));
  if (cst.isEmpty()) return;
  const QString cfop = AparaControle(Texto("CFOP_DEVOLUCAO"));
  const QString cab = QStringLiteral("CFOP de Devolução ") + dq + cfop + dq;
  if (cfop.isEmpty())
    Adicionar(QStringLiteral("CST IBS Devolução preenchido (") + dq + cst + dq +
              QStringLiteral("), porém CFOP de Devolução está vazio. Informe um CFOP para que a NFe de devolução possa "
                             "ser emitida."));
  else if (cfop.size() != 4)
    Adicionar(cab + QStringLiteral(" inválido: deve ter 4 dígitos."));
  else if (!SoDigitos(cfop))
    Adicionar(cab + QStringLiteral(" deve conter apenas números."));
  else if (!QStringLiteral("12356").contains(cfop.at(0)))
    Adicionar(cab + QStringLiteral(" tem 1º dígito inválido. CFOPs de devolução começam com 1/2/3 (entrada) ou 5/6 "
                                   "(saída)."));
}

void TValidadorProdutoFiscal::ValidarExportacao() {
  const QString cfop = AparaControle(Texto("CFOP"));
  if (cfop.size() == 4 && cfop.startsWith(QLatin1Char('7')) && AparaControle(Texto("CST_IBS_EXTERIOR")).isEmpty())
    Adicionar(QStringLiteral("CFOP de saída ") + dq + cfop + dq +
              QStringLiteral(" indica exportação, mas CST IBS Exterior está vazio. NFe de exportação pós-Reforma exige "
                             "o grupo gIBSExt com CST específico."));
}

void TValidadorProdutoFiscal::ValidarSeletivo() {
  if (Numero("ALIQ_IS") <= 0) return;
  const QString comercial = AparaControle(Texto("UNIDADE"));
  const QString tributavel = AparaControle(Texto("UNIDADE_TRIBUTAVEL"));
  if (tributavel.isEmpty()) return;
  const double fator = Numero("FATOR_CONV_TRIBUTAVEL");
  if (comercial.compare(tributavel, Qt::CaseInsensitive) == 0) {
    if (fator != 1 && fator != 0) {
      // "0.####": up to four decimals, no trailing zeros.
      QString f = QString::number(fator, 'f', 4);
      while (f.endsWith(QLatin1Char('0'))) f.chop(1);
      if (f.endsWith(QLatin1Char('.'))) f.chop(1);
      f.replace(QLatin1Char('.'), QLatin1Char(','));
      Adicionar(QStringLiteral("Unidade comercial igual à tributável (") + dq + comercial + dq +
                QStringLiteral("), porém fator de conversão é ") + f +
                QStringLiteral(". Deve ser 1 quando as unidades são iguais."));
    }
  } else if (fator <= 0) {
    Adicionar(QStringLiteral("Unidade tributável ") + dq + tributavel + dq + QStringLiteral(" diferente da comercial ") +
              dq + comercial + dq +
              QStringLiteral(", mas fator de conversão é zero ou negativo. Informe um fator > 0."));
  }
}
