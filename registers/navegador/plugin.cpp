// The plugin's entry: the factory of the Qt WebEngine browser.
#include "navegadorweb.h"
#include "registers/fabricanavegador.h"

#include <QObject>

class TPluginNavegadorWeb : public QObject, public TFabricaNavegador {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID TFabricaNavegador_iid)
  Q_INTERFACES(TFabricaNavegador)
public:
  bool Disponivel() const override { return TNavegadorWeb::Disponivel(); }
  std::unique_ptr<TNavegadorHtml> Criar(QObject *dono) override { return std::make_unique<TNavegadorWeb>(dono); }
};

#include "plugin.moc"
