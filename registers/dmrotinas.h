#pragma once
// The people-register data module: the record a company-register lookup fills
// and the lookup itself.
#include "servicosweb.h"

#include <QObject>
#include <QString>

// What the company-register service tells of a CNPJ.
struct TPessoa {
  QString razao;
  QString fantasia;
  QString logradouro; // street type, a blank and street
  QString numero;
  QString bairro;
  QString municipio;
  QString uf;
  QString cep;
  QString email;
  QString complemento;
  QString situacao;
  QString tipo; // head office or branch
  QString porte;
  QString cnae;
  QString ibge;
  QString telefone;
  QString socioAdministrador; // partners' names, ", " between them

  // Empties every field, the phone included, so that nothing of an earlier
  // company can be taken for this one's.
  void Clear();
};

class QJsonObject;

// The record of the company-register service's answer object. A key the
// record is read from missing from the object raises an Exception naming it.
TPessoa LerPessoaCNPJ(const QJsonObject &o);

class TDMRotinas : public QObject {
  Q_OBJECT
public:
  // Becomes the global DMRotinas; the service addresses come from Banco.ini.
  explicit TDMRotinas(QObject *owner = nullptr);
  ~TDMRotinas() override;

  // Asks the company-register service for the CNPJ (digits only) and fills
  // Pessoa. An empty answer or one that is no JSON object is shown to the
  // person and leaves Pessoa as it was: the answer is false. An answer with an
  // error status is never read as a company: it raises its message. A key the
  // record needs missing from the answer raises an Exception naming it and
  // leaves Pessoa as it was; a failed transfer raises net::NetError.
  bool BuscaCNPJ(const QString &CNPJ);

  TPessoa Pessoa;
  TServicosWeb Servicos;
};

extern TDMRotinas *DMRotinas;
