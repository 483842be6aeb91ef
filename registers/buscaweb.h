#pragma once
// The web price search: a product description turned into a search address
// on one of fifteen shopping and price-comparison sites, opened in the
// user's default browser.
#include "platform/ui/form.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class frmbuscaweb;
}

// The platforms, in the order of the list.
const QStringList &PlataformasBuscaWeb();
// The search address of the text on the platform at that position: every
// blank (leading, trailing and repeated ones too) becomes '+' or '-' as the
// platform wants; characters that would change the address's meaning are
// percent-encoded. Empty for a position outside the list.
QString EnderecoBuscaWeb(int posicao, const QString &texto);

class TFrmBuscaWeb : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmBuscaWeb(QWidget *parent = nullptr);
  ~TFrmBuscaWeb() override;

  void ButtonBuscarClick();
  void SpeedButton1Click();
  void PesquisarNaPlataforma(const QString &texto);

  // Hands the address to the default browser; tests replace it.
  static std::function<void(const QString &)> &AbrirEndereco();

  std::unique_ptr<Ui::frmbuscaweb> ui;
};
