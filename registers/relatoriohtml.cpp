#include "relatoriohtml.h"

#include "visualizadorhtml.h"

#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Cuts spaces and control characters from both ends, as the program's Trim does.
QString trimControle(const QString &s) {
  qsizetype ini = 0, fim = s.size();
  while (ini < fim && s.at(ini).unicode() <= u' ')
    ++ini;
  while (fim > ini && s.at(fim - 1).unicode() <= u' ')
    --fim;
  return s.mid(ini, fim - ini);
}

QString agruparMilhares(const QString &inteiro) {
  QString out;
  const qsizetype n = inteiro.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += u'.';
    out += inteiro.at(i);
  }
  return out;
}

// Number patterns with Brazilian separators. The value is first read to 15
// significant digits and that decimal text is rounded half away from zero,
// so 1.005 shows as 1,01 the way the printed reports always did.
QString formatarNumero(double v, int minDecimais, int maxDecimais, bool agrupar) {
  if (!std::isfinite(v))
    return std::isnan(v) ? QStringLiteral("NAN") : (v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
  const QString e = QString::number(std::abs(v), 'e', 14);
  const qsizetype ePos = e.indexOf(u'e');
  QString digitos = e.left(ePos).remove(u'.');
  qsizetype ponto = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point
  if (ponto <= 0) {
    digitos.prepend(QString(-ponto, u'0'));
    ponto = 0;
  } else if (ponto > digitos.size()) {
    digitos.append(QString(ponto - digitos.size(), u'0'));
  }
  QString todos = digitos.left(ponto + maxDecimais);
  if (todos.size() < ponto + maxDecimais) todos.append(QString(ponto + maxDecimais - todos.size(), u'0'));
  const bool sobe = digitos.size() > ponto + maxDecimais && digitos.at(ponto + maxDecimais) >= u'5';
  if (sobe) {
    qsizetype i = todos.size() - 1;
    for (; i >= 0; --i) {
      if (todos.at(i) == u'9') {
        todos[i] = u'0';
      } else {
        todos[i] = QChar(todos.at(i).unicode() + 1);
        break;
      }
    }
    if (i < 0) {
      todos.prepend(u'1');
      ++ponto;
    }
  }
  QString inteiro = todos.left(ponto);
  QString fracao = todos.mid(ponto);
  while (inteiro.size() > 1 && inteiro.startsWith(u'0'))
    inteiro.remove(0, 1);
  if (inteiro.isEmpty()) inteiro = QStringLiteral("0");
  while (fracao.size() > minDecimais && fracao.endsWith(u'0'))
    fracao.chop(1);
  const auto naoZero = [](QChar c) { return c != u'0'; };
  const bool zero =
      std::none_of(inteiro.cbegin(), inteiro.cend(), naoZero) && std::none_of(fracao.cbegin(), fracao.cend(), naoZero);
  QString out = agrupar ? agruparMilhares(inteiro) : inteiro;
  if (!fracao.isEmpty()) out += u',' + fracao;
  return (v < 0 && !zero ? QStringLiteral("-") : QString()) + out;
}

QString formatoMoeda(double v) { return formatarNumero(v, 2, 2, true); }

} // namespace

TRelatorioHtml::TRelatorioHtml(const QString &aTitulo, const QString &aSubtitulo)
    : TRelatorioHtml(aTitulo, aSubtitulo, SessaoRelatorio()) {}

TRelatorioHtml::TRelatorioHtml(const QString &aTitulo, const QString &aSubtitulo, TSessaoRelatorio aSessao)
    : FTitulo(aTitulo), FSubtitulo(aSubtitulo), FSessao(std::move(aSessao)) {}

TRelatorioHtml::~TRelatorioHtml() = default;

void TRelatorioHtml::AddColuna(const QString &aTitulo, const QString &aCampo, TAlinRel aAlin, const QString &aFormato,
                               bool aTotalizar) {
  FCols.append(TColRel{aTitulo, aCampo, aAlin, aFormato.toLower(), aTotalizar, 0});
}

void TRelatorioHtml::AddInfo(const QString &aTexto) { FInfos.append(aTexto); }

QString TRelatorioHtml::EscaparHtml(const QString &s) {
  QString r = s;
  r.replace(u'&', QStringLiteral("&amp;"));
  r.replace(u'<', QStringLiteral("&lt;"));
  r.replace(u'>', QStringLiteral("&gt;"));
  return r;
}

QString TRelatorioHtml::EscaparAtributo(const QString &s) {
  return EscaparHtml(s).replace(u'"', QStringLiteral("&quot;"));
}

QString TRelatorioHtml::ClasseAlinhamento(TAlinRel aAlin) {
  switch (aAlin) {
  case raDireita:
    return QStringLiteral(" class=\"dir\"");
  case raCentro:
    return QStringLiteral(" class=\"cen\"");
  case raEsquerda:
    break;
  }
  return {};
}

QString TRelatorioHtml::FormatarCelula(db::Query &aDataset, const TColRel &aCol) {
  db::Field *f = aDataset.FindField(aCol.Campo);
  if (!f || f->IsNull()) return {};
  const QString &fmt = aCol.Formato;
  if (fmt == u"moeda") return formatarNumero(f->AsFloat(), 2, 2, true);
  if (fmt == u"qtd") return formatarNumero(f->AsFloat(), 0, 3, true);
  if (fmt == u"inteiro") return formatarNumero(f->AsFloat(), 0, 0, false);
  if (fmt == u"data") return f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  if (fmt == u"perc") return formatarNumero(f->AsFloat(), 2, 2, true) + u'%';
  return EscaparHtml(trimControle(f->AsString()));
}

void TRelatorioHtml::CarregarDataset(db::Query &aDataset) {
  aDataset.First();
  while (!aDataset.Eof()) {
    FLinhas += QStringLiteral("<tr>");
    for (TColRel &col : FCols) {
      FLinhas += QStringLiteral("<td data-l=\"") + EscaparAtributo(col.Titulo) + u'"' + ClasseAlinhamento(col.Alin) +
                 u'>' + FormatarCelula(aDataset, col) + QStringLiteral("</td>");
      if (col.Totalizar) {
        db::Field *f = aDataset.FindField(col.Campo);
        if (f && !f->IsNull()) col.Total += f->AsFloat();
      }
    }
    FLinhas += QStringLiteral("</tr>") + kCrLf;
    ++FQtdLinhas;
    aDataset.Next();
  }
}

void TRelatorioHtml::ExecutarSQL(const QString &aSQL, const QList<db::ParamValue> &aParams) {
  if (!FSessao.Conexao) throw Exception(QStringLiteral("Relatório sem conexão com o banco de dados."));
  db::Query q(*FSessao.Conexao);
  q.SetSQL(aSQL);
  const auto &params = q.Params();
  if (qsizetype(params.size()) != aParams.size())
    throw Exception(QStringLiteral("A consulta do relatório tem %1 parâmetro(s) e recebeu %2.")
                        .arg(params.size())
                        .arg(aParams.size()));
  for (qsizetype i = 0; i < aParams.size(); ++i)
    params[size_t(i)]->SetValue(aParams.at(i));
  q.Open();
  CarregarDataset(q);
}

QString TRelatorioHtml::NomeArquivoRelatorio() const {
  QString nome;
  for (const QChar c : FTitulo) {
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
      nome += c;
    else if (!nome.isEmpty() && !nome.endsWith(u'_'))
      nome += u'_';
  }
  return nome + AgoraDa(FSessao).toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".html");
}

QString TRelatorioHtml::GerarArquivo() {
  const QString pasta = programFolder() + QStringLiteral("Relatorio/html/");
  ensureFolder(pasta);
  const QString caminho = pasta + NomeArquivoRelatorio();
  QStringList linhas = MontarHtml().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // A text that ends with a line break has no empty line after it.
  if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString &linha : linhas)
    bytes += linha.toUtf8() + "\r\n";
  writeFileAtomic(caminho, bytes);
  return caminho;
}

void TRelatorioHtml::Abrir() {
  const QString caminho = GerarArquivo();
  TfrmVisualizadorHtml::Exibir(caminho, FTitulo, {}, QString(), QString());
}

QString TRelatorioHtml::MontarHtml() const {
  QString h;
  h.reserve(FLinhas.size() + 8192);
  const auto linha = [&h](const QString &s) { h += s + kCrLf; };

  linha(QStringLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head>"));
  linha(QStringLiteral("<meta charset=\"utf-8\">"));
  linha(QStringLiteral("<title>") + EscaparHtml(FTitulo) + QStringLiteral("</title>"));
  static const char *const estilo[] = {
      "<style>",
      "*{box-sizing:border-box;margin:0;padding:0}",
      "body{font-family:\"Segoe UI\",Arial,sans-serif;color:#1c2833;padding:18px;font-size:13px}",
      "header{border-bottom:3px solid #2c3e50;padding-bottom:10px;margin-bottom:14px}",
      ".empresa{font-size:12px;color:#5d6d7e}",
      "h1{font-size:19px;color:#2c3e50;margin:4px 0 2px 0}",
      ".sub{font-size:12px;color:#5d6d7e}",
      ".meta{font-size:11px;color:#85929e;margin-top:4px}",
      "table{width:100%;border-collapse:collapse;margin-top:8px}",
      "th{background:#2c3e50;color:#fff;padding:7px 8px;font-size:12px;text-align:left}",
      "th.dir{text-align:right}th.cen{text-align:center}",
      "td{padding:5px 8px;border-bottom:1px solid #e5e8ec;font-size:12px}",
      "tbody tr:nth-child(even){background:#f4f6f8}",
      ".dir{text-align:right}.cen{text-align:center}",
      "tfoot td{font-weight:bold;background:#eaeef2;border-top:2px solid #2c3e50}",
      ".infos{margin:10px 0 2px 0;padding:8px 12px;background:#f4f6f8;border-left:4px solid #2c3e50;font-size:12px;"
      "line-height:1.6}",
      ".assin{margin-top:46px;width:65%;font-size:11px}",
      ".assin .linha{border-top:1px solid #1c2833;margin-bottom:4px}",
      ".no-print{margin:0 0 12px 0}",
      ".no-print button{background:#2c3e50;color:#fff;border:0;padding:9px 22px;font-size:14px;border-radius:4px;"
      "cursor:pointer;margin-right:8px}",
      ".no-print .b80{background:#5d6d7e}",
      ".t80{padding:2mm;font-size:12px;color:#000;font-family:Verdana,Arial,sans-serif;-webkit-print-color-adjust:"
      "exact;"
      "print-color-adjust:exact}",
      ".t80 header{border-bottom:1px dashed #000;text-align:center;padding-bottom:4px;margin-bottom:6px}",
      ".t80 h1{font-size:16px;color:#000}",
      ".t80 .empresa,.t80 .sub{font-size:10px;color:#000;font-weight:600}",
      ".t80 .meta{font-size:9px;color:#000}",
      ".t80 table,.t80 tbody,.t80 tfoot,.t80 tr,.t80 td{display:block;width:100%}",
      ".t80 thead{display:none}",
      ".t80 tbody tr{border-bottom:1px dashed #000;padding:2px 0;background:none!important}",
      ".t80 td{border:0;padding:2px 0;font-size:12px;color:#000;font-weight:600;text-align:left!important;"
      "background:none!important}",
      ".t80 td[data-l]::before{content:attr(data-l)\": \";font-weight:700}",
      ".t80 td[data-l]:empty{display:none}",
      ".t80 td:not([data-l]){display:none}",
      ".t80 tfoot td{border-top:2px solid #000;font-size:14px;color:#000;font-weight:700;background:none!important}",
      ".t80 .infos{background:none;border:0;border-top:1px dashed #000;padding:4px 0;font-size:12px;color:#000;"
      "font-weight:700;line-height:1.45}",
      ".t80 .assin{width:100%;margin-top:28px;font-size:11px;color:#000;font-weight:600}",
      ".bzap{background:#128c7e;color:#fff;border-color:#0e6b60}",
      "@media print{.no-print{display:none}body{padding:0}}",
      "</style>",
      "<style id=\"pg\">@page{size:A4;margin:12mm}</style>",
      "</head><body>",
      "<div class=\"no-print\"><button onclick=\"imprimir('a4')\">Imprimir A4</button><button class=\"b80\" "
      "onclick=\"imprimir('80')\">Imprimir 80mm (t&eacute;rmica)</button><button id=\"bzap\" class=\"bzap\" "
      "style=\"display:none\" onclick=\"enviarZap()\">Enviar WhatsApp</button></div>",
      "<header>",
  };
  for (const char *s : estilo)
    linha(QString::fromUtf8(s));

  linha(QStringLiteral("<div class=\"empresa\">") + EscaparHtml(RazaoEmpresaDa(FSessao)) +
        QStringLiteral(" &nbsp;|&nbsp; CNPJ: ") + EscaparHtml(CnpjEmpresaDa(FSessao)) + QStringLiteral("</div>"));
  linha(QStringLiteral("<h1>") + EscaparHtml(FTitulo) + QStringLiteral("</h1>"));
  if (!FSubtitulo.isEmpty())
    linha(QStringLiteral("<div class=\"sub\">") + EscaparHtml(FSubtitulo) + QStringLiteral("</div>"));
  linha(QStringLiteral("<div class=\"meta\">Emitido em ") +
        AgoraDa(FSessao).toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" por ") +
        EscaparHtml(FSessao.vUsuario) + QStringLiteral(" &nbsp;|&nbsp; ") + QString::number(FQtdLinhas) +
        QStringLiteral(" registro(s)</div>"));
  linha(QStringLiteral("</header>"));
  if (!FInfos.isEmpty()) {
    linha(QStringLiteral("<div class=\"infos\">"));
    for (const QString &info : FInfos)
      linha(QStringLiteral("<div>") + EscaparHtml(info) + QStringLiteral("</div>"));
    linha(QStringLiteral("</div>"));
  }
  linha(QStringLiteral("<table><thead><tr>"));
  for (const TColRel &col : FCols)
    linha(QStringLiteral("<th") + ClasseAlinhamento(col.Alin) + u'>' + EscaparHtml(col.Titulo) +
          QStringLiteral("</th>"));
  linha(QStringLiteral("</tr></thead><tbody>"));
  h += FLinhas;
  linha(QStringLiteral("</tbody>"));
  if (std::any_of(FCols.cbegin(), FCols.cend(), [](const TColRel &c) { return c.Totalizar; })) {
    linha(QStringLiteral("<tfoot><tr>"));
    for (qsizetype i = 0; i < FCols.size(); ++i) {
      const TColRel &col = FCols.at(i);
      if (col.Totalizar)
        linha(QStringLiteral("<td class=\"dir\" data-l=\"TOTAL ") + EscaparAtributo(col.Titulo) +
              QStringLiteral("\">") + formatoMoeda(col.Total) + QStringLiteral("</td>"));
      else if (i == 0)
        linha(QStringLiteral("<td>TOTAL</td>"));
      else
        linha(QStringLiteral("<td></td>"));
    }
    linha(QStringLiteral("</tr></tfoot>"));
  }
  linha(QStringLiteral("</table>"));
  if (!FRotuloAssinatura.isEmpty())
    linha(QStringLiteral("<div class=\"assin\"><div class=\"linha\"></div>") + EscaparHtml(FRotuloAssinatura) +
          QStringLiteral("</div>"));
  static const char *const script[] = {
      "<script>",
      "function modo(m){",
      "var pg=document.getElementById(\"pg\");",
      "if(m==\"80\"){pg.textContent=\"@page{size:80mm auto;margin:2mm}\";document.body.classList.add(\"t80\");}",
      "else{pg.textContent=\"@page{size:A4;margin:12mm}\";document.body.classList.remove(\"t80\");}",
      "}",
      "function dialogo(m){",
      "modo(m);",
      "window.print();",
      "modo(\"a4\");",
      "}",
      "function imprimir(m){",
      "if(m==\"80\"&&window.chrome&&window.chrome.webview){",
      "window.chrome.webview.postMessage(\"termica80\");",
      "return;}",
      "dialogo(m);",
      "}",
      "function enviarZap(){",
      "if(window.chrome&&window.chrome.webview)",
      "window.chrome.webview.postMessage(\"whatsapp\");",
      "}",
      "if(window.chrome&&window.chrome.webview)",
      "document.getElementById(\"bzap\").style.display=\"\";",
      "</script>",
      "</body></html>",
  };
  for (const char *s : script)
    linha(QString::fromUtf8(s));
  return h;
}
