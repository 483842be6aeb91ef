#pragma once
// The issuer's time zone: how it is found (the computer's, by state, or a
// fixed offset) and the offsets of the Brazilian states with their former
// summer time.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace dfe {

enum TTimeZoneModoDeteccao : std::uint8_t { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
  TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
  void setModoDeteccao(TTimeZoneModoDeteccao AModo) { modo_ = AModo; }
  // "-03:00"; a text that is no offset raises EVORuDFeException and keeps the old one.
  const QString &TimeZoneStr() const { return str_; }
  void setTimeZoneStr(const QString &AStr);
  void Assign(const TTimeZoneConf &Source) { *this = Source; }

private:
  TTimeZoneModoDeteccao modo_ = tzSistema;
  QString str_;
};

// The process-wide setting; generating a document copies the component's into it.
TTimeZoneConf &TimeZoneConfGlobal();

// True when the states that kept summer time were under it at that moment
// (Brasília time, 2008 to its end in February 2019).
bool HorarioDeVerao(const QDateTime &AMomentoUTC);
// The state's offset at that moment, "-03:00"; 90, 91 and empty count as DF.
QString GetUTCUF(const QString &AUF, const QDateTime &AMomentoUTC);
// Minutes east of UTC for an offset text such as "-03:00".
int OffsetMinutos(const QString &AOffset);
// Now in the zone the setting names, for an issuer in AUF. AAgora stands for
// the current moment (any time zone; converted to UTC first).
QDateTime DataHoraFusoConfigurado(const TTimeZoneConf &AConf, const QString &AUF,
                                  const QDateTime &AAgora = QDateTime::currentDateTime());

} // namespace dfe
