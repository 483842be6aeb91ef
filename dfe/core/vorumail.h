#pragma once
// The mail component a fiscal-document component sends documents through.
// Its transport and settings belong to the program's mail configuration; a
// component only fills one message and asks it to send. A QObject so that a
// component's link to it clears itself when it is destroyed.
#include <QByteArray>
#include <QObject>
#include <QString>

namespace dfe {

class TVORuMail : public QObject {
public:
  ~TVORuMail() override = default;
  // Forgets the previous message: addressees, texts and attachments.
  virtual void Clear() = 0;
  virtual void AddAddress(const QString &AEmail, const QString &AName) = 0;
  virtual void AddCC(const QString &AEmail) = 0;
  virtual void AddBCC(const QString &AEmail) = 0;
  virtual void AddReplyTo(const QString &AEmail) = 0;
  virtual void SetSubject(const QString &ASubject) = 0;
  virtual void SetBody(const QString &ABody) = 0;
  virtual void SetAltBody(const QString &AAltBody) = 0;
  virtual void ClearAttachments() = 0;
  virtual void AddAttachment(const QByteArray &AData, const QString &AFileName) = 0;
  virtual void AddAttachmentFile(const QString &AFilePath) = 0;
  // Raises on failure.
  virtual void Send() = 0;
};

} // namespace dfe
