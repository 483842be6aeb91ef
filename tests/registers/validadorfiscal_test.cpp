// The product fiscal validator over a real product row: every rule as rows of
// one table, each a change to a consistent product and the lines it yields.
#include "registers/validadorfiscal.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ValidadorFiscalTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('10063021', 0, 0, 'ARROZ')"));
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('27101259', 0, 0, 'GASOLINA')"));
    q = std::make_unique<db::Query>(conn());
    q->Open(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = -1"));
    novoProduto();
  }
  void novoProduto() {
    q->Append();
    // A consistent product for a Simples Nacional company.
    const QList<QPair<const char *, QVariant>> base = {
        {"CODIGO", 1},          {"DESCRICAO", "ARROZ 5KG"}, {"GRUPO", 1},         {"FK_MARCA", 1},
        {"UNIDADE", "UN"},      {"NCM", "10063021"},        {"PR_VENDA", 25.9},   {"EFISCAL", "S"},
        {"COMBUSTIVEL", "N"},   {"CSOSN", "102"},           {"CSTS", "49"},       {"CFOP", "5102"},
        {"ORIGEM", 0},          {"CCLASSTRIB", "000001"},   {"CST_IBS_CBS", "000"}};
    for (const auto &c : base) grava(c.first, c.second);
  }
  void grava(const char *campo, const QVariant &v) {
    db::Field &f = q->FieldByName(QLatin1String(campo));
    if (v.isNull())
      f.Clear();
    else if (v.typeId() == QMetaType::Double)
      f.SetAsFloat(v.toDouble());
    else if (v.typeId() == QMetaType::Int)
      f.SetAsInteger(v.toInt());
    else
      f.SetAsString(v.toString());
  }
  QStringList valida(int crt, bool reforma, TVORuNCMs *ncms = nullptr, QString *texto = nullptr) {
    TValidadorProdutoFiscal v(*q, conn(), ncms, crt, reforma);
    QString m;
    const bool ok = v.Validar(m);
    EXPECT_EQ(ok, m.isEmpty());
    EXPECT_EQ(ok, v.Erros().isEmpty());
    if (texto) *texto = m;
    return v.Erros();
  }
  std::unique_ptr<db::Query> q;
};

const QString kCSOSN = QStringLiteral("101, 102, 103, 201, 202, 203, 300, 400, 500, 900.");
const QString kCST = QStringLiteral("00, 02, 10, 15, 20, 30, 40, 41, 50, 51, 53, 60, 61, 70, 90 "
                                    "(02/15/53/61=combustivel monofasico).");
const QString kPreco = QStringLiteral(
    "Preço de venda é obrigatório. Informe um valor > 0 ou preencha custo e margem para cálculo automático.");

struct Caso {
  const char *nome;
  int crt;
  bool reforma;
  QList<QPair<const char *, QVariant>> mudancas;
  QStringList linhas;
};

TEST_F(ValidadorFiscalTest, EachRuleYieldsItsLines) {
  const QVariant nulo;
  const Caso casos[] = {
      {"consistente", 1, true, {}, {}},
      {"basicos", 1, false, {{"DESCRICAO", " \t"}, {"GRUPO", 0}, {"FK_MARCA", nulo}, {"UNIDADE", ""}},
       {"Descrição do produto é obrigatória.",
        "Grupo é obrigatório. Selecione (ou cadastre) um grupo para o produto.",
        "Marca é obrigatória. Selecione (ou cadastre) uma marca para o produto.", "Unidade de medida é obrigatória."}},
      {"ncm vazio", 1, false, {{"NCM", ""}}, {"NCM deve conter exatamente 8 dígitos.", "NCM não informado."}},
      {"ncm letras", 1, false, {{"NCM", "1006A021"}}, {"NCM deve conter apenas números."}},
      {"ncm zeros", 1, false, {{"NCM", "00000000"}}, {"NCM inválido (00000000)."}},
      {"ncm com espaco", 1, false, {{"NCM", " 1006302"}}, {"NCM deve conter apenas números."}},
      {"ncm inexistente", 1, false, {{"NCM", "99999999"}},
       {"NCM \"99999999\" não existe ou está inativo (consultado em IBPT local e SISCOMEX)."}},
      {"nao fiscal so regras basicas", 0, true, {{"EFISCAL", "N"}, {"CSOSN", ""}, {"CFOP", "9"}, {"CSTS", ""}}, {}},
      {"monofasico sem combustivel", 1, false, {{"CSTICMS", "0.61"}},
       {"Produto com CST monofasico (\"61\") ou codigo ANP informado, mas o campo \"Combustivel\" NAO esta marcado. "
        "Marque \"Combustivel\" para o sistema gerar o grupo <comb> e o ICMS monofasico (sem isso a Sefaz rejeita 660: "
        "CFOP de combustivel e nao informado grupo de combustivel)."}},
      {"combustivel sem anp", 1, false, {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}},
       {"Código ANP obrigatório para combustível.", "ANP inválido para validação de gasolina."}},
      {"combustivel ncm fora do 27", 1, false, {{"COMBUSTIVEL", "S"}, {"PBIO", 200.0}},
       {"Código ANP obrigatório para combustível.", "NCM incompatível com combustível. Deve iniciar com 27."}},
      {"anp sem exigencia", 1, false, {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102004"}}, {}},
      {"anp 25 com 27", 1, false,
       {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102005"}, {"PBIO", 27.0}},
       {"PBIO para este produto deve ser 25,00% conforme legislação."}},
      {"anp 27 com 27", 1, false, {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102001"}, {"PBIO", 27.0}},
       {}},
      {"anp 27 com 26,5", 1, false,
       {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102001"}, {"PBIO", 26.5}},
       {"PBIO para este produto deve ser 27,00% conforme legislação."}},
      {"pbio acima de 100", 1, false, {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102004"}, {"PBIO", 150.0}},
       {"PBIO deve estar entre 0 e 100."}},
      {"glp soma e fator", 1, false,
       {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "210203001"}, {"GLP", 60.0}, {"GNN", 30.0}},
       {"Soma GLP+GNn+GNi deve ser 100,00 (atual: 90,00). A Sefaz rejeita (855) se diferente.",
        "GLP exige Fator de conversao da unidade tributavel (KG) maior que zero (ex.: botijao P13=13, P5=5, P45=45). "
        "qBCMono (base do ICMS monofasico) = quantidade x fator."}},
      {"glp em outro combustivel", 1, false,
       {{"COMBUSTIVEL", "S"}, {"NCM", "27101259"}, {"ANP", "320102004"}, {"GNI", 5.0}},
       {"Percentuais GLP/GNn/GNi sao exclusivos do GLP (ANP 210203001). Para este produto deixe os tres zerados (a "
        "Sefaz rejeita 461 se informados)."}},
      {"simples sem csosn", 2, false, {{"CSOSN", ""}, {"CSTICMS", "99"}},
       {"Empresa no Simples Nacional/MEI (CRT=2). CSOSN é obrigatório para emissão de NFe/NFCe.",
        "CST ICMS inválido: \"99\". Valores aceitos: " + kCST}},
      {"simples csosn 0102 e valido", 4, false, {{"CSOSN", "0102"}}, {}},
      {"simples csosn invalido", 1, false, {{"CSOSN", "104"}}, {"CSOSN inválido: \"104\". Valores aceitos: " + kCSOSN}},
      {"normal sem cst", 3, false, {{"CSOSN", "999"}},
       {"Empresa no Regime Normal/Lucro Real/Presumido (CRT=3). CST ICMS é obrigatório para emissão de NFe/NFCe.",
        "CSOSN inválido: \"999\". Valores aceitos: " + kCSOSN}},
      {"normal cst 0.60 sem cest", 3, false, {{"CSTICMS", "0.60"}, {"CSOSN", ""}},
       {"Operação com Substituição Tributária detectada (CST/CSOSN). O CEST é obrigatório (Convênio 92/2015 e NT "
        "2015/003 da Sefaz)."}},
      {"simples 500 sem cest passa", 1, false, {{"CSOSN", "500"}}, {}},
      {"simples 201 sem cest", 1, false, {{"CSOSN", "201"}},
       {"Operação com Substituição Tributária detectada (CST/CSOSN). O CEST é obrigatório (Convênio 92/2015 e NT "
        "2015/003 da Sefaz)."}},
      {"crt desconhecido", 5, false, {{"CFOP_EXTERNO", "6102"}},
       {"CRT da empresa = 5 não reconhecido. Esperado 1, 2, 3 ou 4. Verifique cadastro da empresa."}},
      {"natureza da receita", 3, false, {{"CSTICMS", "00"}, {"CSTS", "04"}, {"NAT_REC_PIS", "101"}},
       {"CST PIS/COFINS de saída = \"04\" exige NAT_REC_PIS e NAT_REC_COFINS preenchidos para o SPED Contribuições "
        "(F550/M410/M810). Consulte o botão \"?\" ao lado dos campos NAT_REC (Tabelas 4.3.10 a 4.3.16 do Guia "
        "EFD-Contribuições)."}},
      {"natureza nao vale no simples", 1, false, {{"CSTS", "04"}}, {}},
      {"preco por custo sem margem", 1, false, {{"PR_VENDA", 0.0}, {"PR_CUSTO", 10.0}}, {kPreco}},
      {"preco por custo e margem", 1, false, {{"PR_VENDA", 0.0}, {"PR_CUSTO", 10.0}, {"MARGEM", 1.0}}, {}},
      {"origem fora", 1, false, {{"ORIGEM", 9}},
       {"Origem da mercadoria inválida (9). Aceitos: 0..8 (0=Nacional, 1=Estrang. Importação Direta, 2=Estrang. "
        "Mercado Interno, 3=Nacional com 40%-70% conteúdo estrangeiro, 4=Processo produtivo básico, 5=Nacional com até "
        "40% conteúdo estrangeiro, 6=Estrang. sem similar nacional, 7=Estrang. Mercado Interno sem similar nacional, "
        "8=Nacional com mais de 70% conteúdo estrangeiro)."}},
      {"origem nula passa", 1, false, {{"ORIGEM", nulo}}, {}},
      {"csts vazio", 1, false, {{"CSTS", " . "}},
       {"CST de SAÍDA de PIS/COFINS (campo CSTS) é obrigatório para emissão de NFe/NFCe. Use 49 (\"Outras Operações "
        "de Saída\") se não houver código mais específico."}},
      {"cfop vazio", 1, false, {{"CFOP", ""}}, {"CFOP de saída é obrigatório (operação interna)."}},
      {"cfop curto", 1, false, {{"CFOP", "510"}}, {"CFOP \"510\" inválido: deve ter 4 dígitos."}},
      {"cfop letras", 1, false, {{"CFOP", "51A2"}}, {"CFOP \"51A2\" inválido: deve conter apenas números."}},
      {"cfop digito", 1, false, {{"CFOP", "4102"}},
       {"CFOP \"4102\" inicia com dígito inválido. Entrada: 1/2/3. Saída interna: 5. Interestadual: 6. Exportação: 7."}},
      {"interestadual simples", 1, false, {{"CFOP_EXTERNO", "61"}, {"CST_EXTERNO", "77"}},
       {"CFOP externo \"61\" inválido: deve ter 4 dígitos.",
        "CFOP externo \"61\" preenchido, mas CSOSN externo está vazio. Como a empresa é Simples Nacional/MEI (CRT=1), o "
        "CSOSN da operação interestadual é obrigatório.",
        "CST ICMS externo inválido: \"77\". Valores aceitos: " + kCST}},
      {"interestadual normal", 3, false,
       {{"CSTICMS", "00"}, {"CSOSN", ""}, {"CFOP_EXTERNO", "6102"}, {"CSOSN_EXTERNO", "105"}},
       {"CFOP externo \"6102\" preenchido, mas CST ICMS externo está vazio. Como a empresa é Regime Normal (CRT=3), o "
        "CST da operação interestadual é obrigatório.",
        "CSOSN externo inválido: \"105\". Valores aceitos: " + kCSOSN}},
      {"reforma vazia", 1, true, {{"CCLASSTRIB", ""}, {"CST_IBS_CBS", nulo}},
       {"Classificação Tributária (cClassTrib) está vazia. Selecione uma classificação da tabela oficial "
        "CCLASSTRIB_OFICIAL na aba Reforma.",
        "CST IBS/CBS está vazio. A NFe pós-Reforma exige um CST para o grupo gIBSCBS no XML (default \"000\" = "
        "Tributação Integral)."}},
      {"reforma desligada", 1, false, {{"CCLASSTRIB", ""}, {"CST_IBS_CBS", nulo}}, {}},
      {"classe 620 sem indicador", 1, true, {{"CCLASSTRIB", "620001"}},
       {"Classificacao Tributaria \"620001\" e monofasica (CST 620), mas o produto nao esta marcado como Monofasico "
        "IBS/CBS. Marque o indicador e preencha os dados ad-rem, ou troque o cClassTrib."}},
      {"indicador sem dados", 1, true, {{"IND_MONOFASICO_IBSCBS", "S"}},
       {"Produto marcado como Monofasico IBS/CBS, porem a Classificacao Tributaria \"000001\" nao e do grupo 620 "
        "(monofasico). Na emissao o cClassTrib prevalece e o regime monofasico NAO sera aplicado.",
        "Produto marcado como Monofásico IBS/CBS exige CST_IBSCBS_MONO preenchido (códigos da Tabela NT 2025.002).",
        "Produto Monofásico IBS/CBS exige QTD_BC_MONO > 0 (quantidade da base de cálculo monofásica, em unidades "
        "tributáveis).",
        "Produto Monofásico IBS/CBS exige ao menos um ad-rem (R$/UN) maior que zero: IBS UF, IBS Municipal ou CBS."}},
      {"monofasico completo", 1, true,
       {{"IND_MONOFASICO_IBSCBS", "S"}, {"CCLASSTRIB", "620002"}, {"CST_IBSCBS_MONO", "620"}, {"QTD_BC_MONO", 1.0},
        {"AD_REM_CBS", 0.5}},
       {}},
      {"devolucao sem cfop", 1, true, {{"CST_IBS_DEVOL", "000"}},
       {"CST IBS Devolução preenchido (\"000\"), porém CFOP de Devolução está vazio. Informe um CFOP para que a NFe de "
        "devolução possa ser emitida."}},
      {"devolucao digito", 1, true, {{"CST_IBS_DEVOL", "000"}, {"CFOP_DEVOLUCAO", "7201"}},
       {"CFOP de Devolução \"7201\" tem 1º dígito inválido. CFOPs de devolução começam com 1/2/3 (entrada) ou 5/6 "
        "(saída)."}},
      {"exportacao", 1, true, {{"CFOP", "7102"}},
       {"CFOP de saída \"7102\" indica exportação, mas CST IBS Exterior está vazio. NFe de exportação pós-Reforma "
        "exige o grupo gIBSExt com CST específico."}},
      {"seletivo unidades iguais", 1, true,
       {{"ALIQ_IS", 2.0}, {"UNIDADE_TRIBUTAVEL", "un"}, {"FATOR_CONV_TRIBUTAVEL", 2.5}},
       {"Unidade comercial igual à tributável (\"UN\"), porém fator de conversão é 2,5. Deve ser 1 quando as "
        "unidades são iguais."}},
      {"seletivo unidades diferentes", 1, true, {{"ALIQ_IS", 2.0}, {"UNIDADE_TRIBUTAVEL", "KG"}},
       {"Unidade tributável \"KG\" diferente da comercial \"UN\", mas fator de conversão é zero ou negativo. Informe "
        "um fator > 0."}},
      {"seletivo sem unidade tributavel", 1, true, {{"ALIQ_IS", 2.0}}, {}},
  };
  q->Cancel();
  for (const Caso &c : casos) {
    novoProduto();
    for (const auto &m : c.mudancas) grava(m.first, m.second);
    EXPECT_EQ(valida(c.crt, c.reforma), c.linhas) << c.nome;
    q->Cancel();
  }
}

TEST_F(ValidadorFiscalTest, CombinedTextHasTheHeadingABlankLineAndOneBulletPerFinding) {
  grava("DESCRICAO", "");
  grava("UNIDADE", "");
  grava("CFOP", "");
  QString texto;
  ASSERT_EQ(valida(1, false, nullptr, &texto).size(), 3);
  EXPECT_EQ(texto, QStringLiteral("Não foi possível salvar o produto. Corrija os itens abaixo:\r\n\r\n"
                                  "• Descrição do produto é obrigatória.\r\n"
                                  "• Unidade de medida é obrigatória.\r\n"
                                  "• CFOP de saída é obrigatório (operação interna).\r\n"));
}

// The federal list as second source: asked only when IBPT lacks the code, and its failure counts as not found.
TEST_F(ValidadorFiscalTest, FederalListIsAskedAfterIbptAndItsFailureCountsAsNotFound) {
  struct Lista : TVORuNCMs {
    QStringList perguntados;
    bool falha = false;
    bool Validar(const QString &ncm) override {
      perguntados << ncm;
      if (falha) throw std::runtime_error("sem tabela");
      return ncm == QLatin1String("22030000");
    }
  } lista;
  EXPECT_TRUE(valida(1, false, &lista).isEmpty());
  EXPECT_TRUE(lista.perguntados.isEmpty()) << "found in IBPT";
  grava("NCM", "22030000");
  EXPECT_TRUE(valida(1, false, &lista).isEmpty());
  lista.falha = true;
  EXPECT_EQ(valida(1, false, &lista),
            QStringList{"NCM \"22030000\" não existe ou está inativo (consultado em IBPT local e SISCOMEX)."});
  EXPECT_EQ(lista.perguntados, (QStringList{"22030000", "22030000"}));
}

} // namespace
