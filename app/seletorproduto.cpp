#include "seletorproduto.h"

#include "parametrosrelatorio.h"

#include "platform/db/query.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TSeletorProduto::TSeletorProduto(QComboBox *cbCodigo, QComboBox *cbRef, QComboBox *cbProduto, db::Connection &conexao,
                                 const QString &rotuloRef, QObject *parent)
    : QObject(parent), cbCodigo_(cbCodigo), cbRef_(cbRef), cbProduto_(cbProduto) {
  PreencheListaIrrestrita(cbCodigo_, conexao,
                          u"SELECT CODIGO, CAST(CODIGO AS VARCHAR(20)) FROM PRODUTO ORDER BY CODIGO"_s, u"0"_s);
  PreencheListaIrrestrita(cbRef_, conexao,
                          u"SELECT CODIGO, REFERENCIA FROM PRODUTO WHERE REFERENCIA IS NOT NULL ORDER BY REFERENCIA"_s,
                          rotuloRef);
  PreencheListaIrrestrita(cbProduto_, conexao, u"SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY TRIM(DESCRICAO)"_s,
                          u"  <todos os produtos>"_s);
  for (QComboBox *cb : {cbCodigo_, cbRef_}) {
    cb->installEventFilter(this);
    if (cb->lineEdit()) cb->lineEdit()->installEventFilter(this);
  }
}

int TSeletorProduto::Produto() const { return CodigoEscolhido(cbProduto_); }

void TSeletorProduto::seleciona(int codigo) {
  for (QComboBox *cb : {cbCodigo_, cbRef_, cbProduto_}) {
    const int i = cb->findData(codigo);
    cb->setCurrentIndex(i >= 0 ? i : 0);
  }
}

void TSeletorProduto::cbCodigoExit() {
  const QString texto = cbCodigo_->currentText().trimmed();
  bool ok = false;
  const int codigo = texto.toInt(&ok);
  seleciona(ok && cbCodigo_->findData(codigo) >= 0 ? codigo : 0);
}

void TSeletorProduto::cbRefExit() {
  const int i = cbRef_->findText(cbRef_->currentText().trimmed(), Qt::MatchFixedString);
  seleciona(i > 0 ? cbRef_->itemData(i).toInt() : 0);
}

bool TSeletorProduto::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == cbCodigo_ || watched == cbCodigo_->lineEdit())
      cbCodigoExit();
    else if (watched == cbRef_ || watched == cbRef_->lineEdit())
      cbRefExit();
  }
  return QObject::eventFilter(watched, event);
}
