#include "dfe/nfe/pcnnfe.h"
#include "nfeexemplo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace nfe;

TEST(ModeloNFe, PadroesDeUmDocumentoNovo) {
  const TNFe n;
  EXPECT_EQ(n.infNFe.Versao, 0.0);
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(n.Retirada.cPais, 0);
  EXPECT_TRUE(n.Entrega.xPais.isEmpty());
  EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(n.Ide.tpNF, dfe::tnEntrada);
  EXPECT_EQ(n.Ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(n.Ide.tpEmis, dfe::teNormal);
  EXPECT_FALSE(n.Ide.dEmi.isValid());
  EXPECT_EQ(n.Ide.NFref.Count(), 0);
  EXPECT_EQ(n.autXML.Count(), 0);
  EXPECT_EQ(n.Det.Count(), 0);
  EXPECT_EQ(n.pag.Count(), 0);
  EXPECT_TRUE(n.pag.vTroco.isZero());
  EXPECT_EQ(n.Transp.Vol.Count(), 0);
  EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
  EXPECT_EQ(n.Cobr.Dup.Count(), 0);
  EXPECT_EQ(n.InfAdic.procRef.Count(), 0);
  EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, dfe::RTISSMicroempresaMunicipal);
  EXPECT_EQ(n.agropecuario.guiaTransito.tpGuia, tpgNenhum);
  EXPECT_TRUE(n.procNFe.nProt.isEmpty());

  TDetCollection dets;
  const TDetCollectionItem &item = dets.New();
  EXPECT_EQ(item.Prod.indEscala, ieNenhum);
  EXPECT_EQ(item.Prod.DI.Count(), 0);
  EXPECT_EQ(item.Imposto.ICMS.CST, dfe::cstVazio);
  EXPECT_EQ(item.Imposto.ICMS.CSOSN, dfe::csosnVazio);
  EXPECT_EQ(item.Imposto.ICMS.orig, dfe::oeNacional);
  EXPECT_EQ(item.Imposto.ICMS.indDeduzDeson, dfe::tieNenhum);
  EXPECT_TRUE(item.Imposto.ICMS.vICMS.isZero());
  EXPECT_EQ(item.Imposto.IBSCBS.gIBSCBS.gCBS.vCBS, 0.0);

  TpagCollection pags;
  const TpagCollectionItem &p = pags.New();
  EXPECT_EQ(p.indPag, ipNenhum);
  EXPECT_EQ(p.tPag, fpDinheiro);
  EXPECT_TRUE(p.vPag.isZero());
  EXPECT_GT(int(p.tBand), int(bcOutros)); // none of the brands
}

// A copy of a document with every group filled equals it field by field and
// shares nothing with it: changing or freeing the source leaves it whole.
TEST(ModeloNFe, AssignCopiaFundaDeUmDocumentoCompleto) {
  auto origem = std::make_unique<TNFe>();
  PreencherNFeCompleta(*origem);

  // The filler reached every group: each differs from a fresh one.
  const TNFe vazio;
  EXPECT_FALSE(origem->infNFe == vazio.infNFe);
  EXPECT_FALSE(origem->Ide == vazio.Ide);
  EXPECT_FALSE(origem->Emit == vazio.Emit);
  EXPECT_FALSE(origem->Avulsa == vazio.Avulsa);
  EXPECT_FALSE(origem->Dest == vazio.Dest);
  EXPECT_FALSE(origem->Retirada == vazio.Retirada);
  EXPECT_FALSE(origem->Entrega == vazio.Entrega);
  EXPECT_FALSE(origem->Total == vazio.Total);
  EXPECT_FALSE(origem->Transp == vazio.Transp);
  EXPECT_FALSE(origem->Cobr == vazio.Cobr);
  EXPECT_FALSE(origem->pag == vazio.pag);
  EXPECT_FALSE(origem->infIntermed == vazio.infIntermed);
  EXPECT_FALSE(origem->InfAdic == vazio.InfAdic);
  EXPECT_FALSE(origem->exporta == vazio.exporta);
  EXPECT_FALSE(origem->compra == vazio.compra);
  EXPECT_FALSE(origem->cana == vazio.cana);
  EXPECT_FALSE(origem->infNFeSupl == vazio.infNFeSupl);
  EXPECT_FALSE(origem->signature == vazio.signature);
  EXPECT_FALSE(origem->procNFe == vazio.procNFe);
  EXPECT_FALSE(origem->infRespTec == vazio.infRespTec);
  EXPECT_FALSE(origem->agropecuario == vazio.agropecuario);
  EXPECT_FALSE(origem->infPAA == vazio.infPAA);
  const TDetCollectionItem itemVazio;
  const TDetCollectionItem &item = origem->Det.Items(0);
  EXPECT_FALSE(item.Prod.veicProd == itemVazio.Prod.veicProd);
  EXPECT_FALSE(item.Prod.comb == itemVazio.Prod.comb);
  EXPECT_FALSE(item.Imposto.ICMS == itemVazio.Imposto.ICMS);
  EXPECT_FALSE(item.Imposto.IPI == itemVazio.Imposto.IPI);
  EXPECT_FALSE(item.Imposto.ISSQN == itemVazio.Imposto.ISSQN);
  EXPECT_FALSE(item.Imposto.ISel == itemVazio.Imposto.ISel);
  EXPECT_FALSE(item.Imposto.IBSCBS.gIBSCBSMono == itemVazio.Imposto.IBSCBS.gIBSCBSMono);
  EXPECT_FALSE(item.Imposto.IBSCBS.gCredPresOper == itemVazio.Imposto.IBSCBS.gCredPresOper);
  EXPECT_FALSE(item.Imposto.IBSCBS.gCredPresIBSZFM == itemVazio.Imposto.IBSCBS.gCredPresIBSZFM);

  // The target already holds more references and items than the source.
  TNFe copia;
  for (int i = 0; i < 5; ++i)
    copia.Ide.NFref.New().refNFe = QStringLiteral("velha");
  for (int i = 0; i < 4; ++i)
    copia.Det.New();
  copia.Assign(*origem);
  EXPECT_TRUE(copia == *origem);
  EXPECT_EQ(copia.Ide.NFref.Count(), 2);
  EXPECT_EQ(copia.autXML.Count(), 3);
  EXPECT_EQ(copia.Det.Count(), 2);
  EXPECT_EQ(copia.Det.Items(0).Prod.DI.Items(0).adi.Count(), 2);
  EXPECT_EQ(copia.pag.vTroco, Currency::fromString(QStringLiteral("5")));

  // No list item is shared.
  EXPECT_NE(&copia.Det.Items(0), &origem->Det.Items(0));
  EXPECT_NE(&copia.Det.Items(0).Prod.DI.Items(0).adi.Items(0), &origem->Det.Items(0).Prod.DI.Items(0).adi.Items(0));
  EXPECT_NE(&copia.Ide.NFref.Items(1), &origem->Ide.NFref.Items(1));
  EXPECT_NE(&copia.Transp.Vol.Items(0).Lacres.Items(0), &origem->Transp.Vol.Items(0).Lacres.Items(0));

  copia.Det.Items(0).Prod.DI.Items(0).adi.Items(1).nDraw = QStringLiteral("outro");
  copia.Ide.gCompraGov.refDFeAnt.Items(0).refDFEChave.clear();
  copia.Transp.Vol.Items(0).Lacres.New();
  copia.Emit.EnderEmit.xMun = QStringLiteral("CAMPINAS");
  EXPECT_EQ(origem->Det.Items(0).Prod.DI.Items(0).adi.Items(1).nDraw, "20240000001");
  EXPECT_EQ(origem->Ide.gCompraGov.refDFeAnt.Items(0).refDFEChave, QString(44, QLatin1Char('7')));
  EXPECT_EQ(origem->Transp.Vol.Items(0).Lacres.Count(), 2);
  EXPECT_EQ(origem->Emit.EnderEmit.xMun, "SAO PAULO");
  EXPECT_FALSE(copia == *origem);

  TNFe segunda;
  segunda.Assign(*origem);
  origem.reset();
  EXPECT_EQ(segunda.Det.Items(1).Prod.xProd, "PRODUTO 2");
  EXPECT_EQ(segunda.Ide.NFref.Items(1).RefNF.nNF, 4);
  EXPECT_EQ(segunda.procNFe.nProt, "135240000000001");
}

TEST(ModeloNFe, SubgruposDoIBSCBSSaoObjetosSeparados) {
  TIBSCBS g;
  g.gIBSCBS.gIBSUF.gDif.pDif = 5;
  EXPECT_EQ(g.gIBSCBS.gIBSMun.gDif.pDif, 0.0);
  EXPECT_EQ(g.gIBSCBS.gCBS.gDif.pDif, 0.0);
  TIBSCBS copia;
  copia.Assign(g);
  EXPECT_TRUE(copia == g);
  copia.gIBSCBS.gCBS.gRed.pAliqEfet = 1;
  EXPECT_EQ(g.gIBSCBS.gCBS.gRed.pAliqEfet, 0.0);
}

TEST(ModeloNFe, PagamentosCopiamTrocoEItens) {
  TpagCollection pags;
  pags.vTroco = Currency(5);
  pags.New().vPag = Currency(10);
  pags.New().tPag = fpPagamentoInstantaneo;
  TpagCollection copia;
  copia.New();
  copia.New();
  copia.New();
  copia.Assign(pags);
  EXPECT_EQ(copia.vTroco, Currency(5));
  ASSERT_EQ(copia.Count(), 2);
  EXPECT_TRUE(copia == pags);
  copia.Items(0).vPag = Currency(1);
  EXPECT_EQ(pags.Items(0).vPag, Currency(10));
}

TEST(ModeloNFe, ListasDePosseEIndiceForaDaFaixa) {
  TNFrefCollection refs;
  refs.Add().refNFe = QStringLiteral("a");
  EXPECT_EQ(refs.Count(), 1);
  TNFrefCollectionItem outro;
  outro.refCTe = QStringLiteral("b");
  refs.SetItems(0, outro);
  EXPECT_EQ(refs.Items(0).refCTe, "b");
  EXPECT_TRUE(refs.Items(0).refNFe.isEmpty());
  EXPECT_THROW(refs.Items(1), EListError);
  EXPECT_THROW(refs.Items(-1), EListError);
  refs.Clear();
  EXPECT_EQ(refs.Count(), 0);

  // Setting a group copies into the owned one; the given object stays apart.
  TNFe n;
  {
    TEmit emit;
    emit.xNome = QStringLiteral("X");
    n.Emit = emit;
  }
  EXPECT_EQ(n.Emit.xNome, "X");
}

TEST(ModeloNFe, DescricaoDoCombustivel) {
  const struct {
    const char *codigo;
    const char *descricao;
  } casos[] = {{"02", "02 - GASOLINA"},
               {"2", "02 - GASOLINA"},
               {"18", "18 - GASOLINA/ELETRICO"},
               {"99", "99"},
               {"GNV", "GNV"},
               {"", ""}};
  for (const auto &caso : casos) {
    TveicProd v;
    v.tpComb = QLatin1String(caso.codigo);
    EXPECT_EQ(v.CombDescricao(), QLatin1String(caso.descricao)) << caso.codigo;
  }
}
