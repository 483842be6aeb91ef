#include "exiberelatorio.h"

#include "platform/report/preview/reportpreview.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QEventLoop>

std::function<void(const report::Document &)> &ExibirRelatorio() {
  static std::function<void(const report::Document &)> exibir = [](const report::Document &doc) {
    auto *janela = new report::ReportPreview(doc, QApplication::activeWindow());
    janela->setWindowFlag(Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->ShowError = [](const QString &texto) { ui::error(texto); };
    janela->showMaximized();
  };
  return exibir;
}
