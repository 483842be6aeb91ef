#include "vorusat.h"

#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace sat {

namespace {

// Code of the ConsultarSAT answer of a device in operation.
const QString kEmOperacao = u"08000"_s;

// A vendor library opened with dlopen; its C call answers a static buffer
// owned by the library, which is copied at once.
class TBibliotecaDinamica : public TBibliotecaSAT {
public:
  using FnConsultar = const char *(*)(int);
  TBibliotecaDinamica(void *handle, FnConsultar consultar) : handle_(handle), consultar_(consultar) {}
  ~TBibliotecaDinamica() override { dlclose(handle_); }
  QString ConsultarSAT(int numeroSessao) override {
    const char *r = consultar_(numeroSessao);
    return r ? QString::fromUtf8(r) : QString();
  }

private:
  void *handle_;
  FnConsultar consultar_;
};

} // namespace

QString TSimuladorSAT::ConsultarSAT(int numeroSessao) {
  return QString::number(numeroSessao) + u"|08000|SAT em operação||"_s;
}

std::unique_ptr<TBibliotecaSAT> CarregarBibliotecaSAT(const QString &caminho) {
  if (caminho.trimmed().isEmpty()) throw Exception(u"Caminho da DLL SAT não informado."_s);
  if (caminho.endsWith(u".dll"_s, Qt::CaseInsensitive))
    throw Exception(u"A biblioteca do SAT/MFE é uma DLL do Windows e não pode ser carregada neste sistema: "_s +
                    caminho);
  if (!QFileInfo::exists(caminho)) throw Exception(u"Biblioteca do SAT/MFE não encontrada: "_s + caminho);
  void *h = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!h)
    throw Exception(u"Não foi possível carregar a biblioteca do SAT/MFE: "_s + caminho + u"\r\n"_s +
                    QString::fromLocal8Bit(dlerror()));
  void *fn = dlsym(h, "ConsultarSAT");
  if (!fn) {
    dlclose(h);
    throw Exception(u"A biblioteca do SAT/MFE não possui a função ConsultarSAT: "_s + caminho);
  }
  return std::make_unique<TBibliotecaDinamica>(h, reinterpret_cast<TBibliotecaDinamica::FnConsultar>(fn));
}

TVORuSAT::TVORuSAT() : CarregarBiblioteca(CarregarBibliotecaSAT) {}
TVORuSAT::~TVORuSAT() = default;

int TVORuSAT::proximaSessao() {
  // The device refuses a session number it has just seen: a fresh 6-digit one per command.
  return NumeroSessao > 0 ? NumeroSessao : QRandomGenerator::global()->bounded(100000, 1000000);
}

void TVORuSAT::GravaLog(const QString &mensagem) const {
  if (ArqLOG.isEmpty()) return;
  QFile f(ArqLOG);
  if (!f.open(QIODevice::Append | QIODevice::Text)) return; // the log never stops the device
  f.write((QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss.zzz"_s) + u" - "_s + mensagem + u"\n"_s)
              .toUtf8());
}

void TVORuSAT::DesInicializar() {
  biblioteca_.reset();
  inicializado_ = false;
}

void TVORuSAT::Inicializar() {
  DesInicializar();
  resposta_.clear();
  const bool simulador =
      Tipo.compare(QLatin1String(kSimulador), Qt::CaseInsensitive) == 0 ||
      CaminhoDLL.compare(QLatin1String(kSimulador), Qt::CaseInsensitive) == 0;
  GravaLog(u"Inicializar - Tipo: "_s + Tipo + u" Biblioteca: "_s + CaminhoDLL);
  if (!simulador && (Tipo.isEmpty() || Tipo == QLatin1String("satNenhum"))) {
    resposta_ = u"Nenhum SAT/MFE configurado neste terminal."_s;
    GravaLog(resposta_);
    return;
  }
  try {
    biblioteca_ = simulador ? std::make_unique<TSimuladorSAT>() : CarregarBiblioteca(CaminhoDLL);
    if (!biblioteca_) throw Exception(u"Biblioteca do SAT/MFE não carregada: "_s + CaminhoDLL);
    const int sessao = proximaSessao();
    GravaLog(u"ConsultarSAT("_s + QString::number(sessao) + u")"_s);
    resposta_ = biblioteca_->ConsultarSAT(sessao);
    GravaLog(u"Resposta: "_s + resposta_);
    const QStringList campos = resposta_.split(u'|');
    // The answer belongs to this command only when it carries its session number.
    inicializado_ = campos.size() >= 2 && campos.at(0).trimmed() == QString::number(sessao) &&
                    campos.at(1).trimmed() == kEmOperacao;
  } catch (const std::exception &e) {
    resposta_ = QString::fromUtf8(e.what());
    GravaLog(u"Erro: "_s + resposta_);
  }
  if (!inicializado_) biblioteca_.reset();
}

} // namespace sat
