#include "core/rotinas.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "support/tempdir.h"

#include "qtprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(Rotinas, SoLetrasNumerosKeepsAsciiLettersUpperCasedAndDigits) {
  const struct {
    QString texto, esperado;
  } casos[] = {
      {QStringLiteral("Ação 12-b"), QStringLiteral("AO12B")},
      {QStringLiteral("12.345.678/0001-90"), QStringLiteral("12345678000190")},
      {QStringLiteral("azAZ09"), QStringLiteral("AZAZ09")},
      {QStringLiteral("ÉÇü ñ ß ²"), QString()},
      {QString(), QString()},
  };
  for (const auto &c : casos)
    EXPECT_EQ(SoLetrasNumeros(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(Rotinas, SeTextoAndPastaExecutavel) {
  EXPECT_EQ(SeTexto(true, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("S"));
  EXPECT_EQ(SeTexto(false, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("N"));
  const QString pasta = PastaExecutavel();
  EXPECT_TRUE(pasta.endsWith(u'/'));
  EXPECT_EQ(QDir(pasta), QDir(QCoreApplication::applicationDirPath()));
}

TEST(Rotinas, LerJSONReadsValuesAtPaths) {
  const QJsonValue json = QJsonDocument::fromJson(R"({"nome":"Loja","n":12,"pi":2.5,"ok":true,"nada":null,
      "end":{"cidade":"Belém","itens":[{"cod":"A"},{"cod":7}]},"obj":{"x":1},"lista":[1,2]})")
                              .object();
  const struct {
    const char *caminho;
    QString esperado;
  } casos[] = {
      {"nome", QStringLiteral("Loja")},
      {"n", QStringLiteral("12")},
      {"pi", QStringLiteral("2.5")},
      {"ok", QStringLiteral("true")},
      {"end.cidade", QStringLiteral("Belém")},
      {"end.itens[0].cod", QStringLiteral("A")},
      {"end.itens[1].cod", QStringLiteral("7")},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(LerJSONTexto(json, QString::fromLatin1(c.caminho)), c.esperado) << c.caminho;
    EXPECT_EQ(LerJSONTextoDef(json, QString::fromLatin1(c.caminho), QStringLiteral("def")), c.esperado) << c.caminho;
  }
  for (const char *ausente : {"nada", "falta", "end.rua", "end.itens[2].cod", "end.itens[x]", "nome.x", "n[0]"}) {
    EXPECT_EQ(LerJSONTextoDef(json, QString::fromLatin1(ausente), QStringLiteral("def")), QStringLiteral("def"))
        << ausente;
    EXPECT_THROW(LerJSONTexto(json, QString::fromLatin1(ausente)), EJSONException) << ausente;
  }
  for (const char *composto : {"obj", "lista", "end.itens"}) {
    EXPECT_THROW(LerJSONTextoDef(json, QString::fromLatin1(composto), QString()), EJSONException) << composto;
    EXPECT_THROW(LerJSONTexto(json, QString::fromLatin1(composto)), EJSONException) << composto;
  }
}

class VersaoTest : public TempDirTest {
protected:
  // A file with a fixed version block somewhere inside, as a Windows program carries it.
  QString arquivoComVersao(int deslocamento, quint16 maior, quint16 menor, quint16 release, quint16 build) {
    QByteArray bytes(deslocamento, 'M');
    uchar bloco[16];
    qToLittleEndian<quint32>(0xFEEF04BD, bloco);
    qToLittleEndian<quint32>(0x00010000, bloco + 4);
    qToLittleEndian<quint32>((quint32(maior) << 16) | menor, bloco + 8);
    qToLittleEndian<quint32>((quint32(release) << 16) | build, bloco + 12);
    bytes.append(reinterpret_cast<const char *>(bloco), 16);
    bytes.append(64, '\0');
    return writeFile(QStringLiteral("prog%1.exe").arg(deslocamento), bytes);
  }
};

TEST_F(VersaoTest, ReadsTheFixedVersionBlockWithTheFlags) {
  const QString arquivo = arquivoComVersao(130, 7, 4, 2, 35);
  const struct {
    bool completa, semPontos;
    QString esperado;
  } casos[] = {
      {true, false, QStringLiteral("7.4.2.35")},
      {true, true, QStringLiteral("74235")},
      {false, false, QStringLiteral("7.4")},
      {false, true, QStringLiteral("74")},
  };
  for (const auto &c : casos)
    EXPECT_EQ(VersaoDoArquivo(arquivo, c.completa, c.semPontos), c.esperado) << c.completa << c.semPontos;
  EXPECT_EQ(VersaoDoArquivo(arquivoComVersao(0, 65535, 0, 1, 65535), true, false), QStringLiteral("65535.0.1.65535"));
  // The running program has no version block here: it answers with the version it was built as.
  const QString programa = QCoreApplication::applicationFilePath();
  EXPECT_EQ(VersaoDoArquivo(programa, true, false), QStringLiteral(TARVENDO_VERSAO));
  EXPECT_EQ(VersaoDoArquivo(programa, true, true), QStringLiteral(TARVENDO_VERSAO).remove(u'.'));
  EXPECT_EQ(VersaoDoArquivo(programa, false, false), QStringLiteral(TARVENDO_VERSAO).section(u'.', 0, 1));
}

TEST_F(VersaoTest, WithoutAVersionBlockAnswers100WhateverTheFlags) {
  const QString semVersao = writeFile(QStringLiteral("texto.txt"), QByteArray(1000, 'x'));
  const QString vazio = writeFile(QStringLiteral("vazio"), QByteArray());
  for (const QString &arquivo : {semVersao, vazio, path(QStringLiteral("nao-existe.exe"))})
    for (bool completa : {false, true})
      for (bool semPontos : {false, true})
        EXPECT_EQ(VersaoDoArquivo(arquivo, completa, semPontos), QStringLiteral("1.0.0")) << arquivo.toStdString();
}

TEST(Rotinas, ConfirmarSimNaoAsksWithTheGivenOrDefaultCaption) {
  const struct {
    QString titulo;
    bool resposta;
    QString tituloMostrado;
  } casos[] = {
      {QStringLiteral("Excluir"), true, QStringLiteral("Excluir")},
      {QStringLiteral("  "), false, QStringLiteral("Confirmar")},
      {QString(), true, QStringLiteral("Confirmar")},
  };
  for (const auto &c : casos) {
    ui::testing::ScriptedMessages script;
    script.answerConfirmation(c.resposta, QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(ConfirmarSimNao(c.titulo, QStringLiteral("Deseja continuar?")), c.resposta);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, c.tituloMostrado);
  }
}

TEST(Rotinas, ArredondarCutsTheCornersOfTheWidget) {
  QWidget painel;
  painel.resize(100, 60);
  ArredondarPainel(&painel, 20);
  const QRegion mascara = painel.mask();
  EXPECT_FALSE(mascara.contains(QPoint(0, 0)));
  EXPECT_FALSE(mascara.contains(QPoint(99, 59)));
  EXPECT_TRUE(mascara.contains(QPoint(50, 30)));
  EXPECT_TRUE(mascara.contains(QPoint(50, 1)));
  QWidget janela;
  janela.resize(200, 100);
  ArredondarForm(&janela, 40);
  EXPECT_FALSE(janela.mask().contains(QPoint(2, 2)));
  EXPECT_TRUE(janela.mask().contains(QPoint(100, 50)));
}

} // namespace
