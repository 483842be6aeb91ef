#include "fakebanco.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fakes {

FakeBanco::FakeBanco() {
  server_.handle("POST", QStringLiteral("/cobranca/v2/boletos"),
                 [this](const RecordedRequest &r) { return responde(r); });
}

QString FakeBanco::url() const { return server_.url(QStringLiteral("/cobranca/v2/boletos")); }

FakeAnswer FakeBanco::responde(const RecordedRequest &r) {
  const QJsonObject o = QJsonDocument::fromJson(r.body).object();
  QJsonArray rejeicoes;
  const QString doc = o.value("pagador").toObject().value("cpfCnpj").toString();
  if (doc.isEmpty())
    rejeicoes.append(QJsonObject{{"campo", "pagador.cpfCnpj"},
                                 {"codigo", "400"},
                                 {"versao", "1.2"},
                                 {"mensagem", "CPF/CNPJ do pagador obrigatorio"},
                                 {"ocorrencia", "1"},
                                 {"valor", ""}});
  if (o.value("valor").toString().toDouble() <= 0)
    rejeicoes.append(QJsonObject{{"campo", "valor"},
                                 {"codigo", "401"},
                                 {"versao", "1.2"},
                                 {"mensagem", "Valor invalido"},
                                 {"ocorrencia", "2"},
                                 {"valor", o.value("valor").toString()}});
  QJsonObject header{{"versao", o.value("versao").toString()},
                     {"operacao", o.value("operacao").toString()},
                     {"agencia", o.value("beneficiario").toObject().value("agencia").toString()},
                     {"dataHora", "2026-12-31T10:20:30"},
                     {"idProcesso", "P-1"}};
  QJsonObject resposta{{"header", header}};
  int status = 200;
  if (!rejeicoes.isEmpty()) {
    status = 400;
    resposta.insert("codRetorno", "1");
    resposta.insert("msgRetorno", "Titulo rejeitado");
    resposta.insert("rejeicoes", rejeicoes);
  } else {
    const int n = ++registrados_;
    const QString nosso = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    resposta.insert("codRetorno", "0");
    resposta.insert("msgRetorno", "Registrado");
    resposta.insert("controleNegocial",
                    QJsonObject{{"nsu", QString::number(1000 + n)}, {"codRetorno", "0"}, {"retorno", "OK"}});
    resposta.insert("comprovante", QJsonObject{{"data", "2026-12-31"}, {"hora", "10:20:30"}});
    const QString barras = QStringLiteral("07791000000000000000000000000000000000000000").left(44);
    resposta.insert("idBoleto", QJsonObject{{"codigoBarras", barras},
                                            {"linhaDigitavel", "0779.0000"},
                                            {"nossoNumero", nosso},
                                            {"url", QString(QStringLiteral("https://banco.invalid/b/") + nosso)}});
    resposta.insert("titulo", QJsonObject{{"numeroDocumento", o.value("numeroDocumento").toString()},
                                          {"vencimento", o.value("dataVencimento").toString()},
                                          {"valor", o.value("valor").toString()},
                                          {"codigoBarras", barras},
                                          {"carteira", o.value("carteira").toString()},
                                          {"nossoNumero", nosso},
                                          {"especie", o.value("especie").toString()},
                                          {"mensagem", "PAGAVEL EM QUALQUER BANCO"}});
  }
  if (status_ != 0) status = status_;
  return jsonAnswer(QJsonDocument(resposta).toJson(QJsonDocument::Compact), status);
}

} // namespace fakes
