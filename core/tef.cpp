#include "tef.h"

#include "platform/rtl/exception.h"

std::function<std::unique_ptr<TFrmTef>()> CriaFrmTef = [] { return std::make_unique<TFrmTefIndisponivel>(); };
std::unique_ptr<TFrmTef> FrmTef;

void TFrmTefIndisponivel::AtivarTEF(int FTipo) {
  throw Exception(QStringLiteral("gerenciador TEF %1 não disponível nesta instalação.").arg(FTipo));
}

void TFrmTefIndisponivel::Administrativo() {
  throw Exception(QStringLiteral("O TEF precisa ser inicializado primeiro."));
}
