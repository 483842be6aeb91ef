#include "spedcodigosreceita.h"

using namespace Qt::StringLiterals;

namespace {

struct Linha {
  const char *codigo;
  const char *descricao;
};

// The list published by the tax office of Goiás, in its order.
constexpr Linha kGoias[] = {
    {"041", "Contribuicao PROTEGE, relativo a fruicao"},
    {"045", "Adicional ICMS 2% Normal - Fundo de Combate a Pobreza"},
    {"046", "Adicional ICMS 2% Substituicao Tributaria"},
    {"049", "Adicional ICMS 2% Substituicao Tributaria"},
    {"050", "Adicional ICMS 2% referente ao Diferencial"},
    {"051", "Adicional ICMS 2% referente ao Diferencial"},
    {"061", "PROTEGE - FOMENTAR/PRODUZIR"},
    {"062", "PROTEGE - Credito outorgado do alcool"},
    {"065", "Contribuicao ao PROTEGE"},
    {"067", "Contribuicao ao PROTEGE"},
    {"108", "ICMS normal"},
    {"116", "ICMS Substituicao pela Operacao Anterior"},
    {"119", "FUNDEINFRA - ST_anterior na saida"},
    {"120", "FUNDEINFRA - ST_Anterior na apuracao"},
    {"121", "FUNDEINFRA - Fruicao de beneficio"},
    {"122", "FUNDEINFRA - Regime especial"},
    {"124", "ICMS Substituicao pela Operacao Posterior"},
    {"132", "ICMS Substituicao pelo Servico de Transporte"},
    {"167", "ICMS Importacao"},
    {"175", "Fomentar parte incentivada (leilao)"},
    {"201", "Pagamento antecipado do ICMS"},
    {"202", "ICMS a pagar antes da saida do Estabelecimento"},
    {"224", "ICMS ST sobre estoque"},
    {"301", "Produzir ICMS Media"},
    {"302", "Produzir ICMS Nao Industrial"},
    {"303", "Produzir ICMS Industrial - 1"},
    {"307", "Fomentar ICMS Media"},
    {"308", "Fomentar ICMS Nao Industrial"},
    {"309", "Fomentar ICMS Industrial - 30%"},
    {"311", "ICMS Energia Eletrica Contratacao Livre"},
    {"400", "ICMS Complementar"},
    {"4351", "ICMS Credito Especial para Investimento"},
    {"4402", "CONTRIBUICAO 4% DO FOMENTAR/PRODUZIR"},
    {"4405", "ICMS Diferencial de aliquotas nao contribuinte"},
    {"5071", "ICMS Diferencial de Aliquotas nao contribuinte"},
    {"5079", "Complemento de meta de arrecadacao"},
};

} // namespace

QList<TCodigoReceita> CodigosReceitaDaUF(const QString &UF) {
  QList<TCodigoReceita> lista;
  if (UF.trimmed().toUpper() != "GO"_L1) return lista;
  for (const Linha &l : kGoias) {
    if (!*l.codigo) continue;
    lista.append({QString::fromLatin1(l.codigo), QString::fromLatin1(l.descricao)});
  }
  return lista;
}

QString FormatarCodigoReceita(const QString &Codigo, const QString &Descricao) {
  const QString codigo = Codigo.trimmed(), descricao = Descricao.trimmed();
  if (codigo.isEmpty()) return {};
  if (descricao.isEmpty()) return codigo;
  return codigo + " - "_L1 + descricao;
}
