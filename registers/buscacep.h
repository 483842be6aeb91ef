#pragma once
// Postal-code lookup over the ViaCEP web service.
#include "servicosweb.h"

#include <QList>
#include <QString>

struct TEnderecoCEP {
  QString CEP;
  QString Tipo_Logradouro; // the service puts the type inside the street; empty then
  QString Logradouro;
  QString Complemento;
  QString Bairro;
  QString Municipio;
  QString UF;
  QString IBGE_Municipio;
};

class TBuscaCEP {
public:
  TBuscaCEP();

  // The addresses of the CEP (any punctuation is ignored); an empty list when
  // the service knows none. Raises an Exception with the reason when the CEP
  // is malformed or the service gives no usable answer, and net::NetError
  // when the transfer fails.
  QList<TEnderecoCEP> BuscarPorCEP(const QString &cep);
  // The addresses of the service's answer body; raises as BuscarPorCEP does
  // for an empty answer or one that is no JSON.
  static QList<TEnderecoCEP> LerResposta(const QByteArray &corpo);

  TServicosWeb Servicos;
};
