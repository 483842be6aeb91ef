#include "fabricanavegador.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <cstdio>

// Exported by Qt Gui (declared in its private headers): the context that Qt
// Gui creates at start-up when Qt::AA_ShareOpenGLContexts is set.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

// Qt WebEngine needs the global shared OpenGL context that Qt Gui only makes
// at start-up when asked to; making it at start would load the OpenGL stack
// into every run, so it is made here, just before the browser is loaded, the
// way Qt Gui makes it.
void criarContextoCompartilhado() {
  if (QOpenGLContext::globalShareContext()) return;
  auto *contexto = new QOpenGLContext(QCoreApplication::instance());
  contexto->setFormat(QSurfaceFormat::defaultFormat());
  contexto->create();
  qt_gl_set_global_share_context(contexto);
}

const QString kNomePlugin = QStringLiteral("libtarvendo_navegadorweb.so");

} // namespace

QString ArquivoPluginNavegador() { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + kNomePlugin; }

TFabricaNavegador *FabricaNavegador() {
  static TFabricaNavegador *fabrica = []() -> TFabricaNavegador * {
    QStringList candidatos{ArquivoPluginNavegador()};
#ifdef TARVENDO_PASTA_PROGRAMA
    candidatos.append(QStringLiteral(TARVENDO_PASTA_PROGRAMA "/") + kNomePlugin);
#endif
    for (const QString &arquivo : candidatos) {
      if (!QFileInfo::exists(arquivo)) continue;
      criarContextoCompartilhado();
      // Kept for the rest of the run: the browser's objects come from it.
      auto *carregador = new QPluginLoader(arquivo, QCoreApplication::instance());
      if (auto *f = qobject_cast<TFabricaNavegador *>(carregador->instance())) return f;
      std::fprintf(stderr, "Navegador embutido indisponivel: %s\n", qPrintable(carregador->errorString()));
      return nullptr;
    }
    std::fprintf(stderr, "Navegador embutido indisponivel: %s nao encontrado\n", qPrintable(kNomePlugin));
    return nullptr;
  }();
  return fabrica;
}
