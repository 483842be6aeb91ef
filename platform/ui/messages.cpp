#include "messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

MessageService *&current() {
  static MessageService *service = nullptr;
  return service;
}

// Offscreen (the tests) nobody can answer a real box: a box shown there ends
// the program at once with its text instead of waiting for ever.
void refuseOffscreen(const QString &title, const QString &text) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    qFatal("box \"%s\" shown offscreen with nobody to answer it: %s", qPrintable(title), qPrintable(text));
}

QString titleOr(MessageKind kind, const QString &title) { return title.isEmpty() ? messageTitle(kind) : title; }

} // namespace

QString messageTitle(MessageKind kind) {
  switch (kind) {
  case MessageKind::Information:
    return QStringLiteral("Informação");
  case MessageKind::Warning:
    return QStringLiteral("Atenção");
  case MessageKind::Error:
    return QStringLiteral("Erro");
  case MessageKind::Confirmation:
    return QStringLiteral("Confirmação");
  case MessageKind::Input:
  case MessageKind::Password:
    return QApplication::applicationName();
  }
  return {};
}

MessageService &messageService() {
  static DialogMessageService dialogs;
  MessageService *s = current();
  return s ? *s : dialogs;
}

MessageServiceScope::MessageServiceScope(MessageService *service) : previous_(current()) { current() = service; }

MessageServiceScope::~MessageServiceScope() { current() = previous_; }

void information(const QString &text, const QString &title) {
  messageService().notify(MessageKind::Information, titleOr(MessageKind::Information, title), text);
}

void warning(const QString &text, const QString &title) {
  messageService().notify(MessageKind::Warning, titleOr(MessageKind::Warning, title), text);
}

void error(const QString &text, const QString &title) {
  messageService().notify(MessageKind::Error, titleOr(MessageKind::Error, title), text);
}

void errorWithDetails(const QString &text, const QString &details, const QString &title) {
  messageService().notifyDetailed(MessageKind::Error, titleOr(MessageKind::Error, title), text, details);
}

bool confirmation(const QString &text, const QString &title) {
  return messageService().confirm(titleOr(MessageKind::Confirmation, title), text);
}

std::optional<QString> inputValue(const QString &title, const QString &prompt, const QString &value) {
  return messageService().input(title, prompt, value, false);
}

std::optional<QString> inputPassword(const QString &title, const QString &prompt) {
  return messageService().input(title, prompt, {}, true);
}

void DialogMessageService::notify(MessageKind kind, const QString &title, const QString &text) {
  notifyDetailed(kind, title, text, {});
}

void DialogMessageService::notifyDetailed(MessageKind kind, const QString &title, const QString &text,
                                          const QString &details) {
  refuseOffscreen(title, text);
  const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                 : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                : QMessageBox::Information;
  QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

bool DialogMessageService::confirm(const QString &title, const QString &text) {
  refuseOffscreen(title, text);
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton *sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton *nao = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  box.setDefaultButton(nao);
  box.setEscapeButton(nao);
  box.exec();
  return box.clickedButton() == sim;
}

std::optional<QString> DialogMessageService::input(const QString &title, const QString &prompt, const QString &value,
                                                   bool secret) {
  refuseOffscreen(title, prompt);
  QInputDialog dlg(QApplication::activeWindow());
  dlg.setWindowTitle(title);
  dlg.setLabelText(prompt);
  dlg.setTextValue(value);
  dlg.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
  dlg.setOkButtonText(QStringLiteral("OK"));
  dlg.setCancelButtonText(QStringLiteral("Cancelar"));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

} // namespace ui
