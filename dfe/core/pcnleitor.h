#pragma once
// The older, text-scanning XML reader: cuts groups out of the whole text by
// their tags, keeps the last group cut at each of ten levels, and reads
// fields of the current group by type code.
#include "dfe/core/vorudfeconversao.h"

#include <QStringList>
#include <QVariant>
#include <array>

class QIODevice;

namespace pcn {

class TLeitor {
public:
  QString Arquivo;
  QString Grupo;
  bool FloatIsIntString = false;

  bool CarregarArquivo(const QString &CaminhoArquivo);
  bool CarregarArquivo(QIODevice &Stream);

  // The item-th group TagInicio (from 1) inside the group of level nivel-1,
  // stored as level nivel and as Grupo; '' when absent.
  QString rExtrai(int nivel, const QString &TagInicio, const QString &TagFim = QString(), int item = 1);
  // Typed value of field TAG in Grupo: QString, int, qlonglong, double,
  // QDateTime (the zero date when absent) or QTime.
  QVariant rCampo(dfe::TVORuTipoCampo Tipo, const QString &TAG, const QString &TAGparada = QString());
  QString rCampoCNPJCPF(const QString &TAGparada = QString());
  QString rAtributo(const QString &Atributo, const QString &Tag = QString());
  // 1-based position of the last SubStr in S, 0 when none.
  static int PosLast(const QString &SubStr, const QString &S);
  void GroupStore();
  void GroupRestore(bool ARemoveLast = true);

  const QString &Nivel(int n) const { return niveis_.at(std::size_t(n)); }

private:
  std::array<QString, 11> niveis_;
  QStringList pilha_;
};

} // namespace pcn
