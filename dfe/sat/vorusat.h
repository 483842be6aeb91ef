#pragma once
// Start of the SAT / MF-e fiscal receipt device through its vendor library,
// or through a simulator where no device is attached.

#include <QString>

#include <functional>
#include <memory>

namespace sat {

// The calls of the device library that the program uses.
class TBibliotecaSAT {
public:
  virtual ~TBibliotecaSAT() = default;
  // Asks the device whether it is in operation; returns its answer text
  // ("<session>|<code>|<message>|<sefaz code>|<sefaz message>").
  virtual QString ConsultarSAT(int numeroSessao) = 0;
};

// Answers as a SAT in operation does.
class TSimuladorSAT : public TBibliotecaSAT {
public:
  QString ConsultarSAT(int numeroSessao) override;
};

// Loads a device library from a file. Throws Exception with the reason when
// it cannot: a Windows DLL, a missing file, a file that is not a library of
// this system or one without the ConsultarSAT call.
std::unique_ptr<TBibliotecaSAT> CarregarBibliotecaSAT(const QString &caminho);

// Type or library name that selects the simulator.
inline constexpr const char *kSimulador = "SIMULADOR";

class TVORuSAT {
public:
  using Carregador = std::function<std::unique_ptr<TBibliotecaSAT>(const QString &caminho)>;

  TVORuSAT();
  ~TVORuSAT();

  QString Tipo;       // TIPO_SAT_DLL of the workstation ("satNenhum", "satDinamico_cdecl", "SIMULADOR", ...)
  QString CaminhoDLL; // the vendor library file, or "SIMULADOR"
  QString ArqLOG;     // log file; a line with time and message per command (none when empty)
  int NumeroSessao = 0; // 0: a new random session number per command
  // How a library file is loaded; tests give their own.
  Carregador CarregarBiblioteca;

  // Opens the library and asks the device whether it is in operation.
  // Never throws: the reason of a failure is left in RespostaComando().
  void Inicializar();
  void DesInicializar();
  bool Inicializado() const { return inicializado_; }
  QString RespostaComando() const { return resposta_; }

  // Appends a line with the time and the message to ArqLOG.
  void GravaLog(const QString &mensagem) const;

private:
  int proximaSessao();
  std::unique_ptr<TBibliotecaSAT> biblioteca_;
  bool inicializado_ = false;
  QString resposta_;
};

} // namespace sat
