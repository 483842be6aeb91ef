// Starting the SAT device: the simulator, a real library through dlopen, the
// refusals (no device, Windows DLL, missing or foreign file) and the log.
#include "dfe/sat/vorusat.h"

#include "platform/rtl/exception.h"
#include "support/tempdir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class VORuSATTest : public TempDirTest {};

TEST_F(VORuSATTest, StartsOrRefusesWithTheReason) {
  struct Caso {
    const char *nome;
    QString tipo;
    QString caminho;
    bool inicializado;
    QString resposta; // a regular expression over RespostaComando()
  };
  const QString ausente = path(u"nao_existe.so"_s);
  const QString texto = writeFile(u"texto.so"_s, "not a library");
  const QList<Caso> casos = {
      {"simulator by type", u"SIMULADOR"_s, {}, true, u"^\\d{6}\\|08000\\|SAT em operação\\|\\|$"_s},
      {"simulator by library", u"satDinamico_cdecl"_s, u"simulador"_s, true, u"\\|08000\\|"_s},
      {"library out of service", u"satDinamico_cdecl"_s, QString::fromUtf8(SAT_DEVICE_LIB), false,
       u"^\\d{6}\\|08098\\|SAT bloqueado pelo contribuinte\\|\\|$"_s},
      {"no device", u"satNenhum"_s, {}, false, u"^Nenhum SAT/MFE configurado neste terminal\\.$"_s},
      {"windows dll", u"satDinamico_stdcall"_s, u"C:\\SAT\\SAT.DLL"_s, false,
       u"^A biblioteca do SAT/MFE é uma DLL do Windows e não pode ser carregada neste sistema: C:\\\\SAT\\\\SAT\\.DLL$"_s},
      {"missing library", u"satDinamico_cdecl"_s, ausente, false,
       u"^Biblioteca do SAT/MFE não encontrada: "_s + QRegularExpression::escape(ausente) + u"$"_s},
      {"not a library", u"satDinamico_cdecl"_s, texto, false,
       u"^Não foi possível carregar a biblioteca do SAT/MFE: "_s + QRegularExpression::escape(texto)},
      {"no path", u"satDinamico_cdecl"_s, {}, false, u"^Caminho da DLL SAT não informado\\.$"_s},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    sat::TVORuSAT s;
    s.Tipo = c.tipo;
    s.CaminhoDLL = c.caminho;
    s.Inicializar();
    EXPECT_EQ(s.Inicializado(), c.inicializado);
    EXPECT_TRUE(QRegularExpression(c.resposta).match(s.RespostaComando()).hasMatch())
        << s.RespostaComando().toStdString();
  }
}

TEST_F(VORuSATTest, AnInjectedLibraryIsAskedWithTheSessionNumber) {
  // A device answering another session's number, or an error, is not started.
  // A device that was not started is let go at once: what it was asked is kept outside it.
  struct Dispositivo : sat::TBibliotecaSAT {
    QString modelo;
    QList<int> *sessoes = nullptr;
    QString ConsultarSAT(int n) override {
      *sessoes << n;
      if (modelo.isEmpty()) throw Exception(u"porta ocupada"_s);
      return modelo.contains(u"%1"_s) ? modelo.arg(n) : modelo;
    }
  };
  struct Caso {
    const char *nome;
    QString modelo;
    bool inicializado;
    QString resposta;
  };
  const QList<Caso> casos = {
      {"in operation", u"%1|08000|SAT em operação||"_s, true, u"123456|08000|SAT em operação||"_s},
      {"other session", u"999999|08000|SAT em operação||"_s, false, u"999999|08000|SAT em operação||"_s},
      {"error", {}, false, u"porta ocupada"_s},
      {"garbage", u"%1"_s, false, u"123456"_s},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    sat::TVORuSAT s;
    s.Tipo = u"satDinamico_cdecl"_s;
    s.CaminhoDLL = u"/opt/sat/libsat.so"_s;
    s.NumeroSessao = 123456;
    QList<int> sessoes;
    QString pedido;
    s.CarregarBiblioteca = [&](const QString &caminho) {
      pedido = caminho;
      auto p = std::make_unique<Dispositivo>();
      p->modelo = c.modelo;
      p->sessoes = &sessoes;
      return std::unique_ptr<sat::TBibliotecaSAT>(std::move(p));
    };
    s.Inicializar();
    EXPECT_EQ(pedido, "/opt/sat/libsat.so");
    EXPECT_EQ(s.Inicializado(), c.inicializado);
    EXPECT_EQ(s.RespostaComando(), c.resposta);
    EXPECT_EQ(sessoes, QList<int>{123456});
  }
}

TEST_F(VORuSATTest, TheLogGetsATimedLinePerCommand) {
  sat::TVORuSAT s;
  s.ArqLOG = path(u"SatMFE_log.TXT"_s);
  s.Tipo = u"SIMULADOR"_s;
  s.NumeroSessao = 4321;
  s.Inicializar();
  ASSERT_TRUE(s.Inicializado());
  s.Tipo = u"satDinamico_cdecl"_s;
  s.CaminhoDLL = u"C:\\SAT\\SAT.dll"_s;
  s.Inicializar();
  EXPECT_FALSE(s.Inicializado());

  const QStringList linhas = QString::fromUtf8(readFile(u"SatMFE_log.TXT"_s)).split(u'\n', Qt::SkipEmptyParts);
  const QStringList esperado = {
      u"Inicializar - Tipo: SIMULADOR Biblioteca: "_s,
      u"ConsultarSAT(4321)"_s,
      u"Resposta: 4321|08000|SAT em operação||"_s,
      u"Inicializar - Tipo: satDinamico_cdecl Biblioteca: C:\\SAT\\SAT.dll"_s,
      u"Erro: A biblioteca do SAT/MFE é uma DLL do Windows e não pode ser carregada neste sistema: C:\\SAT\\SAT.dll"_s,
  };
  ASSERT_EQ(linhas.size(), esperado.size()) << linhas.join(u'\n').toStdString();
  const QRegularExpression hora(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} - (.*)$"_s);
  for (int i = 0; i < linhas.size(); ++i) {
    const auto m = hora.match(linhas[i]);
    ASSERT_TRUE(m.hasMatch()) << linhas[i].toStdString();
    EXPECT_EQ(m.captured(1), esperado[i]);
  }
}

} // namespace
