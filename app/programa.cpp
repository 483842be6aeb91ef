#include "programa.h"

#include "consultatransacoessupertef.h"
#include "core/estoque.h"
#include "dadossped.h"
#include "dadosweb.h"
#include "dmcte.h"
#include "dmforte.h"
#include "dmimpressao.h"
#include "dmmdfe.h"
#include "dmnfe.h"
#include "dmpdv.h"
#include "dmsat.h"
#include "dmsupertef.h"
#include "dtmcbr.h"
#include "embalagem.h"
#include "instanciaunica.h"
#include "principal.h"
#include "registers/dmrotinas.h"
#include "sinais.h"
#include "telas.h"

#include "core/dados.h"
#include "core/execute.h"
#include "core/migrador.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

const QString TPrograma::TituloDoSistema = QStringLiteral("Sistema Vorpex");
const QString TPrograma::MensagemJaEmExecucao = QStringLiteral("O sistema já está em execução.");

void AplicarEstiloSlateClassico() {
  if (QStyle *s = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(s);
  QPalette p;
  const QColor slate(0x4a, 0x55, 0x68), slateEscuro(0x2f, 0x37, 0x44), claro(0xe9, 0xec, 0xf1);
  p.setColor(QPalette::Window, claro);
  p.setColor(QPalette::WindowText, slateEscuro);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf5, 0xf8));
  p.setColor(QPalette::Text, slateEscuro);
  p.setColor(QPalette::Button, QColor(0xd5, 0xdb, 0xe3));
  p.setColor(QPalette::ButtonText, slateEscuro);
  p.setColor(QPalette::Highlight, slate);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, claro);
  p.setColor(QPalette::ToolTipText, slateEscuro);
  QApplication::setPalette(p);
}

TPrograma::TPrograma(TOpcoesPrograma opcoes) : opcoes_(std::move(opcoes)) {}

TPrograma::~TPrograma() { Encerrar(); }

QList<QObject *> TPrograma::Criados() const {
  QList<QObject *> r;
  for (const auto &o : criados_)
    r.append(o.get());
  return r;
}

void TPrograma::Criar(std::unique_ptr<QObject> objeto) { criados_.push_back(std::move(objeto)); }

void TPrograma::Encerrar() {
  // Reverse order of creation, as the application frees what it owns.
  while (!criados_.empty())
    criados_.pop_back();
  instancia_.reset();
  sinais_.reset();
  // A reading started for a start-up that ended early is waited for here.
  TMigrador::EsquecerFontesLidas();
}

int TPrograma::Executar() {
  sinais_ = std::make_unique<TEncerramentoPorSinal>();
  instancia_ = std::make_unique<TInstanciaUnica>(opcoes_.nomeDoPrograma);
  if (!instancia_->Adquirir()) {
    instancia_.reset();
    ui::warning(MensagemJaEmExecucao);
    return 0;
  }

  AplicarEstiloSlateClassico();
  QApplication::setApplicationName(TituloDoSistema);
  QApplication::setApplicationDisplayName(TituloDoSistema);

  // The migration check's script is read while the data module connects.
  TMigrador::AnteciparLeitura(TfrmExecute::RecursoMigracoes());
  Criar(std::make_unique<TDados>());
  sinais_->Retomar(); // the database client has installed its own handlers by now
  if (Dados->vFechaPrograma) {
    // The data module has told why; without a database nothing below can run.
    Encerrar();
    return SaidaComErro;
  }

  if (opcoes_.aplicarMigracoes) {
    try {
      TfrmExecute runner; // creating it applies what is pending
    } catch (const std::exception &) {
      // The check below finds what was left pending.
    }
    int qtd = 0;
    if (TfrmExecute::HaPendentes(qtd)) {
      ui::error(QStringLiteral("A atualizacao do banco nao foi concluida. Ainda existem %1 etapa(s) "
                               "pendente(s).\r\n\r\nO sistema nao sera aberto para evitar inconsistencias. Consulte o "
                               "arquivo da pasta Logs ou tente novamente.")
                    .arg(qtd));
      Encerrar();
      return SaidaComErro;
    }
  }

  Criar(std::make_unique<TDadosSped>());
  Criar(std::make_unique<TDadosWeb>());
  Criar(std::make_unique<TDMRotinas>());
  Criar(std::make_unique<TdtmCBR>());
  Criar(std::make_unique<TDMImpressao>());
  Criar(std::make_unique<TdmNFe>());
  Criar(std::make_unique<TDMSat>());
  Criar(std::make_unique<TDmMDFe>());
  Criar(std::make_unique<TdmCTe>());
  Criar(std::make_unique<TdmPDV>());
  Criar(std::make_unique<TDMSuperTEF>());
  Criar(std::make_unique<TDMEstoque>());
  Criar(std::make_unique<TdmForte>());
  RegistrarTelasDoPrograma(); // before the main window builds its menu
  auto principal = std::make_unique<TfrmPrincipal>();
  principal->show();
  Criar(std::move(principal));
  Criar(std::make_unique<TfrmEmbalagem>());
  Criar(std::make_unique<TfrmConsultaTransacoesSuperTEF>());

  int saida = 0;
  // A signal during the start has already left every loop: do not enter the main one.
  if (!sinais_->Solicitado()) saida = QApplication::exec();
  Encerrar();
  return saida;
}
