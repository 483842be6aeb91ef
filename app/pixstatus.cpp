#include "pixstatus.h"

#include "platform/ui/messages.h"

#include <QStringList>

namespace {

const QString Mensagem =
    QStringLiteral("Pix não configurado: o módulo de cobranças Pix não está disponível nesta instalação.");

class PixNaoConfigurado : public TPixStatus {
public:
  bool ConfiguracaoValida(int, QString &mensagem) override {
    mensagem = Mensagem;
    return false;
  }
  QString NomePSP(int codigoPSP) override {
    static const QStringList nomes{QStringLiteral("BANCO DO BRASIL"), QStringLiteral("GERENCIANET/EFI"),
                                   QStringLiteral("SANTANDER"),       QStringLiteral("SICOOB"),
                                   QStringLiteral("BRADESCO"),        QStringLiteral("PIX ESTATICO"),
                                   QStringLiteral("MERCADO PAGO"),    QStringLiteral("ITAU"),
                                   QStringLiteral("SICREDI"),         QStringLiteral("BANCO INTER"),
                                   QStringLiteral("C6 BANK"),         QStringLiteral("BANRISUL"),
                                   QStringLiteral("AILOS"),           QStringLiteral("PAGSEGURO"),
                                   QStringLiteral("CIELO"),           QStringLiteral("SHIPAY")};
    return codigoPSP >= 0 && codigoPSP < nomes.size() ? nomes.at(codigoPSP) : QString();
  }
  void ConfigurarCredenciais(int) override { ui::information(Mensagem); }
};

PixNaoConfigurado padrao;
TPixStatus *instalado = nullptr;

} // namespace

TPixStatus &PixStatus() { return instalado ? *instalado : padrao; }

void SetPixStatus(TPixStatus *status) { instalado = status; }
