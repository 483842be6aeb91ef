#include "dtimagem.h"

#include "seletorimagem.h"
#include "servicosweb.h"

#include "core/status.h"

#include "platform/net/httpclient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

const int kTempoLimiteMs = 15000;

// A picture name that stays inside the picture folder.
QString nomeDeArquivo(const QString &nome) {
  QString r = nome.trimmed();
  r.replace(QRegularExpression(QStringLiteral("[/\\\\:]")), QStringLiteral("_"));
  if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String("..")) r = QStringLiteral("imagem");
  return r;
}

net::HttpResponse baixa(const QString &endereco, const QByteArray &agente = {}) {
  net::HttpClient cliente;
  cliente.setConnectTimeout(5000);
  cliente.setTimeout(kTempoLimiteMs);
  net::HttpRequest pedido(net::HttpMethod::Get, endereco);
  pedido.maxRedirects = 5;
  if (!agente.isEmpty()) pedido.headers.add("User-Agent", agente);
  return cliente.execute(pedido);
}

bool grava(const QString &arquivo, const QByteArray &dados) {
  QFile f(arquivo);
  return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// Only web addresses are fetched: a scraped page never makes us read a local file.
bool enderecoWeb(const QString &endereco) {
  const QString esquema = QUrl(endereco).scheme().toLower();
  return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

// Downloads a candidate to the file; a "data:" picture is written as it comes.
bool baixaPara(const QString &candidato, const QString &arquivo) {
  static const QString kDados = QStringLiteral("data:image/jpeg;base64,");
  if (candidato.startsWith(kDados, Qt::CaseInsensitive))
    return grava(arquivo, QByteArray::fromBase64(candidato.mid(kDados.size()).toLatin1()));
  if (!enderecoWeb(candidato)) return false;
  const net::HttpResponse r = baixa(candidato, "Mozilla/5.0");
  return r.isSuccess() && !r.body.isEmpty() && grava(arquivo, r.body);
}

// The src of every IMG element, in document order.
QStringList enderecosImagens(const QString &pagina) {
  static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression src(QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                      QRegularExpression::CaseInsensitiveOption);
  QStringList r;
  for (auto i = img.globalMatch(pagina); i.hasNext();) {
    const QRegularExpressionMatch m = src.match(i.next().captured(0));
    if (!m.hasMatch()) continue;
    for (int g = 1; g <= 3; ++g)
      if (m.capturedStart(g) >= 0) {
        r << m.captured(g).trimmed();
        break;
      }
  }
  return r;
}

} // namespace

TDTImagem::TDTImagem(QObject *AOwner) : QObject(AOwner) {
  TServicosWeb s;
  s.CarregarDoPrograma();
  UrlCatalogo = s.UrlCatalogoImagens;
  UrlPesquisa = s.UrlPesquisaImagens;
}

TDTImagem::~TDTImagem() = default;

std::function<void(TFrmSeletor &)> &TDTImagem::MostrarSeletor() {
  static std::function<void(TFrmSeletor &)> mostrar = [](TFrmSeletor &f) { f.showModal(); };
  return mostrar;
}

QString TDTImagem::Base64DoArquivo(const QString &arquivo, double *tamanhoKB) {
  if (tamanhoKB) *tamanhoKB = 0;
  const QString extensao = QFileInfo(arquivo).suffix().toLower();
  QByteArray formato = extensao == QLatin1String("jpg") ? QByteArray("jpeg") : extensao.toLatin1();
  QImage imagem;
  if (!imagem.load(arquivo, formato.constData())) {
    // Some sites serve another format under the name.
    if (extensao == QLatin1String("jpg"))
      formato = "png";
    else if (extensao == QLatin1String("png"))
      formato = "bmp";
    else
      return {};
    if (!imagem.load(arquivo, formato.constData())) return {};
  }
  QByteArray dados;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::WriteOnly);
  if (!imagem.save(&buffer, formato.constData())) return {};
  if (tamanhoKB) *tamanhoKB = dados.size() / 1024.0;
  const QString base64 = QString::fromLatin1(dados.toBase64());
  QString r;
  for (int i = 0; i < base64.size(); i += 76) {
    if (i) r += QStringLiteral("\r\n");
    r += base64.mid(i, 76);
  }
  return r;
}

void TDTImagem::Calcular() {
  ImgBase64 = Base64DoArquivo(CaminhoDaImagem, &TamanhoKB);
}

void TDTImagem::Buscar(const QString &Codigo, const QString &Descricao, const QString &NomeDaImagem) {
  std::unique_ptr<TfrmStatus> status;
  if (MostrarBarraStatus) {
    status = std::make_unique<TfrmStatus>();
    status->setWindowTitle(QStringLiteral("Status"));
    status->ShowStatus(QStringLiteral("Aguarde\nPesquisando imagem do produto"));
    QCoreApplication::processEvents();
  }
  ImgBase64.clear();
  TamanhoKB = 0;
  Imagem = QImage();
  QString pasta = CaminhoDaImagem;
  if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
  CaminhoDaImagem = pasta + nomeDeArquivo(NomeDaImagem.isEmpty() ? Codigo : NomeDaImagem) + QStringLiteral(".jpg");
  if (!pasta.isEmpty()) QDir().mkpath(pasta);
  QFile::remove(CaminhoDaImagem);

  QString pagina;
  try {
    if (ConsultarNaCosmos) {
      const net::HttpResponse r =
          baixa(UrlCatalogo + QStringLiteral("/products/") + QString::fromUtf8(QUrl::toPercentEncoding(Codigo.trimmed())));
      const QString inicio = QString::fromUtf8(r.body.left(512)).toLower();
      if (!r.body.isEmpty() && !inicio.contains(QLatin1String("<html")) && !inicio.contains(QLatin1String("404"))) {
        Imagem.loadFromData(r.body);
        if (grava(CaminhoDaImagem, r.body)) Calcular();
        return;
      }
    }
    const QString consulta = QString(Codigo.trimmed() + QStringLiteral(" + ") + Descricao).replace(QLatin1Char(' '), QLatin1Char('+'));
    QUrl url(UrlPesquisa + QStringLiteral("/search"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(consulta, "+")));
    q.addQueryItem(QStringLiteral("tbm"), QStringLiteral("isch"));
    url.setQuery(q);
    pagina = QString::fromLatin1(baixa(url.toString(QUrl::FullyEncoded)).body);
    const QStringList enderecos = enderecosImagens(pagina);
    QString candidato;
    if (enderecos.size() > 1) {
      candidato = enderecos[1];
      if (HabilitaSeletor) {
        TFrmSeletor seletor;
        for (int i = 0; i < enderecos.size(); ++i)
          if (enderecos[i].contains(QLatin1String("http"))) seletor.cdsIMG.append({i + 1, enderecos[i]});
        MostrarSeletor()(seletor);
        candidato = seletor.UrlImagem;
      }
    }
    if (!candidato.isEmpty() && baixaPara(candidato, CaminhoDaImagem) && QFileInfo::exists(CaminhoDaImagem)) {
      Calcular();
      Imagem.load(CaminhoDaImagem);
    }
  } catch (const std::exception &) {
    // The first HTTPS address of the page, when one was fetched.
    static const QRegularExpression https(QStringLiteral("src=\"(https://[^\"]*)\""));
    const QRegularExpressionMatch m = https.match(pagina);
    try {
      if (m.hasMatch() && baixaPara(m.captured(1), CaminhoDaImagem)) {
        Calcular();
        Imagem.load(CaminhoDaImagem);
      }
    } catch (const std::exception &) {
    }
  }
}
