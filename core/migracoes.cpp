#include "migracoes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kCabecalho = QStringLiteral("--#MIGRACAO");

bool EhLinhaRegua(const QString &t) {
  for (const QChar c : t)
    if (c != QLatin1Char('\t') && c != QLatin1Char(' ') && c != QLatin1Char('*') && c != QLatin1Char('-') &&
        c != QLatin1Char('/') && c != QLatin1Char('='))
      return false;
  return true;
}

// The word of a trimmed line from a 1-based position: blanks and tabs skipped,
// then up to a tab, CR, LF, blank, '(', ',' or ';'.
QString PalavraDe(const QString &linha, int posicao) {
  int i = posicao - 1;
  while (i < linha.size() && (linha[i] == QLatin1Char(' ') || linha[i] == QLatin1Char('\t')))
    ++i;
  int fim = i;
  static const QString kFim = QStringLiteral("\t\r\n (,;");
  while (fim < linha.size() && !kFim.contains(linha[fim]))
    ++fim;
  return linha.mid(i, fim - i);
}

QString SufixoDemorado(const QString &palavra) {
  static const QStringList kTabelasGrandes = {QStringLiteral("VENDAS_MASTER"), QStringLiteral("VENDAS_DETALHE"),
                                              QStringLiteral("NFE_DETALHE"),   QStringLiteral("SPED_C170"),
                                              QStringLiteral("SPED_PRODUTOS"), QStringLiteral("CONTADOR"),
                                              QStringLiteral("XML_DETAIL")};
  return kTabelasGrandes.contains(palavra, Qt::CaseInsensitive) ? QStringLiteral(" (pode demorar)") : QString();
}

bool EmBranco(const QStringList &linhas) {
  for (const QString &l : linhas)
    if (!QStringView(l).trimmed().isEmpty()) return false;
  return true;
}

// Right-trims characters up to code 32, as the checksum normalisation asks.
QStringView SemFinal(const QString &s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].unicode() <= 32)
    --n;
  return QStringView(s).left(n);
}

// Where the reading of the script stands between lines: inside a quoted
// literal, inside a block comment, or in plain SQL.
struct Lexico {
  QChar aspas; // the quote of an open literal, or null
  bool emComentario = false;
  bool livre() const { return aspas.isNull() && !emComentario; }
};

// Walks one line from the state at its start to the state at its end.
// Answers whether the line's last non-blank character is a ';' of the SQL
// itself (not inside a literal or a comment).
bool Avancar(const QString &linha, Lexico &e) {
  bool pontoEVirgula = false;
  const qsizetype n = linha.size();
  const QChar *texto = linha.constData();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texto[i];
    const QChar proximo = i + 1 < n ? texto[i + 1] : QChar();
    if (e.emComentario) {
      if (c == QLatin1Char('*') && proximo == QLatin1Char('/')) {
        e.emComentario = false;
        ++i;
      }
      if (!c.isSpace()) pontoEVirgula = false;
      continue;
    }
    if (!e.aspas.isNull()) {
      if (c == e.aspas) {
        if (proximo == e.aspas)
          ++i; // a doubled quote stays inside
        else
          e.aspas = QChar();
      }
      pontoEVirgula = false;
      continue;
    }
    if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) return false; // the rest is a comment
    if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
      e.emComentario = true;
      pontoEVirgula = false;
      ++i;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      e.aspas = c;
      pontoEVirgula = false;
      continue;
    }
    if (!c.isSpace()) pontoEVirgula = c == QLatin1Char(';');
  }
  return pontoEVirgula && e.livre();
}

} // namespace

QStringList LinhasDoScript(const QString &texto) {
  QString t = texto;
  if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
  if (t.isEmpty()) return {};
  QStringList linhas = t.split(QLatin1Char('\n'));
  for (QString &l : linhas)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (t.endsWith(QLatin1Char('\n'))) linhas.removeLast(); // the line break of the last line opens no new line
  return linhas;
}

QString DescreverBloco(const QStringList &linhas) {
  QString linha;
  bool achou = false;
  for (const QString &l : linhas) {
    const QString t = l.trimmed();
    if (!t.isEmpty() && !EhLinhaRegua(t)) {
      linha = t;
      achou = true;
      break;
    }
  }
  if (!achou) return QStringLiteral("Bloco vazio");
  const QString u = linha.toUpper();
  struct Regra {
    const char *prefixo;
    int posicao; // 0: no word
    const char *descricao;
    bool demorado;
  };
  static const Regra kRegras[] = {
      {"UPDATE ", 8, "Atualizando ", true},
      {"INSERT INTO ", 13, "Inserindo em ", true},
      {"DELETE FROM ", 13, "Removendo de ", true},
      {"ALTER TABLE ", 13, "Alterando ", false},
      {"CREATE TABLE ", 14, "Criando tabela ", false},
      {"CREATE SEQUENCE ", 17, "Criando sequence ", false},
      {"CREATE INDEX ", 0, "Criando indice", false},
      {"CREATE OR ALTER TRIGGER", 0, "Criando/alterando trigger", false},
      {"CREATE TRIGGER", 0, "Criando trigger", false},
      {"CREATE FUNCTION", 0, "Criando function", false},
      {"SET TERM", 0, "Bloco com EXECUTE BLOCK", false},
      {"EXECUTE BLOCK", 0, "Executando EXECUTE BLOCK", false},
  };
  for (const Regra &r : kRegras) {
    if (!u.startsWith(QLatin1String(r.prefixo))) continue;
    if (r.posicao == 0) return QString::fromLatin1(r.descricao);
    const QString palavra = PalavraDe(linha, r.posicao);
    return QString::fromLatin1(r.descricao) + palavra + (r.demorado ? SufixoDemorado(palavra) : QString());
  }
  if (linha.size() < 71) return linha;
  return linha.left(67) + QStringLiteral("...");
}

QString ChecksumCorpo(const QStringList &corpo) {
  QString texto;
  qsizetype tamanho = 0;
  for (const QString &l : corpo)
    tamanho += l.size() + 1;
  texto.reserve(tamanho);
  for (const QString &l : corpo) {
    const QStringView s = SemFinal(l);
    if (s.isEmpty()) continue;
    texto += s;
    texto += QLatin1Char('\n');
  }
  return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool EhLinhaCommit(const QString &linha) {
  const QString u = linha.trimmed().toUpper();
  if (!u.startsWith(QLatin1String("COMMIT"))) return false;
  return u.size() == 6 || u[6] == QLatin1Char(';') || u[6] == QLatin1Char(' ');
}

std::vector<TMigracao> LerMigracoes(const QStringList &linhas, const TAvisoMigracao &aviso) {
  std::vector<TMigracao> migracoes;
  QStringList juntas;
  QString idPendente, descricaoPendente;
  QChar tipoPendente = QLatin1Char('U');
  bool viuCabecalho = false;
  Lexico lexico;
  int linhaAberta = 0; // where the literal or comment still open began
  QHash<QString, int> identidades;

  auto fecharBloco = [&] {
    if (EmBranco(juntas)) {
      juntas.clear();
      return;
    }
    TMigracao m;
    m.Corpo = juntas;
    m.Checksum = ChecksumCorpo(juntas);
    if (!idPendente.isEmpty()) {
      m.ID = idPendente;
      m.Descricao = descricaoPendente;
      m.Tipo = tipoPendente;
      m.Explicita = true;
    } else {
      m.ID = QStringLiteral("auto_") + m.Checksum;
      m.Descricao = DescreverBloco(juntas);
      m.Tipo = QLatin1Char('U');
      m.Explicita = false;
    }
    const auto it = identidades.find(m.ID);
    if (it != identidades.end()) {
      // The suffixed identity may itself be an identity of the script.
      const QString antigo = m.ID;
      int n = it.value();
      do {
        ++n;
        m.ID = antigo + QLatin1Char('_') + QString::number(n);
      } while (identidades.contains(m.ID));
      it.value() = n;
      identidades.insert(m.ID, 1);
      if (aviso) {
        if (m.Explicita)
          aviso(QStringLiteral("ID de migracao REPETIDO: %1 (registrado como %2) - IDs explicitos devem ser unicos")
                    .arg(antigo, m.ID));
        else
          aviso(
              QStringLiteral("Bloco duplicado na fonte de migracoes (%1) - registrado como %2").arg(m.Descricao, m.ID));
      }
    } else {
      identidades.insert(m.ID, 1);
    }
    migracoes.push_back(std::move(m));
    juntas.clear();
    idPendente.clear();
    descricaoPendente.clear();
    tipoPendente = QLatin1Char('U');
  };

  for (int n = 0; n < linhas.size(); ++n) {
    const QString &linha = linhas[n];
    // A header or a COMMIT counts only where a statement could begin: not
    // inside a literal or a block comment left open by an earlier line.
    const bool livre = lexico.livre();
    if (livre && QStringView(linha).trimmed().startsWith(kCabecalho, Qt::CaseInsensitive)) {
      const QString t = linha.trimmed();
      fecharBloco();
      viuCabecalho = true;
      const QString resto = t.mid(kCabecalho.size()).trimmed();
      const int barra = resto.indexOf(QLatin1Char('|'));
      QString id = (barra < 0 ? resto : resto.left(barra)).trimmed();
      descricaoPendente = barra < 0 ? QString() : resto.mid(barra + 1).trimmed();
      tipoPendente = QLatin1Char('U');
      if (id.startsWith(QLatin1String("R:"), Qt::CaseInsensitive)) {
        tipoPendente = QLatin1Char('R');
        id = id.mid(2).trimmed();
      }
      idPendente = id;
      if (id.isEmpty()) {
        tipoPendente = QLatin1Char('U');
        if (aviso)
          aviso(QStringLiteral("Cabecalho de migracao sem ID na linha %1 - bloco tratado como legado").arg(n + 1));
      }
      continue;
    }
    if (livre && !viuCabecalho && EhLinhaCommit(linha)) {
      fecharBloco();
      continue;
    }
    Avancar(linha, lexico);
    if (livre && !lexico.livre()) linhaAberta = n + 1;
    juntas.append(linha);
  }
  fecharBloco();
  if (!lexico.livre() && aviso)
    aviso(QStringLiteral("Texto entre aspas ou comentario aberto na linha %1 vai ate o fim do script - "
                         "nenhum cabecalho depois dele foi reconhecido")
              .arg(linhaAberta));
  return migracoes;
}

QList<int> CalcularPendentes(const std::vector<TMigracao> &migracoes, const QMap<QString, TMigracaoAplicada> &aplicadas,
                             const TAvisoMigracao &aviso) {
  QList<int> pendentes;
  for (int i = 0; i < int(migracoes.size()); ++i) {
    const TMigracao &m = migracoes[i];
    const auto it = aplicadas.constFind(m.ID.trimmed());
    if (it == aplicadas.constEnd() || it->Situacao != QLatin1Char('O')) {
      pendentes.append(i);
      continue;
    }
    const bool mudou = it->Checksum.compare(m.Checksum, Qt::CaseInsensitive) != 0;
    if (m.Tipo == QLatin1Char('R')) {
      if (mudou) pendentes.append(i);
      continue;
    }
    if (!it->Checksum.isEmpty() && mudou && aviso)
      aviso(QStringLiteral(
                "Migracao %1 foi EDITADA depois de aplicada - nao sera reaplicada. Correcao deve virar migracao nova.")
                .arg(m.ID));
  }
  return pendentes;
}

void DividirComandos(const QStringList &corpo, QList<QStringList> &comandos, QStringList &legendas) {
  comandos.clear();
  legendas.clear();
  // Each line paired with whether it ends a statement; a COMMIT line or a
  // ';' counts only outside literals and comments.
  struct Linha {
    QString texto;
    bool fim;
    bool setTerm;
  };
  QList<QList<Linha>> pedacos;
  QList<Linha> atual;
  Lexico lexico;
  for (const QString &l : corpo) {
    const bool livre = lexico.livre();
    if (livre && EhLinhaCommit(l)) {
      if (!atual.isEmpty()) pedacos.append(atual);
      atual.clear();
      continue;
    }
    const bool setTerm = livre && l.trimmed().toUpper().startsWith(QLatin1String("SET TERM"));
    const bool fim = Avancar(l, lexico);
    atual.append({l, fim, setTerm});
  }
  if (!atual.isEmpty()) pedacos.append(atual);

  for (const QList<Linha> &pedaco : pedacos) {
    QStringList todas;
    bool temSetTerm = false;
    for (const Linha &l : pedaco) {
      todas.append(l.texto);
      temSetTerm = temSetTerm || l.setTerm;
    }
    if (EmBranco(todas)) continue;
    if (temSetTerm) {
      comandos.append(todas);
      continue;
    }
    QStringList comando;
    for (const Linha &l : pedaco) {
      if (comando.isEmpty() && l.texto.trimmed().isEmpty()) continue;
      comando.append(l.texto);
      if (l.fim) {
        comandos.append(comando);
        comando.clear();
      }
    }
    if (!EmBranco(comando)) comandos.append(comando);
  }
  for (const QStringList &c : comandos)
    legendas.append(DescreverBloco(c));
}

QList<TLinhaEstado> MontarEstado(const std::vector<TMigracao> &migracoes,
                                 const QMap<QString, TMigracaoAplicada> &aplicadas, const QList<int> &pendentes) {
  QList<TLinhaEstado> linhas;
  QSet<QString> naFonte;
  for (int i = 0; i < int(migracoes.size()); ++i) {
    const TMigracao &m = migracoes[i];
    naFonte.insert(m.ID.trimmed());
    TLinhaEstado e;
    e.Ordem = i + 1;
    e.ID = m.ID;
    e.Descricao = m.Descricao;
    e.Tipo = m.Tipo == QLatin1Char('R') ? QStringLiteral("repetivel") : QStringLiteral("unica");
    const auto it = aplicadas.constFind(m.ID.trimmed());
    if (it != aplicadas.constEnd()) {
      e.AplicadaEm = it->AplicadaEm;
      e.DuracaoMs = it->DuracaoMs;
      e.Tentativas = it->Tentativas;
      e.Erro = it->Erro;
      e.Situacao = it->Situacao == QLatin1Char('O') ? QStringLiteral("APLICADA") : QStringLiteral("ERRO");
    } else {
      e.Situacao = QStringLiteral("PENDENTE");
    }
    if (pendentes.contains(i) && e.Situacao == QLatin1String("APLICADA")) e.Situacao = QStringLiteral("PENDENTE");
    linhas.append(e);
  }
  for (auto it = aplicadas.constBegin(); it != aplicadas.constEnd(); ++it) {
    if (naFonte.contains(it.key())) continue;
    TLinhaEstado e;
    e.Ordem = 0;
    e.ID = it.key();
    e.Descricao = QStringLiteral("(nao existe mais na fonte)");
    e.Tipo = QStringLiteral("unica");
    e.Situacao = QStringLiteral("ORFA");
    e.Tentativas = it->Tentativas;
    e.AplicadaEm = it->AplicadaEm;
    e.DuracaoMs = it->DuracaoMs;
    e.Erro = it->Erro;
    linhas.append(e);
  }
  return linhas;
}

namespace {

constexpr int kComandosPorBloco = 60; // one EXECUTE BLOCK of ~85 upserts exceeds the 256 contexts of Firebird 3

// One line of a comma-separated file: fields may be quoted, with "" for a quote.
QStringList CamposCsv(const QString &linha) {
  // Most lines quote nothing: their fields are the plain pieces between commas.
  if (!linha.contains(QLatin1Char('"'))) return linha.split(QLatin1Char(','));
  QStringList campos;
  QString atual;
  bool entreAspas = false;
  for (int i = 0; i < linha.size(); ++i) {
    const QChar c = linha[i];
    if (entreAspas) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
          atual += c;
          ++i;
        } else {
          entreAspas = false;
        }
      } else {
        atual += c;
      }
    } else if (c == QLatin1Char('"')) {
      entreAspas = true;
    } else if (c == QLatin1Char(',')) {
      campos.append(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  campos.append(atual);
  return campos;
}

QString LiteralSql(const QString &valor) {
  if (valor.isEmpty()) return QStringLiteral("NULL");
  if (!valor.contains(QLatin1Char('\''))) return QLatin1Char('\'') + valor + QLatin1Char('\'');
  QString v = valor;
  v.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool EhIdentificador(const QString &s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  return re.match(s).hasMatch();
}

// A statement that fails with the reason, so the step is recorded as failed
// instead of passing without its rows.
QString ComandoQueFalha(const QString &motivo) {
  return QStringLiteral("SELECT CAST(%1 AS INTEGER) FROM RDB$DATABASE;").arg(LiteralSql(motivo));
}

struct TCarga {
  QString arquivo, tabela;
  QStringList colunas, origens, chaves;
};

// Parses the load line; empty arquivo when it is malformed.
TCarga LerCarga(const QString &t) {
  static const QRegularExpression re(
      QStringLiteral(R"(^--#carga\s+(\S+)\s*->\s*(\S+)\s*\(([^)]*)\)\s*MATCHING\s*\(([^)]*)\)\s*;?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(t);
  TCarga c;
  if (!m.hasMatch() || !EhIdentificador(m.captured(2))) return c;
  c.tabela = m.captured(2).toUpper();
  for (const QString &par : m.captured(3).split(QLatin1Char(','))) {
    const QStringList lados = par.split(QLatin1Char('='));
    if (lados.size() != 2 || !EhIdentificador(lados[0].trimmed()) || lados[1].trimmed().isEmpty()) return c;
    c.colunas.append(lados[0].trimmed().toUpper());
    c.origens.append(lados[1].trimmed());
  }
  for (const QString &chave : m.captured(4).split(QLatin1Char(','))) {
    if (!c.colunas.contains(chave.trimmed().toUpper())) return c;
    c.chaves.append(chave.trimmed().toUpper());
  }
  c.arquivo = m.captured(1);
  return c;
}

} // namespace

std::optional<QByteArray> LerReferenciaDoPrograma(const QString &arquivo) {
  QFile f(QStringLiteral(":/") + arquivo);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

QStringList ExpandirCargas(const QStringList &linhas, const TLerReferencia &ler, const TAvisoMigracao &aviso) {
  QStringList saida;
  saida.reserve(linhas.size());
  for (const QString &linha : linhas) {
    if (!QStringView(linha).trimmed().startsWith(QLatin1String("--#carga"), Qt::CaseInsensitive)) {
      saida.append(linha);
      continue;
    }
    const QString t = linha.trimmed();
    const auto falhar = [&](const QString &motivo) {
      if (aviso) aviso(motivo);
      saida.append(linha);
      saida.append(ComandoQueFalha(motivo));
    };
    const TCarga c = LerCarga(t);
    if (c.arquivo.isEmpty()) {
      falhar(QStringLiteral("Linha de carga invalida: %1").arg(t));
      continue;
    }
    const std::optional<QByteArray> bytes = ler ? ler(c.arquivo) : std::nullopt;
    if (!bytes) {
      falhar(QStringLiteral("Tabela de referencia %1 nao encontrada no executavel").arg(c.arquivo));
      continue;
    }
    const QStringList registros = LinhasDoScript(QString::fromUtf8(*bytes));
    const QStringList cabecalho = registros.isEmpty() ? QStringList() : CamposCsv(registros.first());
    QList<int> posicoes;
    QString faltando;
    for (const QString &origem : c.origens) {
      const int p = cabecalho.indexOf(origem);
      if (p < 0) faltando = origem;
      posicoes.append(p);
    }
    if (!faltando.isEmpty()) {
      falhar(QStringLiteral("Coluna %1 ausente em %2").arg(faltando, c.arquivo));
      continue;
    }
    const QString inicio =
        QStringLiteral("  UPDATE OR INSERT INTO %1 (%2) VALUES (").arg(c.tabela, c.colunas.join(QStringLiteral(", ")));
    const QString fim = QStringLiteral(") MATCHING (%1);").arg(c.chaves.join(QStringLiteral(", ")));
    saida.append(linha); // the load line stays as a comment, so the step shows where its rows came from
    int noBloco = 0;
    QString erroLinha;
    for (int n = 1; n < registros.size(); ++n) {
      if (registros[n].trimmed().isEmpty()) continue;
      const QStringList campos = CamposCsv(registros[n]);
      if (campos.size() != cabecalho.size()) {
        erroLinha = QStringLiteral("Linha %1 de %2 tem %3 campo(s); o cabecalho tem %4")
                        .arg(n + 1)
                        .arg(c.arquivo)
                        .arg(campos.size())
                        .arg(cabecalho.size());
        break;
      }
      if (noBloco == 0) {
        saida.append(QStringLiteral("SET TERM ^ ;"));
        saida.append(QStringLiteral("EXECUTE BLOCK AS"));
        saida.append(QStringLiteral("BEGIN"));
      }
      QStringList valores;
      for (const int p : posicoes)
        valores.append(LiteralSql(campos[p].trimmed()));
      saida.append(inicio + valores.join(QStringLiteral(", ")) + fim);
      if (++noBloco == kComandosPorBloco) {
        saida.append(QStringLiteral("END^"));
        saida.append(QStringLiteral("SET TERM ; ^"));
        noBloco = 0;
      }
    }
    if (noBloco > 0) {
      saida.append(QStringLiteral("END^"));
      saida.append(QStringLiteral("SET TERM ; ^"));
    }
    if (!erroLinha.isEmpty()) {
      if (aviso) aviso(erroLinha);
      saida.append(ComandoQueFalha(erroLinha));
    }
  }
  return saida;
}
