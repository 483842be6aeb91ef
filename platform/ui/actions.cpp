#include "actions.h"

#include <QRegularExpression>
#include <qnamespace.h>

namespace ui {

namespace {
RightCheck &rightCheck() {
  static RightCheck check;
  return check;
}
} // namespace

int captionKey(const QString &caption) {
  static const QRegularExpression re(QStringLiteral("^\\s*(F(\\d{1,2})|ESC)\\s*\\|"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(caption);
  if (!m.hasMatch()) return 0;
  if (m.captured(2).isEmpty()) return Qt::Key_Escape;
  const int n = m.captured(2).toInt();
  return n >= 1 && n <= 12 ? Qt::Key_F1 + (n - 1) : 0;
}

void setRightCheck(RightCheck check) { rightCheck() = std::move(check); }

bool hasRight(const QString &right) {
  if (right.isEmpty() || !rightCheck()) return true;
  return rightCheck()(right);
}

} // namespace ui
