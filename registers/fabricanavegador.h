#pragma once
// The embedded browser lives in a plugin of its own (libtarvendo_navegadorweb.so)
// so that Qt WebEngine is loaded when the first HTML report is shown, never at
// start-up. The plugin hands out this factory.
#include <QtPlugin>
#include <memory>

class QObject;
class TNavegadorHtml;

class TFabricaNavegador {
public:
  virtual ~TFabricaNavegador() = default;
  // The browser's helper process is installed and may start.
  virtual bool Disponivel() const = 0;
  virtual std::unique_ptr<TNavegadorHtml> Criar(QObject *dono) = 0;
};

#define TFabricaNavegador_iid "br.com.tarvendo.FabricaNavegador/1"
Q_DECLARE_INTERFACE(TFabricaNavegador, TFabricaNavegador_iid)

// Loads the plugin on the first call (beside the program, else in the build's
// program folder); nullptr, with the reason on stderr, when it cannot be loaded.
TFabricaNavegador *FabricaNavegador();
// The plugin's file that FabricaNavegador tries first.
QString ArquivoPluginNavegador();
