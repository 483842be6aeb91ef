#pragma once
// The start-up order of the program: one copy per user session, the look and
// title, the central data module, the migrations and their gate, the global
// modules and windows in their fixed order, the message loop.
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QObject;
class TInstanciaUnica;
class TEncerramentoPorSinal;

struct TOpcoesPrograma {
  // The file name the program was started as (names the single-instance lock).
  QString nomeDoPrograma;
  // The earlier build neither runs nor checks the migrations at start-up.
  bool aplicarMigracoes = true;
};

class TPrograma {
public:
  explicit TPrograma(TOpcoesPrograma opcoes);
  ~TPrograma();
  TPrograma(const TPrograma &) = delete;
  TPrograma &operator=(const TPrograma &) = delete;

  // Runs the whole program. The exit code is 0 when it ended normally (or
  // another copy already runs), SaidaComErro when it could not open (no
  // database, migrations pending), else the message loop's own code.
  int Executar();
  static constexpr int SaidaComErro = 1;

  // The global modules and windows created so far, in order of creation.
  QList<QObject *> Criados() const;

  static const QString TituloDoSistema;
  static const QString MensagemJaEmExecucao;

private:
  void Criar(std::unique_ptr<QObject> objeto);
  void Encerrar();

  TOpcoesPrograma opcoes_;
  std::unique_ptr<TEncerramentoPorSinal> sinais_;
  std::unique_ptr<TInstanciaUnica> instancia_;
  std::vector<std::unique_ptr<QObject>> criados_;
};

// The look of the program on this platform, in place of the style "Slate Classico".
void AplicarEstiloSlateClassico();
